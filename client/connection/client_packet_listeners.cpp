// QVClientPacket's listener registrations and calls.
#include "client/connection/client_packet.h"

#include "client/connection/client_operation.h"
#include "client/connection/packet.h"
#include "client/zones_state.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "system/log/err_log_event.h"
#include "system/log/report.h"

#include <sstream>

namespace {

// Between 1 and the feature's first build: an old server that refuses it.
bool refusedByOldServer(int32_t build, int32_t firstBuild) { return build > 0 && build < firstBuild; }

}  // namespace

// Each entry's trace line is written (a dead entry's too), then a live
// listener is called, in a turn of its own: what it does keeps to the
// connection current when it was called, and the thread's channel is its
// caller's again afterwards. A listener's NBXException is reported with the
// prefix and the walk goes on; anything else ends the walk, unless
// reportUnknown has it reported as well.
template <class Listener, class Line, class Call>
void QVClientPacket::callEach(QVListenerRegistry<Listener>& registry, Line&& line, Call&& call,
                              const char* prefix, bool reportUnknown) {
  registry.forEach([&](const NBXString& key, Listener* listener) {
    line(key);
    if (!listener) return;
    QVClientOperation turn(*this, QVClientOperation::kOwnTurn);
    try {
      call(key, *listener);
    } catch (const NBXException& e) {
      NBXReportError() << prefix << e << std::endl;
    } catch (...) {
      if (!reportUnknown) throw;
      NBXReportError() << prefix << "unknown excpetion" << std::endl;
    }
  });
}

// Only stores the listener: one added while a connection is already open gets no call for it from
// here.
void QVClientPacket::addConnectListener(QVConnectListener* listener) {
  debugLine("addConnectListener");
  connectListeners_.add(listener);
}

void QVClientPacket::removeConnectListener(QVConnectListener* listener) {
  connectListeners_.remove(listener);
  debugLine("removeConnectListener");
}

void QVClientPacket::addDisconnectListener(QVDisconnectListener* listener) {
  debugLine("addDisconnectListener");
  disconnectListeners_.add(listener);
}

void QVClientPacket::removeDisconnectListener(QVDisconnectListener* listener) {
  disconnectListeners_.remove(listener);
  debugLine("removeDisconnectListener");
}

// Needs neither a build gate nor an interest packet, unlike the error-log and zone registrations,
// so it works the same whether the client is open or closed.
void QVClientPacket::addServerMessageListener(QVServerMessageListener* listener) {
  debugLine("addServerMessageListener");
  messageListeners_.add(listener);
}

void QVClientPacket::removeServerMessageListener(QVServerMessageListener* listener) {
  messageListeners_.remove(listener);
  debugLine("removeServerMessageListener");
}

void QVClientPacket::addCommandCallbackListener(QVCallbackCommandListener* listener) {
  debugLine("addCommandCallbackListener");
  // The gate uses the build known at this moment. Build 2013 is refused and 2014 is stored; while
  // closed the build is 0, which refusedByOldServer lets through, so the listener is stored before
  // the server is known.
  if (refusedByOldServer(getServerVersionBuild(), kCallbackBuild)) {
    NBXReportError() << "CallbackCommands not supported by server" << std::endl;
    return;
  }
  callbackListeners_.add(listener);
}

void QVClientPacket::removeCommandCallbackListener(QVCallbackCommandListener* listener) {
  callbackListeners_.remove(listener);
  debugLine("removeCommandCallbackListener");
}

void QVClientPacket::addPickResultListener(QVPickResultListener* listener) {
  debugLine("addPickResultListener");
  // With build 2285 the listener is refused, with 2286 it is stored. The refusal is reported and
  // not raised, so the caller gets no sign that later pick results will not reach this listener.
  if (refusedByOldServer(getServerVersionBuild(), kPickResultBuild)) {
    NBXReportError() << "PickResults not supported by server" << std::endl;
    return;
  }
  pickResultListeners_.add(listener);
}

void QVClientPacket::removePickResultListener(QVPickResultListener* listener) {
  pickResultListeners_.remove(listener);
  debugLine("removePickResultListener");
}

void QVClientPacket::addErrLogListener(QVErrLogListener* listener) {
  // Must be read before the add, since afterwards the registry no longer tells whether this is the
  // first listener. One interest packet serves the whole registry, so a second listener sends
  // nothing.
  bool wasEmpty = errLogListeners_.empty();
  errLogListeners_.add(listener);
  if (!wasEmpty || !isOpen()) return;
  // Here an old server does not cost the listener its place: it is already stored and only the
  // packet is left out. A build of 0 also fails this test, the opposite of refusedByOldServer,
  // where 0 passes.
  if (getServerVersionBuild() >= kErrLogInterestBuild) {
    debugLine("addErrLogListener");
    sendPacket(QVPacketNumber(QVPacketType::ERRLOG_INTEREST_ON), NBXBuffer());
  } else {
    debugLine("ErrLogListeners not supported by server");
  }
}

void QVClientPacket::removeErrLogListener(QVErrLogListener* listener) {
  errLogListeners_.remove(listener);
  // The removal has to come first, so that the test sees what is left: with two listeners,
  // removing one keeps the server sending and removing the other sends the off packet. The build
  // test mirrors the one in addErrLogListener, so a server that was never sent the on packet for
  // its age is not sent the off packet either.
  if (errLogListeners_.empty() && isOpen() && getServerVersionBuild() >= kErrLogInterestBuild) {
    debugLine("removeErrLogListener");
    sendPacket(QVPacketNumber(QVPacketType::ERRLOG_INTEREST_OFF), NBXBuffer());
  }
}

void QVClientPacket::addZoneNotifyListener(const NBXString& zone, QVZoneStateListener* listener) {
  // Asked before the add, which creates the key. Interest is counted per zone and not per
  // listener: the server hears of a zone once, however many listeners share it.
  bool first = !zoneListeners_.hasKey(zone);
  zoneListeners_.add(listener, zone);
  if (!first) return;
  debugLine("addZoneNotifyListener, zone=", zone);
  sendZonePacket(QVPacketNumber(QVPacketType::ZONE_INTEREST_ADD), zone);
}

void QVClientPacket::removeZoneNotifyListener(const NBXString& zone,
                                              QVZoneStateListener* listener) {
  zoneListeners_.remove(listener, zone);
  // Other listeners of the same zone still need its notifications, so the server is told only when
  // the last one has gone.
  if (zoneListeners_.hasKey(zone)) return;
  debugLine("removeZoneNotifyListener, zone=", zone);
  sendZonePacket(QVPacketNumber(QVPacketType::ZONE_INTEREST_REMOVE), zone);
}

// The states are printed once, before the walk, and every trace line shares that text. A listener
// registered under a zone is called only when the states contain that zone, while one under the
// empty zone is called for any states. For example, a listener of zone A gets a trace line but no
// call when only zone B is reported. A listener that is called receives the whole set, not just
// its own zone.
void QVClientPacket::fireZoneNotify(const QVZonesState& states) {
  std::ostringstream table;
  states.print(table);
  const std::string text = table.str();
  callEach(
      zoneListeners_,
      [&](const NBXString& zone) { debugLine("calling ZoneNotifyListener, zone=", zone, ", state=", text); },
      [&](const NBXString& zone, QVZoneStateListener& listener) {
        if (zone.isEmpty() || states.has(zone)) listener.onZoneStateChange(states);
      },
      "QVClientPacket: zone listener failed, ");
}

void QVClientPacket::fireErrLog(NBXErrLogEvent& event) {
  callEach(
      errLogListeners_, [&](const NBXString&) { debugLine("calling ErrLogListener"); },
      [&](const NBXString&, QVErrLogListener& listener) { listener.onNewErrLog(event); },
      "QVClientPacket: ErrLogListener failed, ");
}

// No build check is needed here, because the gate acts at registration; each live listener gets
// the id exactly as it came.
void QVClientPacket::fireCommandCallback(int32_t id) {
  callEach(
      callbackListeners_, [&](const NBXString&) { debugLine("calling CallbackCommand listener ", id); },
      [&](const NBXString&, QVCallbackCommandListener& listener) { listener.onCommandCallback(id); },
      "QVClientPacket: Server CallbackCommand Listener failed, ");
}

void QVClientPacket::firePickResult(const NBXWString& result) {
  callEach(
      pickResultListeners_, [&](const NBXString&) { debugLine("calling PickResult listener "); },
      [&](const NBXString&, QVPickResultListener& listener) { listener.onPickResult(result); },
      "QVClientPacket: Server PickResult Listener failed, ");
}

// Passes true for reportUnknown, so even an exception that is not an NBXException is reported and
// the remaining message listeners still get the message.
void QVClientPacket::fireServerMessage(const NBXWString& message) {
  callEach(
      messageListeners_, [&](const NBXString&) { debugLine("onMessage: ", message); },
      [&](const NBXString&, QVServerMessageListener& listener) { listener.onMessage(message); },
      "QVClientPacket: Server Message Listener failed, ", true);
}

// The head is read once before the walk, so each listener is given the same value.
void QVClientPacket::fireConnect() {
  int32_t head = getHead();
  callEach(
      connectListeners_, [&](const NBXString&) { debugLine("calling connect listener"); },
      [&](const NBXString&, QVConnectListener& listener) { listener.onServerConnect(head); },
      "QVClientPacket: connect listener failed, ");
}

// Holds no once-only check of its own: calling it twice calls the listeners twice, so callers must
// first make sure that the connection's end is still untold. An exception other than NBXException
// leaves this method and skips the listeners after it.
void QVClientPacket::fireDisconnect() {
  int32_t head = getHead();
  callEach(
      disconnectListeners_, [&](const NBXString&) { debugLine("calling Disconnect listener"); },
      [&](const NBXString&, QVDisconnectListener& listener) { listener.onServerDisconnect(head); },
      "QVClientPacket: Server Disconnect Listener failed, ");
}
