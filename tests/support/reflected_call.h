// Reflected calls for tests, made the way callers by name make them: the
// method is looked up on the object's class by name and argument count and
// invoked with an array of argument objects that the test keeps owning.
//
//   NBXAttributeString name("intro");
//   callByName(options, "setName", {&name});
//   auto text = ownedResult<NBXAttributeString>(callByName(options, "getName", {}));
//
// A method that is not found fails the test and gives null.
#ifndef TESTS_SUPPORT_REFLECTED_CALL_H
#define TESTS_SUPPORT_REFLECTED_CALL_H

#include "object/reflection/class.h"
#include "object/reflection/method.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The method found on the class of that name.
inline NBXMethod* methodNamed(const char* className, const char* method, int argumentCount) {
  NBXClass* type = NBXClass::forName(className);
  EXPECT_NE(type, nullptr) << className;
  NBXMethod* found = type ? type->findMethod(method, argumentCount, nullptr) : nullptr;
  EXPECT_NE(found, nullptr) << className << "." << method << "/" << argumentCount;
  return found;
}

// Invokes the method of self's class with this name and as many arguments as
// given; null when there is no such method.
inline NBXObject* callByName(NBXObject& self, const char* method,
                             std::vector<NBXObject*> arguments) {
  const int count = static_cast<int>(arguments.size());
  NBXMethod* found = self.getClass()->findMethod(method, count, nullptr);
  EXPECT_NE(found, nullptr) << method << "/" << count;
  return found ? found->invoke(&self, count, arguments.data()) : nullptr;
}

// A result the caller owns, as the class the test expects; fails the test
// when it is another.
template <class T>
std::unique_ptr<T> ownedResult(NBXObject* result) {
  auto* typed = dynamic_cast<T*>(result);
  EXPECT_TRUE(result == nullptr || typed != nullptr) << result->toString().c_str();
  if (!typed) delete result;
  return std::unique_ptr<T>(typed);
}

#endif
