/*
 * Words the failures of reflected calls: each exception keeps the texts it needs and writes its
 * message in print, without a line end.
 */
#include "object/reflection/reflection_exception.h"

#include <ostream>

void NBXInvalidArgumentCountException::print(std::ostream& out) const {
  out << "Invalid argument count";
}

NBXInvalidArgumentTypeException::NBXInvalidArgumentTypeException(const NBXString& expected,
                                                                 const NBXString& received)
    : expected_(expected), received_(received) {}

void NBXInvalidArgumentTypeException::print(std::ostream& out) const {
  out << "Invalid argument type";
  // Each part is dropped independently: with only received_ set to "NBXMethod" the message reads
  // "Invalid argument type, received NBXMethod".
  if (!expected_.isEmpty()) out << ", expected " << expected_;
  if (!received_.isEmpty()) out << ", received " << received_;
}

NBXAccessViolation::NBXAccessViolation(const NBXString& message) : message_(message) {}

void NBXAccessViolation::print(std::ostream& out) const { out << message_; }
