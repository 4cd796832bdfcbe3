// NBXAttributeBoolMatrix16: a 16 x 16 matrix of booleans with a defined bit
// per element (the mask of NBXMultiChannelAttribute stays 0).
//
// Element a_b (a and b from 1 to 16) is bit a - 1 of value word b - 1;
// channel i is element (i / 16 + 1)_(i % 16 + 1). The text form is "I" for
// the identity, else the set elements as "a_b" tokens separated by blanks,
// ordered by word and then by bit ("2_1 1_2"); parsing any other text than
// "I" clears the matrix, sets the elements its tokens name and makes every
// element defined. A channel number outside 0 to 255, or an element number
// outside 1 to 16, throws NBXRangeException (with the zero-based position
// and the range 0 to 16); a parse that fails so keeps the elements set
// before. Key: the tag "BoolMatrix16" alone. Stream body: int32 16, then the
// 16 words as int32 items; reading one makes every element defined.
//
// Threads: as NBXAttribute.
//
// Members in other files: attribute_class.cpp (staticClass, in the table
// of all attribute classes).
#ifndef OBJECT_ATTRIBUTE_ATTRIBUTE_BOOL_MATRIX16_H
#define OBJECT_ATTRIBUTE_ATTRIBUTE_BOOL_MATRIX16_H

#include "object/attribute/concrete_attribute.h"
#include "object/attribute/multi_channel_attribute.h"

#include <array>
#include <cstdint>

class NBXAttributeBoolMatrix16
    : public NBXConcreteAttribute<NBXAttributeBoolMatrix16, NBXMultiChannelAttribute> {
public:
  static constexpr int kSize = 16;
  // Word k holds column k + 1 in its bits 0 to 15; bits 16 to 31 stay 0.
  using Words = std::array<uint32_t, kSize>;

  // The text of the identity.
  static const NBXString kIdentityText;

  NBXAttributeBoolMatrix16() = default;
  // That value, every element defined.
  explicit NBXAttributeBoolMatrix16(const Words& value) { setValue(value); }
  NBXAttributeBoolMatrix16(const NBXAttributeBoolMatrix16&) = default;
  // mergeMasked, as the other many-channel classes merge.
  NBXAttributeBoolMatrix16& operator=(const NBXAttributeBoolMatrix16& other);
  using NBXAttribute::operator=;

  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;
  bool isDefined() const override;
  void setUndefined() override { defined_.fill(0); }
  int getChannelCount() const override { return kSize * kSize; }
  // "a_b"; empty outside 0 to 255.
  NBXString getChannelName(int channel) const override;
  double getChannelValue(int channel) const override;
  // Sets the element when value is at least 1.0, else clears it; defined.
  void setChannelValue(int channel, double value) override;
  void setChannelValueByName(const NBXString& name, double value) override;
  bool isChannelDefined(int channel) const override;
  NBXKey getKey() const override { return NBXKey("BoolMatrix16"); }
  NBXString valueToString() const override;
  void valueFromString(const NBXString& text) override;
  // No defined check.
  virtual const Words& getValue() const { return words_; }
  // Copies the 16 words and marks every element defined.
  virtual void setValue(const Words& value);

  int getWordCount() const { return kSize; }
  // Zero-based: bit is a - 1, word is b - 1 of element a_b.
  bool getElement(int bit, int word) const;
  void setElement(int bit, int word, bool value);
  void setIdentity();
  bool isIdentity() const;
  void clearValues() { words_.fill(0); }
  void setAllDefined() { defined_.fill(0xFFFF); }
  // Copies exactly the elements the other defines (set or clear) and marks
  // them defined.
  void mergeMasked(const NBXAttributeBoolMatrix16& other);
  // Reads "a_b" (the two numbers of "%d_%d") into zero-based bit and word;
  // false when the name does not hold two numbers. The numbers are not
  // range-checked.
  static bool parseChannelName(const NBXString& name, int& bit, int& word);

  static NBXClass* staticClass();

private:
  // Throws NBXRangeException for a position outside 0 to 15.
  static void checkPosition(int position);
  // The element of channel i; throws for a channel outside 0 to 255.
  static void channelPosition(int channel, int& bit, int& word);
  void setDefinedElement(int bit, int word, bool value);

  Words words_{};
  Words defined_{};
};

#endif
