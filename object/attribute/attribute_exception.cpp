/*
 * Writes each failure's text around the name stored at construction; only the hash message ends
 * with a newline.
 */
#include "object/attribute/attribute_exception.h"

#include <ostream>

void NBXUndefinedAttributeValue::print(std::ostream& out) const {
  out << "Undefined value of type " << typeName_;
}

void NBXAttributeGetHashValueNotImplementedException::print(std::ostream& out) const {
  out << "Attribute " << className_ << " not implemented getHashValue method\n";
}
