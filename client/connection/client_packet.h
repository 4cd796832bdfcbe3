// QVClientPacket: the connection layer of the client. It runs the connect
// sequence, keeps the server's version and the gates derived from it, sends
// finished actions as packet 0, keeps the listener registries and the
// per-channel project table, and handles closes and disconnects.
//
// Connect sequence (onConnected, right after the TCP connection is made):
//   1. open; 2. version exchange (5 -> 6); 3. login when the version code is
//   2,295,007 or more (17 -> 18, then 19 -> 20 for a non-empty challenge);
//   4. the projects of every channel again, channel 0 first; 5. error-log
//   interest (11) when listeners are registered and the build is 1878 or
//   more; 6. zone interest (7) once per zone with listeners; 7. connect
//   listeners.
// A failed version exchange or login is reported (WARNING), closes the
// connection and raises to the caller of connect: the remaining steps and
// the connect listeners do not run.
//
// Gates by server build (0 while closed, which accepts everything):
// command-callback listeners need 2014, pick-result listeners 2286 (an
// older server's refusal is an ERROR report, the listener is not stored),
// error-log interest 1878, zone-state set and query 2016.
//
// Disconnect listeners run once per connection that ends other than by
// close(): whichever check notices the end first (the open test of a send,
// of a read or of a request, the socket's disconnect hook, a read or write
// that fails) ends the connection and calls them, the others do not. A
// connect that fails calls none: its exception tells. A listener may
// connect again; the call that met the loss still fails (or drops its
// packet), its clean-up leaves the new connection alone, and nothing more
// of that call goes out on the new connection (client_operation.h): the
// rest of a connect sequence neither, nor its connect listeners.
// Disconnect listeners never run inside one another: a loss met while they
// run (by a listener's connect, sends or waits) ends its connection as any
// loss does and is told once the running listeners are done, before the
// call that ran them returns, so the stack stays flat however often a
// server that a listener reconnects to goes away again.
//
// The password is used by the login only: never traced, never logged.
//
// Threads: all operations on the thread that drives the client; only the
// project table has a lock of its own. A listener must not destroy the
// client from inside its callback.
//
// Remote object access (QVROAManager, client/roa/roa_manager.h) travels as
// packet 9, a synchronous request waiting for packet 10; each connection
// starts with the server's features unknown and an empty prefetch cache.
//
// Members in other files: client_packet_listeners.cpp (the listener
// registrations and calls), client_packet_roa.cpp (the remote-object link).
#ifndef CLIENT_CONNECTION_CLIENT_PACKET_H
#define CLIENT_CONNECTION_CLIENT_PACKET_H

#include "base/buffer.h"
#include "client/connection/client.h"
#include "client/connection/client_listeners.h"
#include "client/connection/listener_registry.h"
#include "client/roa/roa_manager.h"
#include "system/sync/critical_section.h"

#include <map>

class QVClientPacket : public QVClient, public QVROAManager {
public:
  // Version codes and builds at which features begin.
  static constexpr int32_t kLoginCode = 2295007;
  static constexpr int32_t kErrLogInterestBuild = 1878;
  static constexpr int32_t kCallbackBuild = 2014;
  static constexpr int32_t kZoneStateBuild = 2016;
  static constexpr int32_t kPickResultBuild = 2286;
  static constexpr uint32_t kVersionReplySize = 20;

  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  void setSilentErrors(bool silent) override;
  bool getSilentErrors() const { return silentErrors_; }
  void setPassword(const NBXString& password) override { password_ = password; }
  void connect() override;
  // Closes the socket, forgets the version and every open begin/end level;
  // calls no listener.
  void close() override;
  // The connection layer's open flag.
  bool isOpen() override { return open_; }
  void setProject(const NBXWString& project) override;
  void storeProject(int32_t channel, const NBXWString& project) override;
  NBXWString getProject() override;
  void setZoneStateRequest(const QVZonesState& states) override;
  void getZoneState(QVZonesState& states) override;

  void addZoneNotifyListener(const NBXString& zone, QVZoneStateListener* listener) override;
  void removeZoneNotifyListener(const NBXString& zone, QVZoneStateListener* listener) override;
  void addErrLogListener(QVErrLogListener* listener) override;
  void removeErrLogListener(QVErrLogListener* listener) override;
  void addDisconnectListener(QVDisconnectListener* listener) override;
  void removeDisconnectListener(QVDisconnectListener* listener) override;
  void addConnectListener(QVConnectListener* listener) override;
  void removeConnectListener(QVConnectListener* listener) override;
  void addCommandCallbackListener(QVCallbackCommandListener* listener) override;
  void removeCommandCallbackListener(QVCallbackCommandListener* listener) override;
  void addPickResultListener(QVPickResultListener* listener) override;
  void removePickResultListener(QVPickResultListener* listener) override;
  void addServerMessageListener(QVServerMessageListener* listener) override;
  void removeServerMessageListener(QVServerMessageListener* listener) override;

  void fireZoneNotify(const QVZonesState& states) override;
  void fireErrLog(NBXErrLogEvent& event) override;
  void fireCommandCallback(int32_t id) override;
  void firePickResult(const NBXWString& result) override;
  void fireServerMessage(const NBXWString& message) override;
  void fireConnect();
  void fireDisconnect();

  // Packet 0, written at the version code; dropped while not open, and not
  // sent for an empty action.
  void sendAction(QVAction& action) override;

  // The framing below (client/connection/client_stream.h).
  virtual void openStream() = 0;
  virtual void closeStream() = 0;
  // Dropped while not open.
  virtual void sendPacket(uint32_t type, const NBXBuffer& payload) = 0;
  // Sends the request and waits for the first packet of the reply type;
  // raises when not open.
  virtual void exchange(uint32_t requestType, const NBXBuffer& request, uint32_t replyType,
                        NBXBuffer& reply) = 0;

  // The connect sequence.
  virtual void onConnected();
  // The server is gone: state reset, disconnect listeners (once).
  virtual void onDisconnected();
  virtual void dispatchAsyncPacket(uint32_t type, const NBXBuffer& payload);

  // The login step of the connect sequence.
  void authenticate();
  NBXBuffer answerChallenge(const NBXBuffer& challenge) const;

  // Inside an operation of its own: a loss and a reconnect after the
  // features question leave the set nothing to send on the new connection.
  void remoteSetAttrAsync(const NBXString& object, const NBXString& attribute,
                          NBXPtr<NBXAttribute> value) override;

protected:
  // Whether the connection holds for the running operation: false once the
  // operation's connection was replaced. One found gone here (the peer closed it
  // unnoticed) is ended at once and its end told: see endConnection.
  bool connectionHolds();
  // When the connection numbered so is still the current one: close(), then
  // the disconnect listeners unless its end was told already. A listener's
  // failure ends nothing more.
  void endConnection(uint32_t connection);
  // The disconnect listeners for one more loss: now, or when the listeners
  // that run already are done.
  void tellLoss();

  // The remote-object link: packet 9, and for a synchronous request the
  // wait for packet 10; traced with the debug flag.
  void send(NBXBuffer& reply, const NBXBuffer& request, bool synchronous) override;
  uint32_t linkNumber() const override { return connectionNumber(); }
  // endConnection.
  void abandonConnection(uint32_t link) override;

private:
  void requestServerVersion();
  void resendProjects();
  void reapplyErrLogListeners();
  void reapplyZoneNotifyListeners();
  void resetConnectionState();
  void sendZonePacket(uint32_t type, const NBXString& zone);
  template <class Listener, class Line, class Call>
  void callEach(QVListenerRegistry<Listener>& registry, Line&& line, Call&& call,
                const char* prefix, bool reportUnknown = false);
  // A stream payload written at the version code.
  template <class Write>
  NBXBuffer streamPayload(Write&& write);

  QVListenerRegistry<QVZoneStateListener> zoneListeners_;
  QVListenerRegistry<QVErrLogListener> errLogListeners_;
  QVListenerRegistry<QVDisconnectListener> disconnectListeners_;
  QVListenerRegistry<QVConnectListener> connectListeners_;
  QVListenerRegistry<QVCallbackCommandListener> callbackListeners_;
  QVListenerRegistry<QVPickResultListener> pickResultListeners_;
  QVListenerRegistry<QVServerMessageListener> messageListeners_;

  bool silentErrors_ = false;
  bool open_ = false;
  // Set once the version exchange and login succeeded, cleared when the
  // connection's end is told or it is closed.
  bool endUntold_ = false;
  // Losses met while the disconnect listeners ran, told when they are done.
  uint32_t untoldLosses_ = 0;
  bool tellingLosses_ = false;
  NBXString password_;
  NBXCriticalSection projectLock_;
  std::map<int32_t, NBXWString> projects_;
};

#endif
