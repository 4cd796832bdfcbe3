// QV2Vm6TitleException: a title refusing a call for a reason of its own,
// its text the message alone ("BadArg: No transaction name").
//
// Threads: a value.
#ifndef COM_OBJECTS_TITLE_EXCEPTION_H
#define COM_OBJECTS_TITLE_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class QV2Vm6TitleException : public NBXException {
public:
  explicit QV2Vm6TitleException(const NBXString& message) : message_(message) {}
  void print(std::ostream& out) const override;

private:
  NBXString message_;
};

#endif
