// The request and reply of remote object access, as they travel in the
// payloads of packets 9 and 10, and their debug forms.
//
// A request addresses one server object by name (empty for requests that
// address none) with a kind and a list of argument objects; a reply carries
// a kind and a list of values. Attribute and method names travel as
// NBXAttributeString arguments. Kinds below 256 are answered; from 256 up
// they are not.
//
//   QVROARequest request("::Preview", QVROAKind::kGetAttr);
//   request.addText("width");
//   NBXBuffer payload = request.write();
//   // request:  string object name, int32 kind, uint32 count, count objects
//   // reply:    int32 kind, uint32 count, count objects
//
// Both are written and read at the stream's default version (2), whatever
// the server's. A read takes the payload as hostile: a value count is only
// counted down, never reserved, a payload that ends before the count is
// reached fails (NBXPersistentReadException), and objects are only created
// of persistent classes, refused by the class name before construction.
// Values and arguments may be null; a non-persistent argument is written as
// null.
//
// Debug forms: "ROA-REQ[GET_ATTR,::Preview,width]" and "ROA-REPLY[VALUE,640]",
// each argument or value by its text form or "<NULL>"; a kind without a name
// shows "?". Reply texts are the server's and are made log-safe.
//
// Threads: values; one thread uses one.
#ifndef CLIENT_ROA_ROA_MESSAGE_H
#define CLIENT_ROA_ROA_MESSAGE_H

#include "base/buffer.h"
#include "base/ptr.h"
#include "base/string.h"
#include "object/root/object.h"

#include <cstdint>
#include <vector>

struct QVROAKind {
  enum : int32_t {
    kNull = 0,
    kSetAttr = 1,
    kGetAttr = 2,
    kInvoke = 3,
    kWatchAttr = 4,
    kEnumProps = 5,
    kGetMultiAttr = 6,
    kFeatures = 7,
    kNullAsync = 256,
    kSetAttrAsync = 257,
  };
  // "SET_ATTR" and the like; "?" for a kind without a name.
  static const char* name(int32_t kind);
  static bool isSynchronous(int32_t kind) { return kind < 256; }
};

struct QVROAReplyKind {
  enum : int32_t { kVoid = 0, kException = 1, kValue = 2, kProps = 3 };
  static const char* name(int32_t kind);
};

using QVROAObjects = std::vector<NBXPtr<NBXObject>>;

class QVROARequest {
public:
  QVROARequest() = default;
  QVROARequest(const NBXString& object, int32_t kind) : object_(object), kind_(kind) {}

  const NBXString& getObject() const { return object_; }
  int32_t getKind() const { return kind_; }
  const QVROAObjects& getArguments() const { return arguments_; }
  void addArgument(const NBXPtr<NBXObject>& argument) { arguments_.push_back(argument); }
  // A new NBXAttributeString of the text.
  void addText(const NBXString& text);

  NBXBuffer write() const;
  static QVROARequest read(const NBXBuffer& payload);
  NBXString debugForm() const;

private:
  NBXString object_;
  int32_t kind_ = QVROAKind::kNull;
  QVROAObjects arguments_;
};

class QVROAReply {
public:
  QVROAReply() = default;
  explicit QVROAReply(int32_t kind) : kind_(kind) {}

  int32_t getKind() const { return kind_; }
  const QVROAObjects& getValues() const { return values_; }
  void addValue(const NBXPtr<NBXObject>& value) { values_.push_back(value); }

  NBXBuffer write() const;
  static QVROAReply read(const NBXBuffer& payload);
  NBXString debugForm() const;

private:
  int32_t kind_ = QVROAReplyKind::kVoid;
  QVROAObjects values_;
};

#endif
