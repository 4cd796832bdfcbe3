/*
 * Writes the bare message, adding no prefix and no line end.
 */
#include "com/objects/title_exception.h"

#include <ostream>

void QV2Vm6TitleException::print(std::ostream& out) const { out << message_; }
