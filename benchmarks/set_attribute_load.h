// The load of the builder benchmarks: set-attribute commands on one node,
// a Float and a Vec3f value by turns, made through the factory or as
// commands.
//
//   addSetAttribute(builder, i);   // what a host calls
//   commandFor(i)                  // the same command, made directly
#ifndef BENCHMARKS_SET_ATTRIBUTE_LOAD_H
#define BENCHMARKS_SET_ATTRIBUTE_LOAD_H

#include "client/command/set_attribute_command.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_vec3f.h"

inline const NBXString& loadNode() {
  static const NBXString node("Root/Title/node");
  return node;
}
inline const NBXString& loadAttribute(int i) {
  static const NBXString alpha("alpha"), position("position");
  return i % 2 == 0 ? alpha : position;
}

inline NBXAttribute* loadValue(int i) {
  if (i % 2 == 0) return new NBXAttributeFloat(i * 0.001f);
  auto* value = new NBXAttributeVec3f;
  *value = NBXVec3f(static_cast<float>(i), 1.0f, -2.5f);
  return value;
}

template <class Builder>
void addSetAttribute(Builder& builder, int i) {
  builder.setAttribute(loadNode(), loadAttribute(i), loadValue(i));
}

inline QVSetAttributeCommand* commandFor(int i) {
  return new QVSetAttributeCommand(loadNode(), loadAttribute(i), loadValue(i));
}

#endif
