/*
 * Writes the empty-channel failure's fixed text to a stream, without a newline.
 */
#include "client/animation/animation_exception.h"

#include <ostream>

void QVEmptyChannelException::print(std::ostream& out) const { out << "Empty animation channel"; }
