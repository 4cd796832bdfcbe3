// QVActivateAnimationOptions: how an animation is started: the offset, skip
// and end times, the play mode, whether the server reports the finish, a
// name, a watch id and a speed.
//
//   QVActivateAnimationOptions options;   // the defaults below
//   options.setPlayModeFromString("LAST");
//   options.setEndFromFloat(2.5f);
//   options.print(out);  // offset=0.000000,skip=0.000000,end=2.500000,playMode=LAST,...
//
// Stream form (written in place inside the start commands): [name (string),
// for servers above version 2,000,000], offset, skip, end (int64 each), play
// mode (int32), [watch id (int32), when not 0, for servers from 2,293,006],
// [speed (float), for servers from 2,294,011], enable finish (uint8). A
// reader finds the optional items by their types and gives an absent name
// "", an absent watch id 0 and an absent speed 1.
//
// A value: copies are field by field; no lock.
//
// Members in other files: activate_animation_options_stream.cpp (the stream
// form).
#ifndef CLIENT_ANIMATION_ACTIVATE_ANIMATION_OPTIONS_H
#define CLIENT_ANIMATION_ACTIVATE_ANIMATION_OPTIONS_H

#include "base/string.h"
#include "client/time.h"

#include <cstdint>
#include <iosfwd>

class NBXPersistentInputStream;
class NBXPersistentOutputStream;

// The play modes. Fields hold them as plain int32_t: other values are kept
// and passed on as they are.
struct QVPlayMode {
  enum : int32_t { kFirst = 0, kForward = 1, kBackward = 2, kLast = 3, kDemand = 4, kStop = 5 };
};

class QVActivateAnimationOptions {
public:
  // Versions from which servers know the optional items.
  static constexpr int32_t kNameAfterVersion = 2000000;
  static constexpr int32_t kWatchIDVersion = 2293006;
  static constexpr int32_t kSpeedVersion = 2294011;

  // The defaults with an empty name.
  QVActivateAnimationOptions() { setDefaults(); }

  // Offset 0, skip 0, end INF, FORWARD, finish reported, watch id 0, speed
  // 1; the name stays.
  void setDefaults();

  QVTime getOffset() const { return offset_; }
  void setOffset(QVTime offset) { offset_ = offset; }
  QVTime getSkip() const { return skip_; }
  void setSkip(QVTime skip) { skip_ = skip; }
  QVTime getEnd() const { return end_; }
  void setEnd(QVTime end) { end_ = end; }
  // Float seconds.
  float getOffsetToFloat() const { return offset_.toFloat(); }
  void setOffsetFromFloat(float seconds) { offset_ = QVTime(seconds); }
  float getSkipToFloat() const { return skip_.toFloat(); }
  void setSkipFromFloat(float seconds) { skip_ = QVTime(seconds); }
  float getEndToFloat() const { return end_.toFloat(); }
  void setEndFromFloat(float seconds) { end_ = QVTime(seconds); }
  // True when 0 < end < INF.
  bool hasEnd() const;

  int32_t getPlayMode() const { return playMode_; }
  // No range check.
  void setPlayMode(int32_t mode) { playMode_ = mode; }
  // "FIRST" to "STOP", "<unknown>" for any other value.
  NBXString getPlayModeToString() const;
  // One of the six names sets its mode; any other text keeps the mode and
  // is reported as a warning.
  void setPlayModeFromString(const NBXString& text);
  // 0 for FIRST and BACKWARD, 4 for DEMAND, 5 for STOP, else 3.
  int32_t getPlayModeCode() const;

  bool getEnableFinish() const { return enableFinish_; }
  void setEnableFinish(bool enable) { enableFinish_ = enable; }
  const NBXString& getName() const { return name_; }
  void setName(const NBXString& name) { name_ = name; }
  int32_t getWatchID() const { return watchID_; }
  void setWatchID(int32_t id) { watchID_ = id; }
  float getSpeed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  // offset=...,skip=...,end=...|INF,playMode=...,enableFinish=true|false,
  // name=...,speed=... (the watch id is not shown).
  void print(std::ostream& out) const;

  void write(NBXPersistentOutputStream& out) const;
  void read(NBXPersistentInputStream& in);

private:
  QVTime offset_;
  QVTime skip_;
  QVTime end_;
  int32_t playMode_;
  bool enableFinish_;
  NBXString name_;
  int32_t watchID_;
  float speed_;
};

#endif
