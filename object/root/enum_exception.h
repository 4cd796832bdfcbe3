// The failures of enumerations: a value name entered twice, and a lookup of
// a name or an id that the enumeration lacks (both NBXEnumNotFoundException).
//
// Exceptions are values: each thread has its own.
#ifndef OBJECT_ROOT_ENUM_EXCEPTION_H
#define OBJECT_ROOT_ENUM_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class NBXEnumDuplicateException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

class NBXEnumNotFoundException : public NBXException {};

class NBXEnumNameNotFoundException : public NBXEnumNotFoundException {
public:
  explicit NBXEnumNameNotFoundException(const NBXString& name) : name_(name) {}
  void print(std::ostream& out) const override;

private:
  NBXString name_;
};

class NBXEnumIDNotFoundException : public NBXEnumNotFoundException {
public:
  explicit NBXEnumIDNotFoundException(int id) : id_(id) {}
  void print(std::ostream& out) const override;

private:
  int id_;
};

#endif
