// A remote-object manager whose link is a script instead of a connection:
// each request is recorded (its bytes and what they decode to) and answered
// by the test's server function, or by raw reply bytes. The link can be
// made to fail, and abandoned connections are counted.
//
//   ScriptedRoaServer roa;
//   roa.server = [](const QVROARequest&) { return valueReply(new NBXAttributeInt32(3)); };
//   roa.remoteGetAttr("::A", "x");
//   EXPECT_EQ(roa.requests.size(), 1u);
#ifndef TESTS_CLIENT_ROA_SCRIPTED_ROA_SERVER_H
#define TESTS_CLIENT_ROA_SCRIPTED_ROA_SERVER_H

#include "client/connection/packet.h"
#include "client/roa/roa_manager.h"
#include "client/roa/roa_message.h"
#include "tests/support/bytes.h"

#include <functional>
#include <string>
#include <vector>

inline QVROAReply valueReply(std::initializer_list<NBXObject*> values) {
  QVROAReply reply(QVROAReplyKind::kValue);
  for (NBXObject* value : values) reply.addValue(NBXPtr<NBXObject>(value));
  return reply;
}

inline QVROAReply valueReply(NBXObject* value) { return valueReply({value}); }

class ScriptedRoaServer : public QVROAManager {
public:
  struct Sent {
    Bytes bytes;
    QVROARequest request;
    bool synchronous;
  };

  // Answers every synchronous request unless rawReply is set.
  std::function<QVROAReply(const QVROARequest&)> server = [](const QVROARequest&) {
    return QVROAReply(QVROAReplyKind::kVoid);
  };
  // When not empty, the next reply's bytes, used once.
  Bytes rawReply;
  // The link fails this many times: with a broken stream, or refusing the
  // request as the client does while another request waits.
  int failingSends = 0;
  bool refusing = false;
  std::vector<Sent> requests;
  int abandoned = 0;

  // The decoded requests' kinds, in order.
  std::vector<int32_t> kinds() const {
    std::vector<int32_t> kinds;
    for (const Sent& sent : requests) kinds.push_back(sent.request.getKind());
    return kinds;
  }

  // The texts of the arguments of request i.
  std::vector<std::string> argumentTexts(size_t i) const {
    std::vector<std::string> texts;
    for (const NBXPtr<NBXObject>& argument : requests.at(i).request.getArguments())
      texts.push_back(argument ? argument->toString().c_str() : "<NULL>");
    return texts;
  }

protected:
  void send(NBXBuffer& reply, const NBXBuffer& request, bool synchronous) override {
    if (failingSends > 0) {
      --failingSends;
      if (refusing) throw QVRequestRefusedException("Another request waits for its reply");
      throw QVCommunicationErrorException("Bad magic in packet header");
    }
    requests.push_back({bytesOf(request), QVROARequest::read(request), synchronous});
    if (!synchronous) return;
    if (!rawReply.empty()) {
      reply = bufferOf(rawReply);
      rawReply.clear();
      return;
    }
    reply = server(requests.back().request).write();
  }

  void abandonConnection(uint32_t) override { ++abandoned; }
};

#endif
