// A client whose transport is memory: what it writes goes to a ServerScript
// at once, and it reads what the script queued. When it must read more than
// is queued, the server has closed the connection (a real socket would
// wait): the disconnect hook runs, then the read fails, as a socket does.
// peerClosed makes the open test false and every read fail, as the
// server's close does once it arrived; openTestsBeforeClose lets that many
// open tests still pass first (the close is on its way). failWrites and
// failReads fail the transport as a reset socket does (closed, no hook);
// writesMeetTheClose has a write run the disconnect hook first, as a socket
// whose send finds the peer gone. actions records each action that reached
// the transport, with the connection it went out on.
//
//   ServerScript server;
//   MemoryClient client(server);
//   client.connect();
//   server.sendPacket(QVPacketType::SERVER_MESSAGE, textPayload("hi"));
//   client.readAndDispatch();          // what the readable notification does
#ifndef TESTS_CLIENT_CONNECTION_MEMORY_CLIENT_H
#define TESTS_CLIENT_CONNECTION_MEMORY_CLIENT_H

#include "client/command/command.h"
#include "client/connection/client_stream.h"
#include "tests/client/connection/server_script.h"

#include <algorithm>
#include <string>
#include <vector>

class MemoryClient : public QVClientStream {
public:
  explicit MemoryClient(ServerScript& server) : server_(server) {}

  void setServerAddress(const NBXString& address) override { address_ = address; }
  NBXString getServerAddress() override { return address_; }
  bool isOpen() override {
    if (openTestsBeforeClose == 0) peerClosed = true;
    if (openTestsBeforeClose >= 0) --openTestsBeforeClose;
    return connected_ && !peerClosed;
  }

  void openConnection() override {
    connected_ = true;
    peerClosed = false;
    openTestsBeforeClose = -1;
    buffered_.clear();
    onStreamOpened();
  }
  void closeConnection() override {
    connected_ = false;
    peerClosed = false;
    openTestsBeforeClose = -1;
  }

  void readBytes(NBXBuffer& buffer, uint32_t n) override {
    Bytes chunk;
    while (buffered_.size() < n && server_.nextChunk(chunk)) {
      if (chunk.empty()) break;
      buffered_.insert(buffered_.end(), chunk.begin(), chunk.end());
    }
    if (failReads) {
      connected_ = false;
      throw QVCommunicationErrorException("read failed");
    }
    if (buffered_.size() < n || peerClosed) {
      connected_ = false;
      onServerDisconnected();
      throw QVCommunicationErrorException("the server closed the connection");
    }
    buffer.assign(buffered_.data(), static_cast<int32_t>(n));
    buffered_.erase(buffered_.begin(), buffered_.begin() + n);
  }

  void writeBytes(const NBXBuffer& buffer) override {
    if (failWrites || writesMeetTheClose) {
      connected_ = false;  // as a socket whose write failed closes itself
      if (writesMeetTheClose) onServerDisconnected();
      throw QVCommunicationErrorException("write failed");
    }
    Bytes frame = bytesOf(buffer);
    ++writes;
    uint32_t type = QVBigEndianWord(frame.data() + 4);
    if (type == 0 && sending_) recordAction(*sending_);
    server_.receive({type, Bytes(frame.begin() + kQVPacketHeaderSize, frame.end())});
  }

  struct SentAction {
    uint32_t connection;
    int channel;
    std::vector<std::string> commands;
  };
  void sendAction(QVAction& action) override {
    QVAction* outer = sending_;
    sending_ = &action;
    try {
      QVClientStream::sendAction(action);
    } catch (...) {
      sending_ = outer;
      throw;
    }
    sending_ = outer;
  }

  bool failWrites = false;
  bool failReads = false;
  bool writesMeetTheClose = false;
  std::vector<SentAction> actions;
  bool peerClosed = false;
  int openTestsBeforeClose = -1;
  int writes = 0;

private:
  void recordAction(const QVAction& action) {
    SentAction sent{connectionNumber(), action.getChannel(), {}};
    for (int i = 0; i < action.getCommandCount(); ++i) sent.commands.push_back(action.getCommand(i)->toString().c_str());
    actions.push_back(sent);
  }

  ServerScript& server_;
  NBXString address_;
  bool connected_ = false;
  Bytes buffered_;
  // The action whose packet a write carries.
  QVAction* sending_ = nullptr;
};

#endif
