/*
 * Gives three failure kinds one printed layout: the base holds the text and writes it through
 * printAs, and each derived class adds just its label.
 */
#include "system/time/date_time_exception.h"

#include <ostream>

NBXDateTimeException::NBXDateTimeException(const char* text) : text_(text) {}

void NBXDateTimeException::printAs(std::ostream& out, const char* kind) const {
  text_.print(out, kind, ": ");
  // std::endl also flushes, so the report leaves the stream's buffer at once.
  out << std::endl;
}

NBXInvalidDateException::NBXInvalidDateException(const char* text) : NBXDateTimeException(text) {}

void NBXInvalidDateException::print(std::ostream& out) const { printAs(out, "Invalid date"); }

NBXInvalidTimeException::NBXInvalidTimeException(const char* text) : NBXDateTimeException(text) {}

void NBXInvalidTimeException::print(std::ostream& out) const { printAs(out, "Invalid time"); }

NBXInvalidTimestampException::NBXInvalidTimestampException(const char* text)
    : NBXDateTimeException(text) {}

void NBXInvalidTimestampException::print(std::ostream& out) const {
  printAs(out, "Invalid timestamp");
}
