/*
 * Stores one channel's destination in three parts and its keyframes in time order, and translates
 * interpolation and beyond modes to and from text. The add and set methods all end in
 * insertKeyframe, which keeps the order that firstKeyframe and lastKeyframe rely on. Unknown names
 * and numbers fall back to SMOOTH or CONSTANT without an error.
 */
#include "client/animation/animation_channel.h"

#include "client/animation/animation_exception.h"

#include <algorithm>
#include <ostream>

namespace {

// One row of a table that is searched by value for printing and by name for parsing.
struct NamedValue {
  const char* name;
  int32_t value;
};

// SMOOTH is the fallback of both directions, so it needs no entry.
const NamedValue kInterpolationNames[] = {
    {"LINEAR", QVInterpolation::kLinear},
    {"FLAT", QVInterpolation::kFlat},
    {"STEP", QVInterpolation::kStep},
    {"FIXED", QVInterpolation::kFixed},
};

// CONSTANT is the fallback of both directions. The first five also take
// "PRE_" and "POST_" in front.
const NamedValue kBeyondNames[] = {
    {"CYCLE", QVBeyondMode::kCycle},       {"CYCLE_OFFSET", QVBeyondMode::kCycleOffset},
    {"IDENTITY", QVBeyondMode::kIdentity}, {"LINEAR", QVBeyondMode::kLinear},
    {"OSCILLATE", QVBeyondMode::kOscillate}, {"RELATIVE", QVBeyondMode::kRelative},
    {"INHERIT", QVBeyondMode::kInherit},
};
// Counts rows from the top of kBeyondNames, so the prefixed names must stay first and this number
// must follow when one is added.
constexpr int kPrefixedBeyondNames = 5;

// The result points to a table name or to fallback, so the caller frees nothing.
const char* nameOf(const NamedValue* table, size_t size, int32_t value, const char* fallback) {
  for (size_t i = 0; i < size; ++i) {
    if (table[i].value == value) return table[i].name;
  }
  return fallback;
}

// The text after prefix when text begins with it, else null.
const char* after(const char* text, const char* prefix) {
  // A text shorter than the prefix ends the loop at its terminating zero: "PRE" against "PRE_"
  // differs at the fourth character and gives null.
  for (; *prefix; ++prefix, ++text) {
    if (*text != *prefix) return nullptr;
  }
  return text;
}

}  // namespace

// A number without a table row prints as SMOOTH, so the text cannot tell it from the real mode.
NBXString QVAnimationChannel::interpolationToString(int32_t interpolation) {
  return nameOf(kInterpolationNames, std::size(kInterpolationNames), interpolation, "SMOOTH");
}

int32_t QVAnimationChannel::interpolationFromString(const NBXString& text) {
  // "TAN_LINEAR" leaves "LINEAR" here and gives the same value as the plain name. "TAN_SMOOTH"
  // matches no row and reaches the fallback.
  const char* const bare = after(text.c_str(), "TAN_");
  for (const NamedValue& entry : kInterpolationNames) {
    if (text == entry.name || (bare && NBXString(bare) == entry.name)) return entry.value;
  }
  return QVInterpolation::kSmooth;
}

NBXString QVAnimationChannel::beyondToString(int32_t mode) {
  return nameOf(kBeyondNames, std::size(kBeyondNames), mode, "CONSTANT");
}

int32_t QVAnimationChannel::beyondFromString(const NBXString& text) {
  const char* bare = after(text.c_str(), "PRE_");
  // The prefix does not select a side: "PRE_LINEAR" and "POST_LINEAR" both give LINEAR, and the
  // caller decides where the mode applies.
  if (!bare) bare = after(text.c_str(), "POST_");
  for (size_t i = 0; i < std::size(kBeyondNames); ++i) {
    const NamedValue& entry = kBeyondNames[i];
    if (text == entry.name) return entry.value;
    // RELATIVE is row 5, so "PRE_RELATIVE" fails the limit and ends as CONSTANT, while plain
    // "RELATIVE" was matched above.
    if (bare && i < kPrefixedBeyondNames && NBXString(bare) == entry.name) return entry.value;
  }
  return QVBeyondMode::kConstant;
}

// Joins "Title", "position" and "x" to "Title:position.x". The colon appears only between two
// non-empty parts, but the dot precedes any channel name, so a lone "x" gives ".x".
// QVAnimation::removeChannel compares against this rebuilt text.
NBXString QVAnimationChannel::getDestination() const {
  NBXString destination = targetAddress_;
  if (!messageName_.isEmpty()) {
    if (!destination.isEmpty()) destination.append(':');
    destination.append(messageName_);
  }
  if (!channelName_.isEmpty()) {
    destination.append('.');
    destination.append(channelName_);
  }
  return destination;
}

void QVAnimationChannel::setDestination(const NBXString& destination) {
  const int32_t colon = destination.indexOf(':');
  targetAddress_ = colon < 0 ? NBXString() : destination.left(colon);
  // Without a colon the index is -1, so the rest starts at 0 and is the whole text.
  const NBXString rest = destination.mid(colon + 1, destination.length());
  // Searched only behind the colon, so dots in the target address stay there: "A.b:position.x"
  // splits into "A.b", "position" and "x". Later dots stay in the channel name.
  const int32_t dot = rest.indexOf('.');
  if (dot < 0) {
    messageName_ = rest;
    channelName_.clear();
  } else {
    messageName_ = rest.left(dot);
    channelName_ = rest.mid(dot + 1, rest.length());
  }
}

NBXString QVAnimationChannel::getName() const {
  NBXString name = messageName_;
  if (!channelName_.isEmpty()) {
    name.append('.');
    name.append(channelName_);
  }
  return name;
}

// Tests for the modes that do not extend, so a number outside the known modes counts as extending.
bool QVAnimationChannel::extendsBefore() const {
  return before_ != QVBeyondMode::kConstant && before_ != QVBeyondMode::kRelative &&
         before_ != QVBeyondMode::kInherit;
}

// Unlike before the first keyframe, RELATIVE counts as extending here.
bool QVAnimationChannel::extendsAfter() const {
  return after_ != QVBeyondMode::kConstant && after_ != QVBeyondMode::kInherit;
}

void QVAnimationChannel::addKeyframe(QVTime time, float value, int32_t inInterpolation,
                                     int32_t outInterpolation) {
  addKeyframeWithTangents(time, value, inInterpolation, outInterpolation, NBXVec2f(), NBXVec2f());
}

void QVAnimationChannel::addKeyframeWithTangents(QVTime time, float value,
                                                 int32_t inInterpolation,
                                                 int32_t outInterpolation,
                                                 const NBXVec2f& inTangent,
                                                 const NBXVec2f& outTangent) {
  QVKeyframe keyframe;
  keyframe.time = time;
  keyframe.value = value;
  keyframe.in.tangent = inTangent;
  keyframe.in.interpolation = inInterpolation;
  keyframe.out.tangent = outTangent;
  keyframe.out.interpolation = outInterpolation;
  insertKeyframe(keyframe);
}

void QVAnimationChannel::setKeyframeWithTangents(QVTime time, float value,
                                                 int32_t inInterpolation,
                                                 int32_t outInterpolation,
                                                 const NBXVec2f& inTangent,
                                                 const NBXVec2f& outTangent) {
  // Only the first keyframe of exactly this time is replaced. If addKeyframe stored several, the
  // others stay and the new one goes behind them.
  const auto same = std::find_if(keyframes_.begin(), keyframes_.end(),
                                 [time](const QVKeyframe& k) { return k.time == time; });
  if (same != keyframes_.end()) keyframes_.erase(same);
  addKeyframeWithTangents(time, value, inInterpolation, outInterpolation, inTangent, outTangent);
}

// Keyframes of equal time keep the order in which they were added.
void QVAnimationChannel::insertKeyframe(const QVKeyframe& keyframe) {
  // Adding in time order takes this short path. The <= also sends an equal time to the end, behind
  // those already there.
  if (keyframes_.empty() || keyframes_.back().time <= keyframe.time) {
    keyframes_.push_back(keyframe);
    return;
  }
  // The last keyframe is later than the new one, so the search always finds a place. Adding 2 to
  // 1, 3, 3 inserts it before the first 3.
  const auto later = std::find_if(keyframes_.begin(), keyframes_.end(),
                                  [&](const QVKeyframe& k) { return k.time > keyframe.time; });
  keyframes_.insert(later, keyframe);
}

// Throws on an empty channel, so the time queries of QVAnimation fail rather than invent a time.
const QVKeyframe& QVAnimationChannel::firstKeyframe() const {
  if (keyframes_.empty()) throw QVEmptyChannelException();
  return keyframes_.front();
}

const QVKeyframe& QVAnimationChannel::lastKeyframe() const {
  if (keyframes_.empty()) throw QVEmptyChannelException();
  return keyframes_.back();
}

// Shows the three destination parts separately, empty ones too, and the modes by name.
void QVAnimationChannel::print(std::ostream& out) const {
  out << "  targetAddress '" << targetAddress_.c_str() << "'\n";
  out << "  msgName " << messageName_.c_str() << '\n';
  out << "  channelName " << channelName_.c_str() << '\n';
  out << "  before " << beyondToString(before_).c_str() << '\n';
  out << "  after " << beyondToString(after_).c_str() << '\n';
  for (const QVKeyframe& keyframe : keyframes_) {
    out << "    time ";
    keyframe.time.print(out);
    out << "  value " << keyframe.value << "  in.tangent ";
    keyframe.in.tangent.print(out);
    out << "  in.interpolation " << interpolationToString(keyframe.in.interpolation).c_str()
        << "  out.tangent ";
    keyframe.out.tangent.print(out);
    out << "  out.interpolation " << interpolationToString(keyframe.out.interpolation).c_str()
        << '\n';
  }
  out << '\n';
}
