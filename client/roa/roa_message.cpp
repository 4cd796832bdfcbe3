/*
 * Encodes requests and replies into stream bytes, decodes them again, and renders both as one-line
 * text. A request is an object name, a kind and an object list; a reply is a kind and an object
 * list. Each read takes its fields in the order the matching write puts them, so a change to one
 * needs the same change in the other.
 */
#include "client/roa/roa_message.h"

#include "client/roa/log_safe_text.h"
#include "object/attribute/attribute_string.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include <string>

namespace {

void writeObjects(NBXPersistentOutputStream& out, const QVROAObjects& objects) {
  out.writeUInt32(static_cast<uint32_t>(objects.size()));
  // The cast yields null both for a null handle and for an object that is not persistent. Either
  // way the entry still takes its place, so the list keeps matching the count written before it.
  for (const NBXPtr<NBXObject>& object : objects)
    out.writeObject(dynamic_cast<const NBXPersistent*>(object.get()));
}

// The count is the peer's: it bounds the loop, nothing is reserved for it,
// and the stream fails when the objects run out first.
QVROAObjects readObjects(NBXPersistentInputStream& in) {
  QVROAObjects objects;
  for (uint32_t left = in.readUInt32(); left > 0; --left)
    objects.push_back(NBXPtr<NBXObject>(in.readObject()));
  return objects;
}

// The opening comes without its closing bracket, and each object puts a comma before itself. An
// empty list therefore gives "ROA-REPLY[VOID]", and a single null value "ROA-REPLY[VALUE,<NULL>]".
NBXString debugForm(const char* opening, const QVROAObjects& objects, bool fromServer) {
  std::string form = opening;
  for (const NBXPtr<NBXObject>& object : objects) {
    form += ",";
    if (!object) {
      form += "<NULL>";
      continue;
    }
    const NBXString text = fromServer ? qvLogSafeText(object->toString()) : object->toString();
    // The explicit length keeps a text with a zero byte inside from being cut there.
    form.append(text.c_str(), static_cast<size_t>(text.length()));
  }
  form += "]";
  return NBXString(form.data(), static_cast<int32_t>(form.size()));
}

}  // namespace

const char* QVROAKind::name(int32_t kind) {
  switch (kind) {
    case kNull: return "NULL";
    case kSetAttr: return "SET_ATTR";
    case kGetAttr: return "GET_ATTR";
    case kInvoke: return "INVOKE";
    case kWatchAttr: return "WATCH_ATTR";
    case kEnumProps: return "ENUM_PROPS";
    case kGetMultiAttr: return "GET_MULTI_ATTR";
    case kFeatures: return "FEATURES";
    case kNullAsync: return "NULL_ASYNC";
    case kSetAttrAsync: return "SET_ATTR_ASYNC";
    default: return "?";
  }
}

const char* QVROAReplyKind::name(int32_t kind) {
  switch (kind) {
    case kVoid: return "VOID";
    case kException: return "EXCEPTION";
    case kValue: return "VALUE";
    case kProps: return "PROPS";
    default: return "?";
  }
}

void QVROARequest::addText(const NBXString& text) {
  addArgument(NBXPtr<NBXObject>(new NBXAttributeString(text)));
}

NBXBuffer QVROARequest::write() const {
  NBXPersistentOutputStreamBuffer out;
  out.writeString(object_);
  out.writeInt32(kind_);
  writeObjects(out, arguments_);
  return out.getBuffer();
}

QVROARequest QVROARequest::read(const NBXBuffer& payload) {
  NBXPersistentInputStreamBuffer in(payload);
  QVROARequest request;
  request.object_ = in.readString();
  // The kind is kept as it arrives, known or not; QVROARequestHandler::serve refuses the ones it
  // has no case for.
  request.kind_ = in.readInt32();
  request.arguments_ = readObjects(in);
  return request;
}

NBXString QVROARequest::debugForm() const {
  const std::string opening = std::string("ROA-REQ[") + QVROAKind::name(kind_) + "," +
                              std::string(object_.c_str(), static_cast<size_t>(object_.length()));
  // The leading :: is needed: inside the class the member debugForm hides the helper of the same
  // name.
  return ::debugForm(opening.c_str(), arguments_, false);
}

NBXBuffer QVROAReply::write() const {
  NBXPersistentOutputStreamBuffer out;
  out.writeInt32(kind_);
  writeObjects(out, values_);
  return out.getBuffer();
}

QVROAReply QVROAReply::read(const NBXBuffer& payload) {
  NBXPersistentInputStreamBuffer in(payload);
  QVROAReply reply;
  reply.kind_ = in.readInt32();
  reply.values_ = readObjects(in);
  return reply;
}

NBXString QVROAReply::debugForm() const {
  const std::string opening = std::string("ROA-REPLY[") + QVROAReplyKind::name(kind_);
  return ::debugForm(opening.c_str(), values_, true);
}
