// QVClientOperation: one call of the client's caller (a script's method, a
// listener's turn, a socket notification, the connect sequence) and the
// connection it runs on.
//
// A send that meets a lost connection tells the disconnect listeners, and a
// listener may connect again, so whatever a call does after a send could
// land on a connection it did not begin on. The client holds one rule for
// that: an operation runs on the connection that was current when it began,
// or on the one it connected itself. Once that connection has ended, what
// the operation still sends is dropped, its requests are refused ("Not
// connected") and QVClient::operationHolds answers false, so that the steps
// that would follow a send stop. A connection that ended with nobody
// connecting again is still the current one: its sends drop as they did.
//
//   QVClientOperation call(client);       // joins a running operation
//   title.nodeAddress(client, "text");    // the creation meets the loss; a
//                                         // listener connects again
//   client.setAttribute(...);             // dropped: not the new connection
//
// An operation begun inside another joins it: a title that the manager's
// call destroys is part of that call. A listener's turn (kOwnTurn) begins
// an operation of its own on the current connection, whatever runs around
// it, and gives the thread back its channel at its end, so that a listener
// changes neither the connection nor the channel of the call it
// interrupted. Outside every operation nothing is checked.
//
// Threads: the thread that drives the client.
#ifndef CLIENT_CONNECTION_CLIENT_OPERATION_H
#define CLIENT_CONNECTION_CLIENT_OPERATION_H

#include <cstdint>
#include <optional>

class QVClient;

class QVClientOperation {
public:
  enum Start { kJoin, kOwnTurn };

  explicit QVClientOperation(QVClient& client, Start start = kJoin);
  ~QVClientOperation();
  QVClientOperation(const QVClientOperation&) = delete;
  QVClientOperation& operator=(const QVClientOperation&) = delete;

private:
  QVClient& client_;
  // Whether this began the operation (else it joined the running one).
  bool began_ = false;
  uint32_t connection_ = 0;
  uint32_t* outer_ = nullptr;
  // A turn's: the thread's channel choice to give back.
  std::optional<int32_t> keptChannel_;
};

#endif
