// The two failures of attributes: asking an undefined attribute for its
// value, and asking for the hash of a class that has none.
//
// Exceptions are values: each thread has its own.
//
// Members in other files: attribute.cpp (print, the texts).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_EXCEPTION_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class NBXUndefinedAttributeValue : public NBXException {
public:
  // typeName: the run-time type name of the attribute's class ("class " and
  // the class name).
  explicit NBXUndefinedAttributeValue(const NBXString& typeName) : typeName_(typeName) {}
  void print(std::ostream& out) const override;

private:
  NBXString typeName_;
};

class NBXAttributeGetHashValueNotImplementedException : public NBXException {
public:
  // className: the registered name of the attribute's class.
  explicit NBXAttributeGetHashValueNotImplementedException(const NBXString& className)
      : className_(className) {}
  void print(std::ostream& out) const override;

private:
  NBXString className_;
};

#endif
