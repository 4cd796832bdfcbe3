// NBXEnumDescriptor: one enumeration, a named set of value names with their
// ids. Several names may share an id, which then maps back to the first of
// them. Names compare byte for byte, with case.
//
//   NBXEnumDescriptor interpolation("QVChannelInterpolationEnum");
//   interpolation.addValue("LINEAR", 0);
//   interpolation.addValue("SMOOTH", 1);
//   interpolation.idForName("SMOOTH");   // 1
//
// Threads: filled by its owner before any attribute uses it, read-only
// afterwards (any thread may read it).
#ifndef OBJECT_ROOT_ENUM_DESCRIPTOR_H
#define OBJECT_ROOT_ENUM_DESCRIPTOR_H

#include "base/string.h"
#include "object/reflection/reflection_name.h"

#include <unordered_map>

class NBXEnumDescriptor {
public:
  explicit NBXEnumDescriptor(const NBXString& name) : name_(name) {}

  // Throws NBXEnumDuplicateException, changing nothing, when the name is
  // present; an id that has a name keeps it.
  void addValue(const NBXString& name, int id);
  // Throws NBXEnumNameNotFoundException for a name the enumeration lacks.
  int idForName(const NBXString& name) const;
  // Throws NBXEnumIDNotFoundException for an id the enumeration lacks.
  const NBXString& nameForId(int id) const;
  bool hasId(int id) const { return names_.count(id) != 0; }
  NBXString getName() const { return name_; }

  // The names are equal (case-sensitive); the values are not compared.
  bool operator==(const NBXEnumDescriptor& other) const { return name_ == other.name_; }
  bool operator!=(const NBXEnumDescriptor& other) const { return !(*this == other); }

private:
  NBXString name_;
  std::unordered_map<NBXString, int, NBXReflectionName::Hash, NBXReflectionName::Equal> ids_;
  std::unordered_map<int, NBXString> names_;
};

#endif
