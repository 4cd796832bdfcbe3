/*
 * Walks the runtime class descriptors from the concrete TCP client through superclass 0 up to a
 * root that has none, then checks the modifiers of both ends.
 */
#include "client/connection/client_tcp.h"
#include "object/reflection/class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nameOf(const NBXClass* type) { return type->getName().c_str(); }

TEST(ClientClasses, EachLayerAnswersItsOwnDescriptor) {
  QVClientTcp client;
  const NBXClass* type = client.getClass();
  const char* chain[] = {"QVClientTcp", "QVClientStream", "QVClientPacket", "QVClient"};
  for (const char* name : chain) {
    // Fatal, because nameOf() would dereference the null descriptor.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(nameOf(type), name);
    type = type->getSuperclassCount() ? type->getSuperclass(0) : nullptr;
  }
  EXPECT_EQ(type, nullptr);
  EXPECT_EQ(QVClientTcp::staticClass()->getModifiers(), 8u);
  EXPECT_EQ(QVClient::staticClass()->getModifiers(), 1u);
}

}  // namespace
