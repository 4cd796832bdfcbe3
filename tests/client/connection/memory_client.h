// A client whose transport is memory: what it writes goes to a ServerScript
// at once, and it reads what the script queued. When it must read more than
// is queued, the server has closed the connection (a real socket would
// wait): the disconnect hook runs, then the read fails, as a socket does.
// peerClosed makes the open test false and every read fail, as the
// server's close does once it arrived; openTestsBeforeClose lets that many
// open tests still pass first (the close is on its way).
//
//   ServerScript server;
//   MemoryClient client(server);
//   client.connect();
//   server.sendPacket(QVPacketType::SERVER_MESSAGE, textPayload("hi"));
//   client.readAndDispatch();          // what the readable notification does
#ifndef TESTS_CLIENT_CONNECTION_MEMORY_CLIENT_H
#define TESTS_CLIENT_CONNECTION_MEMORY_CLIENT_H

#include "client/connection/client_stream.h"
#include "tests/client/connection/server_script.h"

#include <algorithm>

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
    if (buffered_.size() < n || peerClosed) {
      connected_ = false;
      onServerDisconnected();
      throw QVCommunicationErrorException("the server closed the connection");
    }
    buffer.assign(buffered_.data(), static_cast<int32_t>(n));
    buffered_.erase(buffered_.begin(), buffered_.begin() + n);
  }

  void writeBytes(const NBXBuffer& buffer) override {
    if (failWrites) throw QVCommunicationErrorException("write failed");
    Bytes frame = bytesOf(buffer);
    ++writes;
    uint32_t type = QVBigEndianWord(frame.data() + 4);
    server_.receive({type, Bytes(frame.begin() + kQVPacketHeaderSize, frame.end())});
  }

  bool failWrites = false;
  bool peerClosed = false;
  int openTestsBeforeClose = -1;
  int writes = 0;

private:
  ServerScript& server_;
  NBXString address_;
  bool connected_ = false;
  Bytes buffered_;
};

#endif
