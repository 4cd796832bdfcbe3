// The failures of looking a scene target up by name or by id. Nothing in the
// client raises them yet; they belong with the targets and their id map.
//
// Exceptions are values: each thread has its own.
#ifndef OBJECT_ROOT_TARGET_EXCEPTION_H
#define OBJECT_ROOT_TARGET_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

#include <cstdint>

// The base of the lookup failures; each subclass writes its own text.
class NBXTargetNotFoundException : public NBXException {};

// "<kind> '<name>' not found!"
class NBXTargetNameNotFoundException : public NBXTargetNotFoundException {
public:
  // The kind "Target".
  explicit NBXTargetNameNotFoundException(const NBXString& name);
  NBXTargetNameNotFoundException(const NBXString& kind, const NBXString& name);
  void print(std::ostream& out) const override;

private:
  NBXString kind_;
  NBXString name_;
};

// "Duplicate name '<name>'", ": <detail>" when there is a detail, then ".".
class NBXDuplicateTargetNameException : public NBXTargetNotFoundException {
public:
  explicit NBXDuplicateTargetNameException(const NBXString& name,
                                           const NBXString& detail = NBXString());
  void print(std::ostream& out) const override;

private:
  NBXString name_;
  NBXString detail_;
};

// "TargetID <id> not found!"
class NBXTargetIDNotFoundException : public NBXTargetNotFoundException {
public:
  explicit NBXTargetIDNotFoundException(uint32_t id);
  void print(std::ostream& out) const override;

private:
  uint32_t id_;
};

#endif
