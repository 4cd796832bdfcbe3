// The failures of reflected calls: a wrong argument count or argument type
// raised by invokers and factories, and a refused access to a declared
// attribute.
#ifndef OBJECT_REFLECTION_REFLECTION_EXCEPTION_H
#define OBJECT_REFLECTION_REFLECTION_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class NBXInvalidArgumentCountException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

class NBXInvalidArgumentTypeException : public NBXException {
public:
  // Empty texts are left out of the message.
  explicit NBXInvalidArgumentTypeException(const NBXString& expected = NBXString(),
                                           const NBXString& received = NBXString());
  void print(std::ostream& out) const override;

private:
  NBXString expected_;
  NBXString received_;
};

class NBXAccessViolation : public NBXException {
public:
  explicit NBXAccessViolation(const NBXString& message);
  void print(std::ostream& out) const override;

private:
  NBXString message_;
};

#endif
