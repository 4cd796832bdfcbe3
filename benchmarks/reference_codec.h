// The yardstick of the packet-shaped benchmark cases: a hand-written
// encoder and decoder of exactly the bytes the stream codec gives for a
// BenchAction (see payload_objects.h), as tight as this machine allows.
//
// The encoder works from a plain description of the payload and writes into
// a fresh vector of the right size, since the codec, too, must hand out a
// buffer of its own. The decoder checks every header, length and class name
// it meets and builds the same objects the codec builds, with their public
// constructors and setters.
//
//   PlainAction plain = ...;
//   std::vector<uint8_t> bytes = referenceEncode(plain);
//   BenchAction* action = referenceDecode(bytes.data(), bytes.size());  // null when malformed
//
// Threads: plain functions.
#ifndef BENCHMARKS_REFERENCE_CODEC_H
#define BENCHMARKS_REFERENCE_CODEC_H

#include "base/vec.h"
#include "benchmarks/payload_objects.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/attribute/attribute_vecnf.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A value is an NBXAttributeVec3f (three floats) or an NBXAttributeVecNf
// (any number of floats, counted on the wire), every channel defined.
struct PlainValue {
  bool counted;
  uint32_t mask;
  std::vector<float> floats;
};

struct PlainCommand {
  std::string target;
  std::string attribute;
  PlainValue value;
};

struct PlainAction {
  int channel;
  std::vector<PlainCommand> commands;
};

namespace reference_codec {

constexpr const char kVec3fName[] = "NBXAttributeVec3f";
constexpr const char kVecNfName[] = "NBXAttributeVecNf";
constexpr size_t kHeader = 2;
constexpr size_t kNumber = kHeader + 4;

inline size_t textSize(const std::string& text) { return kNumber + 2 * text.size(); }
inline size_t newObjectSize(size_t nameLength) { return kNumber + 2 + nameLength + kHeader; }

inline size_t valueSize(const PlainValue& value) {
  return newObjectSize(sizeof kVec3fName - 1) + kNumber + (value.counted ? kNumber : 0) +
         value.floats.size() * kNumber;
}

inline size_t commandSize(const PlainCommand& command) {
  return newObjectSize(std::strlen(BenchCommand::kWireName)) + textSize(command.target) +
         textSize(command.attribute) + valueSize(command.value);
}

inline size_t actionSize(const PlainAction& action) {
  size_t size = newObjectSize(std::strlen(BenchAction::kWireName)) + kNumber + kNumber;
  for (const PlainCommand& command : action.commands) size += commandSize(command);
  return size;
}

class Writer {
public:
  explicit Writer(uint8_t* out) : out_(out) {}

  void number(uint8_t type, uint32_t value) {
    header(type);
    put32(value);
  }
  void floating(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    number(9, bits);
  }
  // ASCII text only: each byte is one unit.
  void text(const std::string& text) {
    number(11, static_cast<uint32_t>(text.size()));
    for (char c : text) {
      out_[0] = 0;
      out_[1] = static_cast<uint8_t>(c);
      out_ += 2;
    }
  }
  // The new-object reference, the class name and the body marker.
  void newObject(const char* name, size_t length) {
    number(12, 0xFFFFFFFF);
    out_[0] = static_cast<uint8_t>(length >> 8);
    out_[1] = static_cast<uint8_t>(length);
    std::memcpy(out_ + 2, name, length);
    out_ += 2 + length;
    header(15);
  }

private:
  void header(uint8_t type) {
    out_[0] = 0xDA;
    out_[1] = type;
    out_ += 2;
  }
  void put32(uint32_t value) {
    out_[0] = static_cast<uint8_t>(value >> 24);
    out_[1] = static_cast<uint8_t>(value >> 16);
    out_[2] = static_cast<uint8_t>(value >> 8);
    out_[3] = static_cast<uint8_t>(value);
    out_ += 4;
  }

  uint8_t* out_;
};

// Every check fails the whole decode (a null result).
class Reader {
public:
  Reader(const uint8_t* in, size_t size) : in_(in), end_(in + size) {}

  bool ok() const { return ok_; }

  uint32_t number(uint8_t type) {
    if (!header(type) || !has(4)) return 0;
    const uint32_t value = uint32_t(in_[0]) << 24 | uint32_t(in_[1]) << 16 |
                           uint32_t(in_[2]) << 8 | in_[3];
    in_ += 4;
    return value;
  }
  float floating() {
    const uint32_t bits = number(9);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }
  // Units below 0x80 only, as the benchmark's texts are.
  void text(NBXString& text) {
    const uint32_t count = number(11);
    if (!has(2 * uint64_t(count))) return;
    char* chars = text.resize(count, false);
    for (uint32_t i = 0; i < count; ++i) {
      if (in_[2 * i] != 0 || in_[2 * i + 1] >= 0x80) ok_ = false;
      chars[i] = static_cast<char>(in_[2 * i + 1]);
    }
    in_ += 2 * count;
  }
  // Consumes a new-object item of the class name and its body marker.
  void newObject(const char* name) {
    const size_t length = std::strlen(name);
    if (number(12) != 0xFFFFFFFF || !has(2 + length)) return fail();
    if (size_t(in_[0]) << 8 != (length & 0xFF00) || in_[1] != (length & 0xFF) ||
        std::memcmp(in_ + 2, name, length) != 0)
      return fail();
    in_ += 2 + length;
    header(15);
  }
  // True when the next item is a new object of that class.
  bool startsObject(const char* name) {
    const size_t length = std::strlen(name);
    return has(8 + length) && std::memcmp(in_ + 8, name, length) == 0;
  }
  void fail() { ok_ = false; }

private:
  bool has(uint64_t count) {
    if (uint64_t(end_ - in_) < count) ok_ = false;
    return ok_;
  }
  bool header(uint8_t type) {
    if (!has(2) || in_[0] != 0xDA || in_[1] != type) ok_ = false;
    if (ok_) in_ += 2;
    return ok_;
  }

  const uint8_t* in_;
  const uint8_t* end_;
  bool ok_ = true;
};

inline NBXAttribute* decodeValue(Reader& in) {
  if (in.startsObject(kVec3fName)) {
    in.newObject(kVec3fName);
    in.number(6);
    float x = in.floating(), y = in.floating(), z = in.floating();
    auto* value = new NBXAttributeVec3f;
    *value = NBXVec3f(x, y, z);
    return value;
  }
  in.newObject(kVecNfName);
  in.number(6);
  const uint32_t count = in.number(6);
  if (count > 4096) in.fail();
  if (!in.ok()) return nullptr;
  float floats[4096];
  for (uint32_t i = 0; i < count; ++i) floats[i] = in.floating();
  return new NBXAttributeVecNf(static_cast<int>(count), floats);
}

}  // namespace reference_codec

inline std::vector<uint8_t> referenceEncode(const PlainAction& action) {
  using namespace reference_codec;
  std::vector<uint8_t> bytes(actionSize(action));
  Writer out(bytes.data());
  out.newObject(BenchAction::kWireName, std::strlen(BenchAction::kWireName));
  out.number(6, static_cast<uint32_t>(action.commands.size()));
  for (const PlainCommand& command : action.commands) {
    out.newObject(BenchCommand::kWireName, std::strlen(BenchCommand::kWireName));
    out.text(command.target);
    out.text(command.attribute);
    const PlainValue& value = command.value;
    if (value.counted) {
      out.newObject(kVecNfName, sizeof kVecNfName - 1);
      out.number(6, value.mask);
      out.number(6, static_cast<uint32_t>(value.floats.size()));
    } else {
      out.newObject(kVec3fName, sizeof kVec3fName - 1);
      out.number(6, value.mask);
    }
    for (float f : value.floats) out.floating(f);
  }
  out.number(5, static_cast<uint32_t>(action.channel));
  return bytes;
}

inline BenchAction* referenceDecode(const uint8_t* bytes, size_t size) {
  using namespace reference_codec;
  Reader in(bytes, size);
  in.newObject(BenchAction::kWireName);
  std::unique_ptr<BenchAction> action(new BenchAction);
  for (uint32_t count = in.number(6); count > 0 && in.ok(); --count) {
    in.newObject(BenchCommand::kWireName);
    auto* command = new BenchCommand;
    action->commands.push_back(command);
    in.text(command->target);
    in.text(command->attribute);
    command->value = decodeValue(in);
  }
  action->channel = static_cast<int>(in.number(5));
  return in.ok() ? action.release() : nullptr;
}

#endif
