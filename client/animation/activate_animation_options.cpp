/*
 * Holds the defaults, the play mode conversions and the text dump of the start options. The mode
 * stays a plain number that may lie outside the known range, so each conversion has its own answer
 * for unknown values.
 */
#include "client/animation/activate_animation_options.h"

#include "system/log/report.h"

#include <iterator>
#include <ostream>

namespace {

// Indexed by the play mode value, so the order must match QVPlayMode.
const char* const kPlayModeNames[] = {"FIRST", "FORWARD", "BACKWARD", "LAST", "DEMAND", "STOP"};

}  // namespace

void QVActivateAnimationOptions::setDefaults() {
  offset_ = QVTime();
  skip_ = QVTime();
  end_ = QVTime::INF();
  playMode_ = QVPlayMode::kForward;
  enableFinish_ = true;
  watchID_ = 0;
  speed_ = 1.0f;
}

// The default end, INF, and an end of 0 both give false; 2.5 gives true.
bool QVActivateAnimationOptions::hasEnd() const { return QVTime() < end_ && end_ < QVTime::INF(); }

NBXString QVActivateAnimationOptions::getPlayModeToString() const {
  if (playMode_ < 0 || playMode_ >= static_cast<int32_t>(std::size(kPlayModeNames)))
    return "<unknown>";
  return kPlayModeNames[playMode_];
}

// The match is exact, including case: "LAST" gives 3, while "last" only warns.
void QVActivateAnimationOptions::setPlayModeFromString(const NBXString& text) {
  for (int32_t mode = 0; mode < static_cast<int32_t>(std::size(kPlayModeNames)); ++mode) {
    if (text == kPlayModeNames[mode]) {
      playMode_ = mode;
      return;
    }
  }
  NBXReportWarning() << "Unknown playMode type " << text.c_str() << std::endl;
}

int32_t QVActivateAnimationOptions::getPlayModeCode() const {
  switch (playMode_) {
    case QVPlayMode::kFirst:
    case QVPlayMode::kBackward:
      return 0;
    case QVPlayMode::kDemand:
      return 4;
    case QVPlayMode::kStop:
      return 5;
    // Reached by FORWARD and LAST, and by values outside 0 to 5.
    default:
      return 3;
  }
}

void QVActivateAnimationOptions::print(std::ostream& out) const {
  out << "offset=";
  offset_.print(out);
  out << ",skip=";
  skip_.print(out);
  out << ",end=";
  if (end_ == QVTime::INF())
    out << "INF";
  else
    end_.print(out);
  out << ",playMode=" << getPlayModeToString().c_str()
      << ",enableFinish=" << (enableFinish_ ? "true" : "false") << ",name=" << name_.c_str()
      << ",speed=" << speed_;
}
