// CProxyIQVCmdEvents: the event source IQVCmdEvents of the title manager
// and the client - their connection point, and one Fire_ operation per
// event, which calls every connected sink with the event's dispatch id and
// the user default locale (0x400).
//
//   class CClient : ..., public CProxyIQVCmdEvents { ... };
//   Fire_onZoneChange(zone.get(), true);
//
// onZoneChange carries its state as VT_BOOL. onMessage asks each sink for
// the id of its member "onMessage" and uses 5 when it has none. Each walk
// goes over a snapshot of the sinks with references held (see
// ComConnectionPointContainer); a sink's result is ignored.
//
// Threads: events fire on the caller's thread.
#ifndef COM_OBJECTS_CMD_EVENTS_PROXY_H
#define COM_OBJECTS_CMD_EVENTS_PROXY_H

#include "com/framework/connection_point.h"

#include "qvvm6.h"

#include <cstdint>

class CProxyIQVCmdEvents : public ComConnectionPointContainer {
public:
  CProxyIQVCmdEvents() : ComConnectionPointContainer(DIID_IQVCmdEvents) {}

  // Each answers the result of the last sink called, S_OK for none.
  HRESULT Fire_onCommand(int32_t cmd);
  HRESULT Fire_onDisconnect();
  HRESULT Fire_onPickResult(BSTR xmlResult);
  HRESULT Fire_onZoneChange(BSTR zoneName, bool on);
  HRESULT Fire_onMessage(BSTR message);

private:
  HRESULT fire(DISPID id, VARIANT* arguments, UINT count);
};

#endif
