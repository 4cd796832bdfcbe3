// The rows of value_attribute_rules.h that need the attribute classes: which
// other classes each value attribute accepts and how it converts their
// values, and the rules too long to stay inline.
#include "object/attribute/value_attribute_rules.h"

#include "object/attribute/attribute_double.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_int64.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_wstring.h"

#include <sstream>
#include <string>

// A Bool attribute gives false here, although its row sets kNumeric. The casts also match classes
// derived from the four.
bool nbxIsNumericAttribute(const NBXAttribute& source) {
  return dynamic_cast<const NBXAttributeInt32*>(&source) ||
         dynamic_cast<const NBXAttributeInt64*>(&source) ||
         dynamic_cast<const NBXAttributeFloat*>(&source) ||
         dynamic_cast<const NBXAttributeDouble*>(&source);
}

// An Int64 source gives nothing, although the int64_t row accepts an Int32: only the widening
// direction is open between the two integer classes.
std::optional<int32_t> NBXValueRules<int32_t>::convert(const NBXAttribute& source) {
  if (dynamic_cast<const NBXAttributeFloat*>(&source) ||
      dynamic_cast<const NBXAttributeDouble*>(&source)) {
    return source.getIntOrZero();
  }
  return std::nullopt;
}

std::optional<int64_t> NBXValueRules<int64_t>::convert(const NBXAttribute& source) {
  if (const auto* int32 = dynamic_cast<const NBXAttributeInt32*>(&source)) {
    return int32->getValue();
  }
  if (const auto* single = dynamic_cast<const NBXAttributeFloat*>(&source)) {
    // Half is added before truncation, so 2.5 becomes 3.0 and gives 3, while 2.4 becomes 2.9 and
    // gives 2.
    return nbxNudgedToInt64(single->getValue(), 0.5);
  }
  if (const auto* dual = dynamic_cast<const NBXAttributeDouble*>(&source)) {
    return nbxNudgedToInt64(dual->getValue(), 0.5);
  }
  return std::nullopt;
}

std::optional<float> NBXValueRules<float>::convert(const NBXAttribute& source) {
  if (const auto* dual = dynamic_cast<const NBXAttributeDouble*>(&source)) {
    return nbxToFloat(dual->getValue());
  }
  if (const auto* int32 = dynamic_cast<const NBXAttributeInt32*>(&source)) {
    // A float holds whole numbers exactly only up to 2^24, so 16777217 arrives as 16777216. The
    // double row has no such loss for an Int32.
    return static_cast<float>(int32->getValue());
  }
  return std::nullopt;
}

std::optional<double> NBXValueRules<double>::convert(const NBXAttribute& source) {
  if (const auto* single = dynamic_cast<const NBXAttributeFloat*>(&source)) {
    // Widening is exact, so the float's own rounding stays visible: 0.1f arrives as about
    // 0.10000000149.
    return single->getValue();
  }
  if (const auto* int32 = dynamic_cast<const NBXAttributeInt32*>(&source)) {
    return int32->getValue();
  }
  return std::nullopt;
}

// The stored value is ignored when undefined, so all undefined doubles share one key whatever they
// hold. The defined flag must therefore be the attribute's real one.
NBXKey NBXValueRules<double>::key(double value, bool defined) {
  return nbxTaggedTextKey("Double",
                          defined ? text(value) : NBXString(NBXAttribute::kUndefinedText));
}

// Both string classes convert with the process default charset.
std::optional<NBXString> NBXValueRules<NBXString>::convert(const NBXAttribute& source) {
  if (const auto* wide = dynamic_cast<const NBXAttributeWString*>(&source)) {
    return wide->getValue().toString();
  }
  return std::nullopt;
}

std::optional<NBXWString> NBXValueRules<NBXWString>::convert(const NBXAttribute& source) {
  if (const auto* narrow = dynamic_cast<const NBXAttributeString*>(&source)) {
    return NBXWString(narrow->getValue());
  }
  return std::nullopt;
}

void NBXValueRules<NBXString>::write(NBXPersistentOutputStream& out, const NBXString& value) {
  out.writeString(value);
}

// The flag is left unnamed because any text is a valid value here; the date and time rows need it
// since their parse can fail.
void NBXValueRules<NBXString>::read(NBXPersistentInputStream& in, NBXString& value, bool) {
  value = in.readString();
}

// Type 14, the wide string item.
void NBXValueRules<NBXWString>::write(NBXPersistentOutputStream& out, const NBXWString& value) {
  out.writeWString(value);
}

void NBXValueRules<NBXWString>::read(NBXPersistentInputStream& in, NBXWString& value, bool) {
  value = in.readWString();
}

// The sum is unsigned so that overflow wraps instead of being undefined. For "Ab" it goes 65 * 3 =
// 195, then 195 * 8 + 98 * 3 = 1854. Each step shifts earlier units up by 3 bits, so only the last
// 11 units of a long text affect the result.
int NBXValueRules<NBXWString>::hash(const NBXWString& value) {
  uint32_t hash = 0;
  for (int32_t i = 0; i < value.length(); ++i) {
    // The cast keeps units from 0x8000 up positive, whatever the signedness of the character type.
    hash = hash * 8 + 3 * static_cast<uint16_t>(value.charAt(i));
  }
  return static_cast<int>(hash);
}

NBXString NBXValueRules<NBXBuffer>::text(const NBXBuffer& value) {
  std::ostringstream text;
  value.print(text);
  // Held in a named string so that the pointer and the size passed below belong to the same living
  // text.
  const std::string printed = text.str();
  return NBXString(printed.c_str(), static_cast<int32_t>(printed.size()));
}
