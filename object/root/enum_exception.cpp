/*
 * Message texts for the enumeration failures; the lookup ones carry the name or id that was asked
 * for.
 */
#include "object/root/enum_exception.h"

#include <ostream>

void NBXEnumDuplicateException::print(std::ostream& out) const { out << "Duplicate enum value"; }

void NBXEnumNameNotFoundException::print(std::ostream& out) const {
  out << "Invalid enum name '" << name_ << "'";
}

void NBXEnumIDNotFoundException::print(std::ostream& out) const { out << "Invalid enum id " << id_; }
