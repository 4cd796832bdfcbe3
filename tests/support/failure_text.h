// The text of the failure an action raises, so that a table of cases can
// hold the expected texts:
//
//   EXPECT_EQ(failureOf([] { NBXAttributeInt32().getValue(); }),
//             "Undefined value of type class NBXAttributeInt32");
//   EXPECT_EQ(failureOf<NBXInvalidDateException>([&] { date.fromString("1.2"); }),
//             "Invalid date: 1.2\n");
//
// A failure of another type is not caught and fails the test by itself.
#ifndef TESTS_SUPPORT_FAILURE_TEXT_H
#define TESTS_SUPPORT_FAILURE_TEXT_H

#include "base/exception.h"

#include <string>

// What the Exception the action throws says, or "" when it throws none.
template <class Exception = NBXException, class Action>
std::string failureOf(Action&& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

#endif
