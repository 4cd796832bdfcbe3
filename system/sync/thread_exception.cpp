/*
 * Stores a thread failure's message and prints it unchanged.
 */
#include "system/sync/thread_exception.h"

#include <ostream>

NBXThreadException::NBXThreadException(const NBXString& message) : message_(message) {}

void NBXThreadException::print(std::ostream& out) const { out << message_; }
