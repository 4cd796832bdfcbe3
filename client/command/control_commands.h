// The control commands: ask the server to report back when it reaches a
// point of an action (callback), pass a text message, wait, and schedule
// preview captures. Each follows the command pattern of
// client/command/command.h; its wire class name is its class name.
//
// Bodies after the object-body marker:
//   QVCallbackCommand   callback id (int32); the server sends it back in a
//                       callback packet
//   QVMessageCommand    message text as a wide string item (type 14, the
//                       only command that writes one)
//   QVWaitCommand       wait value (int32)
//   QVPreviewCommand    preview id, mode and two further values, each int32;
//                       modes: 0 a still capture, 1 the begin and 2 the end
//                       of a scheduled sequence; the further values are 0
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_CONTROL_COMMANDS_H
#define CLIENT_COMMAND_CONTROL_COMMANDS_H

#include "base/wstring.h"
#include "client/command/command_fields.h"

class QVCallbackCommand : public QVCommandOf<QVCallbackCommand> {
public:
  static constexpr char kWireName[] = "QVCallbackCommand";

  QVCallbackCommand() = default;
  explicit QVCallbackCommand(int callbackId) : callbackId_(callbackId) {}

  int getCallbackId() const { return callbackId_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.int32(self.callbackId_);
  }
  // "Callback <id>".
  NBXString toString() const override;

private:
  int callbackId_ = 0;
};

class QVMessageCommand : public QVCommandOf<QVMessageCommand> {
public:
  static constexpr char kWireName[] = "QVMessageCommand";

  QVMessageCommand() = default;
  explicit QVMessageCommand(const NBXWString& text) : text_(text) {}

  const NBXWString& getText() const { return text_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.wstring(self.text_);
  }
  // "Message <text>".
  NBXString toString() const override;

private:
  NBXWString text_;
};

class QVWaitCommand : public QVCommandOf<QVWaitCommand> {
public:
  static constexpr char kWireName[] = "QVWaitCommand";

  QVWaitCommand() = default;
  explicit QVWaitCommand(int value) : value_(value) {}

  int getValue() const { return value_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.int32(self.value_);
  }
  // "Wait <value>".
  NBXString toString() const override;

private:
  int value_ = 0;
};

class QVPreviewCommand : public QVCommandOf<QVPreviewCommand> {
public:
  static constexpr char kWireName[] = "QVPreviewCommand";
  enum Mode { kStill = 0, kSequenceBegin = 1, kSequenceEnd = 2 };

  QVPreviewCommand() = default;
  explicit QVPreviewCommand(int previewId, int mode = kStill) : previewId_(previewId), mode_(mode) {}

  int getPreviewId() const { return previewId_; }
  int getMode() const { return mode_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.int32(self.previewId_);
    f.int32(self.mode_);
    f.int32(self.first_);
    f.int32(self.second_);
  }
  // "Preview <id> type <mode>".
  NBXString toString() const override;

private:
  int previewId_ = 0;
  int mode_ = kStill;
  // Meant for the server; 0 in every command the system builds.
  int first_ = 0;
  int second_ = 0;
};

#endif
