/*
 * Prints the fixed text of each persistent stream failure; the detailed read failure appends the
 * detail it was given.
 */
#include "object/stream/persistent_exception.h"

#include <ostream>

void NBXPersistentReadException::print(std::ostream& out) const {
  out << "Persistent read failed";
}

void NBXPersistentReadException2::print(std::ostream& out) const {
  out << "Persistent read failed, " << detail_;
}

void NBXPersistentWriteException::print(std::ostream& out) const {
  out << "Persistent write failed";
}
