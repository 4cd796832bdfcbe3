// QVClientStream: the framing layer of the client. It writes each packet as
// one write of header and payload under a send lock, reads packets (two
// exact reads: the 12-byte header, then the declared payload), waits for a
// reply while dispatching every other packet as unsolicited, and services
// the socket's readable notifications. The byte transport below it (open,
// close, read exactly n bytes, write a buffer) is QVClientTcp's.
//
//   NBXBuffer reply;
//   client.exchange(QVPacketNumber(QVPacketType::ZONE_STATE_GET), request,
//                   QVPacketNumber(QVPacketType::ZONE_STATE), reply);
//
// A reply is the first packet of the reply type after the request; there is
// no time limit. Packets that come first are dispatched on the waiting
// thread in arrival order; one that does not decode is reported and
// dropped, and a listener's failure there is reported too: neither fails
// the waiting request. One request waits at a time on a connection: a
// request made while another waits (from a listener called during the
// wait) fails at once, and a readable notification during a wait leaves the
// bytes to the waiting read. A request refused so, or for want of a
// connection, raises QVRequestRefusedException: the stream is untouched.
// A wait whose connection closes (seen by the open test or by the read)
// fails with "Client is not connected"; a wait ends with its connection, so
// a disconnect listener may connect again from inside it.
//
// A failed write or read of the transport ends the connection (its
// disconnect listeners are told) and is raised, a write with silent errors
// reported ("QV2Client: IO error, ...") instead. A failed unsolicited read
// is reported ("QVClientStream: server read failed, ...") and the
// connection ended. Every open test of a send or read ends a connection
// found closed; an ended connection's disconnect listeners are called once.
// A notification's read and dispatch is an operation of its own on the
// current connection (client_operation.h).
//
// Threads: writes are serialised by the send lock (then the socket's own
// lock); reads take no lock and run on the thread that services the socket,
// which is the thread that drives the client.
#ifndef CLIENT_CONNECTION_CLIENT_STREAM_H
#define CLIENT_CONNECTION_CLIENT_STREAM_H

#include "client/connection/client_packet.h"
#include "system/sync/critical_section.h"

#include <atomic>

class QVClientStream : public QVClientPacket {
public:
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  void openStream() override { openConnection(); }
  void closeStream() override { closeConnection(); }
  void sendPacket(uint32_t type, const NBXBuffer& payload) override;
  void exchange(uint32_t requestType, const NBXBuffer& request, uint32_t replyType,
                NBXBuffer& reply) override;

  // The transport: connect (then onStreamOpened), close, read exactly n
  // bytes (blocking), write the whole buffer.
  virtual void openConnection() = 0;
  virtual void closeConnection() = 0;
  virtual void readBytes(NBXBuffer& buffer, uint32_t n) = 0;
  virtual void writeBytes(const NBXBuffer& buffer) = 0;

  // One packet read and dispatched: the socket's readable notification.
  virtual void readAndDispatch();
  virtual void onStreamOpened() { onConnected(); }
  virtual void onServerDisconnected();

  // Raises QVCommunicationErrorException for a closed connection, a bad
  // header or a length over the limit; the type is stored before the length
  // is checked.
  void readPacket(uint32_t& type, NBXBuffer& payload);
  // Reads until a packet of the wanted type, dispatching the others. A
  // connection found closed fails as readPacket does.
  void readUntil(uint32_t wantedType, NBXBuffer& reply);

private:
  // readUntil on the numbered connection only.
  void readReply(uint32_t connection, uint32_t wantedType, NBXBuffer& reply);
  [[noreturn]] void failNotConnected();
  // readBytes; a failure ends the connection.
  void readExactly(NBXBuffer& buffer, uint32_t n);
  // Never outside the send lock.
  void writePacket(uint32_t type, const NBXBuffer& payload);
  void dispatchDuringWait(uint32_t type, const NBXBuffer& payload);

  NBXCriticalSection sendLock_;
  // The connection a reply wait runs on; 0 for none.
  std::atomic<uint32_t> waitingOn_{0};
};

#endif
