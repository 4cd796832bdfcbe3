// Listeners of every kind that write what they hear into one journal, and
// may run an action while they are called (to remove listeners, make a
// request or throw from inside a callback).
//
//   Journal journal;
//   RecordingListeners listeners(journal);
//   listeners.registerWith(client);
//   ... journal.events == {"connect 0", "message hi"}
#ifndef TESTS_CLIENT_CONNECTION_RECORDING_LISTENERS_H
#define TESTS_CLIENT_CONNECTION_RECORDING_LISTENERS_H

#include "client/connection/client.h"
#include "client/connection/client_listeners.h"
#include "client/zones_state.h"
#include "system/log/err_log_event.h"
#include "tests/support/text_of.h"

#include <functional>
#include <string>
#include <vector>

struct Journal {
  std::vector<std::string> events;
  // Run (once each call) after an event is written.
  std::function<void()> during;

  void write(const std::string& event) {
    events.push_back(event);
    if (during) during();
  }
};

struct RecordingConnect : QVConnectListener {
  explicit RecordingConnect(Journal& j) : journal(j) {}
  void onServerConnect(int32_t head) override { journal.write("connect " + std::to_string(head)); }
  Journal& journal;
};

struct RecordingDisconnect : QVDisconnectListener {
  explicit RecordingDisconnect(Journal& j) : journal(j) {}
  void onServerDisconnect(int32_t head) override {
    journal.write("disconnect " + std::to_string(head));
  }
  Journal& journal;
};

struct RecordingMessage : QVServerMessageListener {
  explicit RecordingMessage(Journal& j) : journal(j) {}
  void onMessage(const NBXWString& text) override { journal.write("message " + printed(text)); }
  Journal& journal;
};

struct RecordingCallback : QVCallbackCommandListener {
  explicit RecordingCallback(Journal& j) : journal(j) {}
  void onCommandCallback(int32_t id) override { journal.write("callback " + std::to_string(id)); }
  Journal& journal;
};

struct RecordingPick : QVPickResultListener {
  explicit RecordingPick(Journal& j) : journal(j) {}
  void onPickResult(const NBXWString& text) override { journal.write("pick " + printed(text)); }
  Journal& journal;
};

struct RecordingErrLog : QVErrLogListener {
  explicit RecordingErrLog(Journal& j) : journal(j) {}
  void onNewErrLog(NBXErrLogEvent& event) override {
    journal.write("errlog " + std::string(event.getMessage().c_str()));
  }
  Journal& journal;
};

struct RecordingZone : QVZoneStateListener {
  explicit RecordingZone(Journal& j, std::string n = "zone") : journal(j), name(n) {}
  void onZoneStateChange(const QVZonesState& states) override {
    journal.write(name + " " + printed(states));
  }
  Journal& journal;
  std::string name;
};

// One of each, except zone listeners (they need a zone).
struct RecordingListeners {
  explicit RecordingListeners(Journal& journal)
      : connect(journal), disconnect(journal), message(journal), callback(journal), pick(journal),
        errLog(journal) {}

  void registerWith(QVClient& client) {
    client.addConnectListener(&connect);
    client.addDisconnectListener(&disconnect);
    client.addServerMessageListener(&message);
    client.addCommandCallbackListener(&callback);
    client.addPickResultListener(&pick);
  }

  RecordingConnect connect;
  RecordingDisconnect disconnect;
  RecordingMessage message;
  RecordingCallback callback;
  RecordingPick pick;
  RecordingErrLog errLog;
};

#endif
