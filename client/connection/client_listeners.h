// The listener classes through which server events reach their receivers:
// connect, disconnect, error-log event, command callback, pick result,
// server message and zone-state change. A client holds them by guarded
// pointer and never owns them (client/connection/listener_registry.h).
//
//   class Ticker : public QVServerMessageListener {
//     void onMessage(const NBXWString& text) override { show(text); }
//   };
//   client.addServerMessageListener(&ticker);
//
// A receiver overrides the callback. The default callback forwards it to
// the listener's reflected target (NBXListener::callTarget) with the
// callback's name and its one argument wrapped in a new attribute, deleted
// after the call; without a target it does nothing. QVZoneStateListener has
// no default: its receivers must override.
//
// Threads: callbacks run on the thread that drives the client.
#ifndef CLIENT_CONNECTION_CLIENT_LISTENERS_H
#define CLIENT_CONNECTION_CLIENT_LISTENERS_H

#include "base/wstring.h"
#include "object/root/listener.h"

#include <cstdint>

class NBXErrLogEvent;
class QVZonesState;

class QVConnectListener : public NBXListener {
public:
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();
  // "onServerConnect" with an NBXAttributeInt32 of the head.
  virtual void onServerConnect(int32_t head);
};

class QVDisconnectListener : public NBXListener {
public:
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();
  // "onServerDisconnect" with an NBXAttributeInt32 of the head.
  virtual void onServerDisconnect(int32_t head);
};

class QVErrLogListener : public NBXListener {
public:
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();
  // "onNewErrLog" with the event object itself.
  virtual void onNewErrLog(NBXErrLogEvent& event);
};

class QVCallbackCommandListener : public NBXListener {
public:
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();
  // "onCommandCallback" with an NBXAttributeInt32 of the id.
  virtual void onCommandCallback(int32_t id);
};

class QVPickResultListener : public NBXListener {
public:
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();
  // "onPickResult" with an NBXAttributeWString of the text.
  virtual void onPickResult(const NBXWString& result);
};

class QVServerMessageListener : public NBXListener {
public:
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();
  // "onMessage" with an NBXAttributeWString of the text.
  virtual void onMessage(const NBXWString& message);
};

// Not reflected: it answers NBXListener's descriptor.
class QVZoneStateListener : public NBXListener {
public:
  // The whole table received, whichever zone the listener registered for.
  virtual void onZoneStateChange(const QVZonesState& states) = 0;
};

#endif
