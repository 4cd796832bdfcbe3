// NBXErrLogEvent: one report of the error log - its level, the reporting
// area, the local time it was made, an optional source location and the
// message text - and NBXErrLogLevel, the levels of reports.
//
//   NBXErrLogEvent event;                       // ERROR, now, empty texts
//   event.setLocation("libNBX", nullptr, 0);
//   event.setMessage(NBXString("connect failed"));
//
// It is a reflected object ("NBXErrLogEvent": six getters returning new
// attributes) but not a persistent one: the server sends its reports as the
// six fields written directly, with neither object-body marker nor class
// name, so write and read are plain operations, never an object reference.
//
// Copies share their text buffers (copy on write); deepCopy gives texts of
// their own. As with every NBXObject, a copy starts without destroy handlers
// and without a mutex. An event is used by one thread at a time.
//
// Members in other files: err_log_event_class.cpp (the class descriptor and
// its getters).
#ifndef SYSTEM_LOG_ERR_LOG_EVENT_H
#define SYSTEM_LOG_ERR_LOG_EVENT_H

#include "base/string.h"
#include "object/root/object.h"
#include "system/time/timestamp.h"

#include <cstdint>

class NBXClassEx;
class NBXPersistentInputStream;
class NBXPersistentOutputStream;

enum NBXErrLogLevel : uint32_t {
  NBX_ERRLOG_NONE = 0,
  NBX_ERRLOG_DEBUG = 1,
  NBX_ERRLOG_INFO = 2,
  NBX_ERRLOG_WARNING = 3,
  NBX_ERRLOG_ERROR = 4,
};

class NBXErrLogEvent : public NBXObject {
public:
  // Level ERROR, no area, no source location, empty message, the current time.
  NBXErrLogEvent();

  // The "NBXErrLogEvent" descriptor.
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  NBXErrLogLevel getLevel() const { return level_; }
  // "NONE", "DEBUG", "INFO", "WARNING", "ERROR", or "?" for any other value.
  const char* getTypeString() const;
  const NBXString& getArea() const { return area_; }
  const NBXTimestamp& getTimestamp() const { return timestamp_; }
  NBXString getTimeString() const;
  const NBXString& getSourceFileName() const { return sourceFile_; }
  int32_t getSourceLineNumber() const { return line_; }
  const NBXString& getMessage() const { return message_; }

  void setLevel(NBXErrLogLevel level) { level_ = level; }
  // Null texts give empty ones.
  void setLocation(const char* area, const char* sourceFile, int32_t line);
  void setTimestamp(const NBXTimestamp& timestamp) { timestamp_ = timestamp; }
  void setMessage(const NBXString& message) { message_ = message; }
  NBXString& message() { return message_; }

  // Same level, area, source file, line and message (case-sensitive); the
  // time is not compared.
  bool operator==(const NBXErrLogEvent& other) const;

  NBXErrLogEvent deepCopy() const;

  // Level (int32), area (string), the timestamp's seven int32 items, source
  // file (string), line (int32), message (string).
  void write(NBXPersistentOutputStream& out) const;
  // The same items; the level is stored last, once the message is read. A
  // malformed payload fails with the stream's NBXPersistentReadException2
  // and leaves the fields read before it stored. Values are not checked: an
  // unknown level shows as "?", an impossible time as its numbers.
  void read(NBXPersistentInputStream& in);

private:
  static NBXClassEx* defineClass();

  NBXErrLogLevel level_;
  NBXString area_;
  NBXTimestamp timestamp_;
  NBXString sourceFile_;
  int32_t line_;
  NBXString message_;
};

#endif
