/*
 * Holds a message and prints it unchanged, with no line end.
 */
#include "system/thread_exception.h"

#include <ostream>
#include <utility>

NBXThreadException::NBXThreadException(std::string message) : message_(std::move(message)) {}

void NBXThreadException::print(std::ostream& out) const { out << message_; }
