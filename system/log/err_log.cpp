#include "system/log/err_log.h"

#include "system/time/tick_count.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

// Plain pointers with constant initialisation: usable from any static
// initialiser or destructor, whatever the order of the files.
std::atomic<NBXErrLog*> g_current{nullptr};
std::atomic<NBXErrLog*> g_fallback{nullptr};

constexpr const char* kSuppressionNote =
    "Following report will be suppressed for some time due to frequent occurrence.";

// Guards making and releasing report streams. Made on first use and never
// destroyed: reports made during static destruction or module unload must
// still find it.
NBXCriticalSection& streamLock() {
  static NBXCriticalSection* const lock = new NBXCriticalSection();
  return *lock;
}

bool isWritten(const NBXErrLogEvent& event) {
  return event.getLevel() != NBX_ERRLOG_NONE && event.getLevel() != NBX_ERRLOG_DEBUG;
}

bool isFiltered(const NBXErrLogEvent& event) {
  return event.getLevel() != NBX_ERRLOG_DEBUG && event.getLevel() != NBX_ERRLOG_INFO;
}

}  // namespace

NBXErrLog::NBXErrLog(const char* name, bool openLogFile) : NBXErrLog(name, openLogFile, true) {}

NBXErrLog::NBXErrLog(const char* name, bool openLogFile, bool makeCurrent)
    : name_(name ? name : "") {
  if (makeCurrent) g_current = this;
  if (openLogFile) openFile(nullptr);
}

NBXErrLog::NBXErrLog(std::ostream* stream) {
  addBackend(new NBXErrLogBackendStream(stream));
  g_current = this;
}

NBXErrLog::~NBXErrLog() {
  for (NBXErrLogBackend* backend : backends_) delete backend;
  delete detachThreadStream();
  NBXErrLog* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

NBXErrLog* NBXErrLog::fallback() {
  static NBXErrLog* const module = [] {
    auto* made = new NBXErrLog(kFallbackName, true, false);
    g_fallback = made;
    return made;
  }();
  return module;
}

NBXErrLog* NBXErrLog::instance() {
  NBXErrLog* current = g_current;
  return current ? current : fallback();
}

void NBXErrLog::destroyInstance() { delete g_current.exchange(nullptr); }

void NBXErrLog::releaseThreadStream() {
  NBXErrLog* module = g_current;
  if (!module) module = g_fallback;
  if (!module) return;
  delete module->detachThreadStream();
}

// The caller deletes the stream once the stream lock is released: the lock
// guards the slot only, and a dying report takes the destroy-handler lock.
NBXErrLogStream* NBXErrLog::detachThreadStream() {
  NBXCriticalSectionLock lock(&streamLock());
  auto* stream = static_cast<NBXErrLogStream*>(threadStreams_.get());
  threadStreams_.set(nullptr);
  return stream;
}

void NBXErrLog::printf(const char* sourceFile, int line, const char* format, ...) {
  char text[kPrintfBufferSize];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length < 0) text[0] = '\0';
  text[sizeof text - 1] = '\0';
  NBXErrLogEvent event;
  event.setLocation(nullptr, sourceFile, line);
  event.setMessage(NBXString(text));
  instance()->report(event);
}

NBXErrLogStream& NBXErrLog::threadStream() {
  NBXCriticalSectionLock lock(&streamLock());
  auto* stream = static_cast<NBXErrLogStream*>(threadStreams_.get());
  if (!stream) {
    stream = new NBXErrLogStream();
    threadStreams_.set(stream);
  }
  return *stream;
}

NBXErrLog& NBXErrLog::setLocation(const char* area, const char* sourceFile, int line) {
  threadStream().begin(area, sourceFile, line);
  return *this;
}

std::ostream& NBXErrLog::startText(NBXErrLogLevel level) { return threadStream().startText(level); }

void NBXErrLog::report(const NBXErrLogEvent& event) {
  if (isWritten(event) && checkRepeat(event)) deliver(event);
}

void NBXErrLog::reportUnsuppressed(const NBXErrLogEvent& event) {
  if (isWritten(event)) deliver(event);
}

bool NBXErrLog::checkRepeat(const NBXErrLogEvent& event) {
  if (!isFiltered(event)) return true;
  NBXCriticalSectionLock lock(&repeatLock_);
  const uint64_t now = NBXTickCount::get();
  auto found = std::find_if(repeats_.begin(), repeats_.end(),
                            [&](const Event& entry) { return entry == event; });
  if (found == repeats_.end()) {
    if (repeats_.size() >= static_cast<size_t>(kMaxRepeats)) repeats_.pop_back();
    repeats_.insert(repeats_.begin(), Event(event, now));
    return true;
  }
  const int64_t elapsed = static_cast<int64_t>(now - found->lastSeen);
  found->lastSeen = now;
  std::rotate(repeats_.begin(), found, found + 1);
  Event& entry = repeats_.front();
  if (elapsed > kRepeatGapMicros) entry.count = 0;
  // Counting stops just past the threshold, so a report that keeps coming
  // can never overflow the count.
  if (entry.count <= kSuppressAt) ++entry.count;
  if (entry.count < kSuppressAt) return true;
  if (entry.count > kSuppressAt) return false;
  NBXErrLogEvent note(event);
  note.setMessage(NBXString(kSuppressionNote));
  deliver(note);
  return true;
}

void NBXErrLog::deliver(const NBXErrLogEvent& event) {
  try {
    deliveryLock_.lockChecked();
  } catch (const NBXException&) {
    return;  // nowhere left to tell
  }
  struct Unlock {
    NBXMutex& mutex;
    ~Unlock() { mutex.unlock(); }
  } unlock{deliveryLock_};
  for (NBXErrLogBackend* backend : backends_) {
    try {
      backend->write(event);
    } catch (const NBXException&) {
      // One failing output must not keep the report from the others.
    }
  }
}

void NBXErrLog::addBackend(NBXErrLogBackend* backend) {
  NBXMutexLock lock(&deliveryLock_);
  backends_.push_back(backend);
}

void NBXErrLog::removeBackend(NBXErrLogBackend* backend) {
  NBXMutexLock lock(&deliveryLock_);
  backends_.erase(std::remove(backends_.begin(), backends_.end(), backend), backends_.end());
}

template <class Backend>
Backend* NBXErrLog::takeFirstBackend() {
  NBXMutexLock lock(&deliveryLock_);
  for (auto entry = backends_.begin(); entry != backends_.end(); ++entry) {
    if (auto* found = dynamic_cast<Backend*>(*entry)) {
      backends_.erase(entry);
      return found;
    }
  }
  return nullptr;
}

// Finding and unlinking are one step, so that of two threads removing at
// once only one replays and deletes the output. The replay runs outside the
// delivery lock: the repeat lock comes before it.
void NBXErrLog::removeMemoryBackend() {
  NBXErrLogBackendMemory* memory = takeFirstBackend<NBXErrLogBackendMemory>();
  if (!memory) return;
  for (const NBXErrLogEvent& event : memory->getEvents()) report(event);
  delete memory;
}

int NBXErrLog::getBackendCount() const {
  NBXMutexLock lock(&deliveryLock_);
  return static_cast<int>(backends_.size());
}

NBXErrLogBackend* NBXErrLog::getBackend(int index) const {
  NBXMutexLock lock(&deliveryLock_);
  return index >= 0 && static_cast<size_t>(index) < backends_.size() ? backends_[index] : nullptr;
}

NBXString NBXErrLog::getName() const {
  NBXMutexLock lock(&deliveryLock_);
  return name_;
}

// Under the delivery lock as a whole (it may be taken again): two renames
// at once cannot cross, and the log goes on in the file of the last name.
void NBXErrLog::setName(const NBXString& name) {
  NBXMutexLock lock(&deliveryLock_);
  if (name == name_) return;
  name_ = name;
  if (NBXErrLogBackendFile* file = takeFirstBackend<NBXErrLogBackendFile>()) {
    delete file;
    openFile(nullptr);
  }
}

void NBXErrLogReport(const NBXErrLogEvent& event) { NBXErrLog::instance()->report(event); }
