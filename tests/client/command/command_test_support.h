// The command tables: each row is a command, the class name it goes on the
// wire with, its expected body and describe text, and a maker of a blank
// command of the same class. expectCommandRows checks every row the same
// way: class and registration, body, describe text, a read of the body into
// a blank command, a clone, and truncated bodies.
#ifndef TESTS_CLIENT_COMMAND_COMMAND_TEST_SUPPORT_H
#define TESTS_CLIENT_COMMAND_COMMAND_TEST_SUPPORT_H

#include "client/command/command.h"
#include "object/reflection/class.h"
#include "tests/support/item_hex.h"
#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CommandRow {
  std::string className;
  std::shared_ptr<QVCommand> command;
  std::string body;
  std::string describe;
  std::function<QVCommand*()> blank;
};

template <class Command>
CommandRow row(const std::string& className, Command* command, const std::string& body,
               const std::string& describe) {
  return CommandRow{className, std::shared_ptr<QVCommand>(command), body, describe,
                    [] { return new Command; }};
}

inline void readHex(QVCommand& command, const std::string& hex) {
  readInto(bytesOfHex(hex), command);
}

inline void expectRegistered(const CommandRow& r) {
  const NBXClass* type = r.command->getClass();
  ASSERT_EQ(std::string(type->getName().c_str()), r.className);
  EXPECT_EQ(NBXClass::forName(r.className.c_str()), type) << r.className;
  ASSERT_EQ(type->getSuperclassCount(), 1) << r.className;
  EXPECT_EQ(type->getSuperclass(0), QVCommand::staticClass()) << r.className;
  EXPECT_EQ(type->getModifiers(), 8u) << r.className;
  EXPECT_EQ(type->getConstructorCount(), 0) << r.className;
}

inline void expectCommandRows(const std::vector<CommandRow>& rows) {
  for (const CommandRow& r : rows) {
    SCOPED_TRACE(r.className);
    expectRegistered(r);
    EXPECT_EQ(bodyHex(*r.command), r.body);
    EXPECT_EQ(textOf(*r.command), r.describe);

    std::unique_ptr<QVCommand> read(r.blank());
    readHex(*read, r.body);
    EXPECT_EQ(bodyHex(*read), r.body);
    EXPECT_EQ(textOf(*read), r.describe);

    std::unique_ptr<NBXObject> copy(r.command->clone());
    auto* command = dynamic_cast<QVCommand*>(copy.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getClass(), r.command->getClass());
    EXPECT_EQ(bodyHex(*command), r.body);

    const Bytes bytes = bytesOfHex(r.body);
    for (size_t length = 0; length < bytes.size(); ++length) {
      std::unique_ptr<QVCommand> partial(r.blank());
      NBXPersistentInputStreamBuffer in(bufferOf(Bytes(bytes.begin(), bytes.begin() + length)));
      EXPECT_THROW(partial->read(in), NBXPersistentReadException) << length;
    }
  }
}

#endif
