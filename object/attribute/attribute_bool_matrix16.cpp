/*
 * Keeps two arrays of 16 words, one for element values and one for which elements are defined,
 * with the same bit layout. Channel numbers and "a_b" names are both turned into a zero-based bit
 * and word before an element is touched. Setting a channel changes value and defined bit together,
 * while setElement, setIdentity and clearValues change values only, so callers mark definedness
 * themselves. Assignment merges by the other matrix's defined bits; reading a stream, parsing text
 * or setting all words defines everything.
 */
#include "object/attribute/attribute_bool_matrix16.h"

#include "base/exception.h"
#include "base/string_tokenizer.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

#include <cctype>
#include <climits>

const NBXString NBXAttributeBoolMatrix16::kIdentityText("I");

namespace {

constexpr uint32_t kWordBits = 0xFFFF;

// One "%d" conversion: blanks, an optional sign, at least one digit. Beyond
// +-INT_MAX the number saturates, so that it fails the range check rather
// than wrapping into it, and one less than it is still an int.
bool readNumber(const char*& text, int& number) {
  while (NBXString::isWhiteSpace(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // The cast is needed because isdigit is undefined for negative char values. A second sign, as in
  // "--3", fails here.
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    // Stops growing past INT_MAX, so long long cannot overflow, but the loop still consumes the
    // remaining digits so that text ends at the character after the number.
    if (value <= INT_MAX) value = value * 10 + (*text - '0');
  }
  if (negative) value = -value;
  number = value > INT_MAX ? INT_MAX : value < -INT_MAX ? -INT_MAX : static_cast<int>(value);
  return true;
}

}  // namespace

NBXAttributeBoolMatrix16& NBXAttributeBoolMatrix16::operator=(const NBXAttributeBoolMatrix16& other) {
  mergeMasked(other);
  return *this;
}

void NBXAttributeBoolMatrix16::write(NBXPersistentOutputStream& out) const {
  // The body has no mask: the marker, the size, the words.
  NBXAttribute::write(out);
  // A partly defined matrix loses its mask in the stream: values of undefined elements are written
  // too and come back defined.
  out.writeInt32(kSize);
  for (uint32_t word : words_) out.writeInt32(static_cast<int32_t>(word));
}

void NBXAttributeBoolMatrix16::read(NBXPersistentInputStream& in) {
  NBXAttribute::read(in);
  // Thrown before any word is replaced, so the old elements survive a size mismatch.
  if (in.readInt32() != kSize) throw NBXPersistentReadException2("Matrix size mismatch");
  for (uint32_t& word : words_) word = static_cast<uint32_t>(in.readInt32()) & kWordBits;
  setAllDefined();
}

bool NBXAttributeBoolMatrix16::isDefined() const {
  for (uint32_t word : defined_) {
    if (word != 0) return true;
  }
  return false;
}

NBXString NBXAttributeBoolMatrix16::getChannelName(int channel) const {
  if (channel < 0 || channel >= kSize * kSize) return NBXString();
  // Channel 18 gives 18 / 16 + 1 = 2 and 18 % 16 + 1 = 3, hence "2_3", the element channelPosition
  // finds as bit 1, word 2.
  return NBXString::format("%d_%d", channel / kSize + 1, channel % kSize + 1);
}

double NBXAttributeBoolMatrix16::getChannelValue(int channel) const {
  int bit, word;
  channelPosition(channel, bit, word);
  return getElement(bit, word) ? 1.0 : 0.0;
}

void NBXAttributeBoolMatrix16::setChannelValue(int channel, double value) {
  int bit, word;
  channelPosition(channel, bit, word);
  setDefinedElement(bit, word, value >= 1.0);
}

void NBXAttributeBoolMatrix16::setChannelValueByName(const NBXString& name, double value) {
  int bit, word;
  // A name that does not parse is ignored, but one that parses out of range throws: "17_1" gives
  // bit 16.
  if (parseChannelName(name, bit, word)) setDefinedElement(bit, word, value >= 1.0);
}

bool NBXAttributeBoolMatrix16::isChannelDefined(int channel) const {
  int bit, word;
  channelPosition(channel, bit, word);
  return (defined_[word] >> bit & 1) != 0;
}

NBXString NBXAttributeBoolMatrix16::valueToString() const {
  // Looks at values only, so undefined elements appear in the text as well. A matrix with no
  // element set gives an empty text.
  if (isIdentity()) return kIdentityText;
  NBXString text;
  for (int word = 0; word < kSize; ++word) {
    for (int bit = 0; bit < kSize; ++bit) {
      if (!getElement(bit, word)) continue;
      if (!text.isEmpty()) text.append(' ');
      text.append(NBXString::format("%d_%d", bit + 1, word + 1));
    }
  }
  return text;
}

void NBXAttributeBoolMatrix16::valueFromString(const NBXString& text) {
  if (text == kIdentityText) {
    setIdentity();
    setAllDefined();
    return;
  }
  // Tokens can only set elements, so the old ones have to be cleared first.
  clearValues();
  for (const NBXString& token : NBXStringTokenizer(text, NBXString(" \t\n\r"), true)) {
    int bit, word;
    // Tokens that are not names are skipped. An out-of-range one throws before setAllDefined,
    // which leaves the defined bits as they were.
    if (parseChannelName(token, bit, word)) setElement(bit, word, true);
  }
  setAllDefined();
}

void NBXAttributeBoolMatrix16::setValue(const Words& value) {
  for (int word = 0; word < kSize; ++word) words_[word] = value[word] & kWordBits;
  setAllDefined();
}

bool NBXAttributeBoolMatrix16::getElement(int bit, int word) const {
  // Both checks come before the shift and the array access, which are undefined for positions out
  // of range.
  checkPosition(bit);
  checkPosition(word);
  return (words_[word] >> bit & 1) != 0;
}

void NBXAttributeBoolMatrix16::setElement(int bit, int word, bool value) {
  checkPosition(bit);
  checkPosition(word);
  if (value) {
    words_[word] |= uint32_t{1} << bit;
  } else {
    words_[word] &= ~(uint32_t{1} << bit);
  }
}

void NBXAttributeBoolMatrix16::setIdentity() {
  for (int word = 0; word < kSize; ++word) words_[word] = uint32_t{1} << word;
}

bool NBXAttributeBoolMatrix16::isIdentity() const {
  for (int word = 0; word < kSize; ++word) {
    // Compares whole words, which works because every path that stores words keeps bits 16 to 31
    // clear.
    if (words_[word] != uint32_t{1} << word) return false;
  }
  return true;
}

void NBXAttributeBoolMatrix16::mergeMasked(const NBXAttributeBoolMatrix16& other) {
  for (int word = 0; word < kSize; ++word) {
    const uint32_t taken = other.defined_[word];
    // With own bits 0011, taken 0110 and other bits 0100, the kept part is 0001 and the copied
    // part 0100, giving 0101.
    words_[word] = (words_[word] & ~taken) | (other.words_[word] & taken);
    defined_[word] |= taken;
  }
}

bool NBXAttributeBoolMatrix16::parseChannelName(const NBXString& name, int& bit, int& word) {
  const char* text = name.c_str();
  int a, b;
  // The underscore must directly follow the first number, while blanks may precede either one.
  // Text after the second number is ignored, so "2_3x" gives bit 1, word 2.
  if (!readNumber(text, a) || *text != '_') return false;
  ++text;
  if (!readNumber(text, b)) return false;
  bit = a - 1;
  word = b - 1;
  return true;
}

void NBXAttributeBoolMatrix16::checkPosition(int position) {
  if (position < 0 || position >= kSize) throw NBXRangeException(position, 0, kSize);
}

void NBXAttributeBoolMatrix16::channelPosition(int channel, int& bit, int& word) {
  if (channel < 0 || channel >= kSize * kSize) throw NBXRangeException(channel, 0, kSize * kSize);
  bit = channel / kSize;
  word = channel % kSize;
}

void NBXAttributeBoolMatrix16::setDefinedElement(int bit, int word, bool value) {
  // Has to come first: it throws on a bad position before the defined mask is indexed or changed.
  setElement(bit, word, value);
  defined_[word] |= uint32_t{1} << bit;
}
