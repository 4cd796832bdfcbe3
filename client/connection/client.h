// QVClient: the abstract client of one graphics-server connection, the
// table of operations through which every caller (the COM facade, the
// reflected client, the title manager) drives it. It is also the command
// sink of its builder part: commands added to it leave as actions.
//
//   QVClientTcp client;                  // the concrete client
//   client.setServerAddress("render1:6260/2");
//   client.addServerMessageListener(&ticker);
//   client.connect();                    // raises when it cannot connect
//   client.deleteNode("Root/T/old");     // sent at once as an action
//
// The layers, each in its own file: QVClient (this: state shared by all
// layers - head number, trace, server version, slaves - and the decoding of
// unsolicited packets), QVClientPacket (connect sequence, listeners,
// projects), QVClientStream (framing, reply waits), QVClientTcp (socket).
//
// Server version: four numbers from the version exchange, zero while
// closed. The build word's bit 30 marks a debug build; its low 30 bits are
// the build. The version code versions every payload stream and gates
// features: build * 1000 + (sub + 100 for a release sub number up to 100,
// else sub - 100 for a beta), 100 before any exchange.
//
// Connections are numbered, a new number at each connect; every caller's
// call runs as an operation on one of them (client_operation.h), and what
// it sends after its connection ended goes nowhere.
//
// Threads: a client is driven by one thread at a time; see each layer.
#ifndef CLIENT_CONNECTION_CLIENT_H
#define CLIENT_CONNECTION_CLIENT_H

#include "base/string.h"
#include "base/wstring.h"
// The builder part destroys its open levels inline, so QVAction is complete here.
#include "client/action/action.h"
#include "client/builder/command_list_begin_end_builder.h"
#include "client/connection/client_trace.h"
#include "client/roa/roa_manager_interface.h"
#include "object/root/object.h"

#include <cstdint>
#include <vector>

class NBXBuffer;
class NBXErrLogEvent;
class QVCallbackCommandListener;
class QVConnectListener;
class QVDisconnectListener;
class QVErrLogListener;
class QVPickResultListener;
class QVServerMessageListener;
class QVZoneStateListener;
class QVZonesState;

class QVClient : public NBXObject,
                 public QVCommandListBeginEndBuilder,
                 public virtual QVROAManagerInterface {
public:
  // Reads QV2DEBUG.
  QVClient();
  // Empties the slave list without touching the slaves.
  ~QVClient() override;

  // The "QVClient" descriptor.
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  virtual void setServerAddress(const NBXString& address) = 0;
  virtual NBXString getServerAddress() = 0;
  virtual void setSilentErrors(bool silent);
  virtual void setPassword(const NBXString& password) = 0;
  virtual void connect() = 0;
  virtual void close() = 0;
  virtual bool isOpen() = 0;
  virtual void setProject(const NBXWString& project) = 0;
  // The project of a channel, kept for the next connect without a send.
  virtual void storeProject(int32_t channel, const NBXWString& project) = 0;
  virtual NBXWString getProject() = 0;
  virtual void setZoneStateRequest(const QVZonesState& states) = 0;
  virtual void getZoneState(QVZonesState& states) = 0;

  virtual void addZoneNotifyListener(const NBXString& zone, QVZoneStateListener* listener) = 0;
  virtual void removeZoneNotifyListener(const NBXString& zone, QVZoneStateListener* listener) = 0;
  virtual void addErrLogListener(QVErrLogListener* listener) = 0;
  virtual void removeErrLogListener(QVErrLogListener* listener) = 0;
  virtual void addDisconnectListener(QVDisconnectListener* listener) = 0;
  virtual void removeDisconnectListener(QVDisconnectListener* listener) = 0;
  virtual void addConnectListener(QVConnectListener* listener) = 0;
  virtual void removeConnectListener(QVConnectListener* listener) = 0;
  virtual void addCommandCallbackListener(QVCallbackCommandListener* listener) = 0;
  virtual void removeCommandCallbackListener(QVCallbackCommandListener* listener) = 0;
  virtual void addPickResultListener(QVPickResultListener* listener) = 0;
  virtual void removePickResultListener(QVPickResultListener* listener) = 0;
  virtual void addServerMessageListener(QVServerMessageListener* listener) = 0;
  virtual void removeServerMessageListener(QVServerMessageListener* listener) = 0;

  // Refused with an ERROR report when this client is a slave or the slave
  // already has a master. Nothing else reads the slave list.
  virtual void addSlave(QVClient* slave);
  // Null removes every slave.
  virtual void removeSlave(QVClient* slave);

  virtual void fireZoneNotify(const QVZonesState& states) = 0;
  virtual void fireErrLog(NBXErrLogEvent& event) = 0;
  virtual void fireCommandCallback(int32_t id) = 0;
  virtual void firePickResult(const NBXWString& result) = 0;
  virtual void fireServerMessage(const NBXWString& message) = 0;

  // The builder's end, with one difference: a level whose action is too
  // long for a packet (QVPacketTooLongException) is dropped with its
  // commands, unsent, since no send could ever carry it; the failure still
  // reaches the caller, and the channel's next commands leave again. Any
  // other failed send is the builder's: the level stays open (unless the
  // send lost the connection, which discards every level). flush ends
  // levels through it.
  void end() override;
  // The builder's flush inside an operation of its own: a loss and a
  // reconnect at one end leave the later levels to their new connection.
  int32_t flush(int32_t level) override;

  // The trace stream (client/connection/client_trace.h).
  std::ostream& debugStream() override;
  bool isDebugEnabled() override;

  int32_t getHead() const { return head_; }
  void setHead(int32_t head);

  int32_t getServerVersionMajor() const { return major_; }
  int32_t getServerVersionMinor() const { return minor_; }
  int32_t getServerVersionBuild() const { return buildWord_ & 0x3FFFFFFF; }
  int32_t getServerVersionSub() const { return sub_; }
  bool isServerDebugBuild() const { return (buildWord_ & 0x40000000) != 0; }
  // Wraps like 32-bit arithmetic for a build word no server sends.
  int32_t getServerVersionCode() const;
  // "2290", "2295.3", "2295beta7 debug".
  NBXString getServerVersion() const;

  // A zone's state from the server: false when the server cannot tell.
  bool getZoneState1(const NBXString& zone);
  // Adds a zone-state command.
  void setZoneState1(const NBXString& zone, bool state);

  // Which connection is current: a new number at each connect, 0 before any.
  uint32_t connectionNumber() const { return connections_; }
  // Whether the running operation's connection is still the current one;
  // true outside every operation.
  bool operationHolds() override;

  // Decodes one unsolicited packet (zone states, error-log event, command
  // callback, pick result, server message) and hands it to the listeners;
  // any other type is reported as unexpected and dropped. A payload that
  // does not decode raises.
  void handleAsyncPacket(uint32_t type, const NBXBuffer& payload);

protected:
  // Numbers a new connection; the running operation runs on it from now on.
  uint32_t beginConnection();
  void setServerVersion(int32_t major, int32_t minor, int32_t buildWord, int32_t sub);
  // One line on the trace, only while it is on.
  template <class... Parts>
  void debugLine(const Parts&... parts) {
    if (isDebugEnabled()) noticeLine(parts...);
  }
  // One line on the trace whether it is on or not.
  template <class... Parts>
  void noticeLine(const Parts&... parts) {
    std::ostream& out = debugStream();
    (out << ... << parts);
    out << std::endl;
  }

private:
  friend class QVClientOperation;

  bool isSlave_ = false;
  std::vector<QVClient*> slaves_;
  int32_t head_ = 0;
  QVClientTrace trace_;
  int32_t major_ = 0;
  int32_t minor_ = 0;
  int32_t buildWord_ = 0;
  int32_t sub_ = 0;
  uint32_t connections_ = 0;
  // The connection of the running operation; null outside every operation.
  uint32_t* operationConnection_ = nullptr;
};

#endif
