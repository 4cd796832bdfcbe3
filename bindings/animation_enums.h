// The enumeration attributes of the animation model: the play mode of the
// start options, the before and after modes of a channel and the
// interpolation of a keyframe side, each an NBXAttributeEnum over an
// enumeration named after its class. They are persistent, so streams and
// callers by name create them by class name ("QVChannelBeyondEnum").
//
//   QVChannelBeyondEnum after(QVBeyondMode::kCycle);   // "CYCLE", defined
//   QVChannelInterpolationEnum side;                    // undefined, id 0
//   side.fromString("SMOOTH");                          // id 1
//
// The play mode's value names carry an M ("MFORWARD"), unlike the options'
// own text form ("FORWARD"). The before and after modes have no name for
// INHERIT (7): making a value of it raises NBXEnumIDNotFoundException.
//
// Constructors: default (id 0, undefined); with an id (defined; an id
// without a name raises NBXEnumIDNotFoundException); copy. clone copies the
// class, the enumeration, the id and the defined state.
//
// Threads: as NBXAttribute. Each enumeration is built once, on first use,
// by whichever thread gets there first (a function-local static), and only
// read afterwards.
//
// Members in other files: animation_enums_class.cpp (the class descriptors
// and their registrars).
#ifndef BINDINGS_ANIMATION_ENUMS_H
#define BINDINGS_ANIMATION_ENUMS_H

#include "object/attribute/attribute_enum.h"

// What the three classes share; Derived gives enumeration() and
// staticClass().
template <class Derived>
class QVAnimationEnum : public NBXAttributeEnum {
public:
  QVAnimationEnum() : NBXAttributeEnum(Derived::enumeration()) {}
  explicit QVAnimationEnum(int id) : NBXAttributeEnum(Derived::enumeration(), id) {}
  QVAnimationEnum(const QVAnimationEnum&) = default;
  using NBXAttributeEnum::operator=;

  NBXObject* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
  const NBXClass* getClass() const override { return Derived::staticClass(); }
};

class QVActivateAnimationOptionsPlayModeEnum
    : public QVAnimationEnum<QVActivateAnimationOptionsPlayModeEnum> {
public:
  using QVAnimationEnum::QVAnimationEnum;
  using NBXAttributeEnum::operator=;
  // "MFIRST" 0, "MFORWARD" 1, "MBACKWARD" 2, "MLAST" 3, "MDEMAND" 4, "MSTOP" 5.
  static const NBXEnumDescriptor* enumeration();
  static NBXClass* staticClass();
};

class QVChannelBeyondEnum : public QVAnimationEnum<QVChannelBeyondEnum> {
public:
  using QVAnimationEnum::QVAnimationEnum;
  using NBXAttributeEnum::operator=;
  // "CONSTANT" 0, "CYCLE" 1, "CYCLE_OFFSET" 2, "IDENTITY" 3, "LINEAR" 4,
  // "OSCILLATE" 5, "RELATIVE" 6.
  static const NBXEnumDescriptor* enumeration();
  static NBXClass* staticClass();
};

class QVChannelInterpolationEnum : public QVAnimationEnum<QVChannelInterpolationEnum> {
public:
  using QVAnimationEnum::QVAnimationEnum;
  using NBXAttributeEnum::operator=;
  // "LINEAR" 0, "SMOOTH" 1, "FLAT" 2, "STEP" 3, "FIXED" 4.
  static const NBXEnumDescriptor* enumeration();
  static NBXClass* staticClass();
};

#endif
