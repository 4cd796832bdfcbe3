// The failures of the date, time and timestamp values: a text that does not
// parse, a field out of its range, or a time the C runtime cannot convert.
//
// Each prints its kind ("Invalid date: ", "Invalid time: ", "Invalid
// timestamp: "), the text it holds and a line end. Exceptions are used by one
// thread at a time.
#ifndef SYSTEM_TIME_DATE_TIME_EXCEPTION_H
#define SYSTEM_TIME_DATE_TIME_EXCEPTION_H

#include "base/exception.h"

class NBXDateTimeException : public NBXException {
protected:
  explicit NBXDateTimeException(const char* text);
  // kind, ": ", the text and std::endl.
  void printAs(std::ostream& out, const char* kind) const;

private:
  NBXExceptionText text_;
};

class NBXInvalidDateException : public NBXDateTimeException {
public:
  explicit NBXInvalidDateException(const char* text);
  void print(std::ostream& out) const override;
};

class NBXInvalidTimeException : public NBXDateTimeException {
public:
  explicit NBXInvalidTimeException(const char* text);
  void print(std::ostream& out) const override;
};

class NBXInvalidTimestampException : public NBXDateTimeException {
public:
  explicit NBXInvalidTimestampException(const char* text);
  void print(std::ostream& out) const override;
};

#endif
