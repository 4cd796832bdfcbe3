// The outputs of a module changed and looked up from several threads while
// a report is being written. A gate output holds the delivery lock in its
// write until the test releases it, so that the other threads meet there.
#include "system/log/err_log.h"

#include "tests/support/file_text.h"
#include "tests/support/lock_contender.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watchdog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

NBXErrLogEvent errorEvent(const char* message) {
  NBXErrLogEvent event;
  event.setMessage(NBXString(message));
  return event;
}

// Keeps the message of every report it writes; its first write waits
// until the gate is opened.
class GateBackend : public NBXErrLogBackend {
public:
  GateBackend()
      : entered_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        open_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~GateBackend() override {
    CloseHandle(entered_);
    CloseHandle(open_);
  }

  void write(const NBXErrLogEvent& event) override {
    messages.push_back(event.getMessage().c_str());
    SetEvent(entered_);
    WaitForSingleObject(open_, 10000);
  }
  bool enteredWithin(DWORD ms) { return WaitForSingleObject(entered_, ms) == WAIT_OBJECT_0; }
  void open() { SetEvent(open_); }

  std::vector<std::string> messages;  // written under the delivery lock

private:
  HANDLE entered_;
  HANDLE open_;
};

// A report "held" on a thread of its own, whose write keeps the module's
// delivery lock until release (or the end of the scope).
class HeldDelivery {
public:
  explicit HeldDelivery(NBXErrLog& log)
      : gate_(new GateBackend()), reporter_([this, &log] {
          log.addBackend(gate_);
          log.report(errorEvent("held"));
        }) {}
  ~HeldDelivery() { release(); }
  HeldDelivery(const HeldDelivery&) = delete;
  HeldDelivery& operator=(const HeldDelivery&) = delete;

  bool held() { return gate_->enteredWithin(5000); }
  void release() { gate_->open(); }
  // Ends the reporting thread; call after release.
  void join() { reporter_.join(); }
  const std::vector<std::string>& messages() const { return gate_->messages; }

private:
  GateBackend* gate_;  // owned by the module
  HelperThread reporter_;
};

TEST(ErrLogThreadsTest, TwoThreadsRemovingTheMemoryOutputReplayItOnce) {
  Watchdog watchdog;
  NBXErrLog log("threads", false);
  log.addBackend(new NBXErrLogBackendMemory());
  log.report(errorEvent("kept"));
  HeldDelivery delivery(log);
  ASSERT_TRUE(delivery.held());
  HelperThread first([&] { log.removeMemoryBackend(); });
  HelperThread second([&] { log.removeMemoryBackend(); });
  Sleep(200);  // time for both to find the memory output before the lock
  delivery.release();
  first.join();
  second.join();
  delivery.join();
  // The memory output took "kept" and "held" and gives them once.
  EXPECT_EQ(delivery.messages(), (std::vector<std::string>{"held", "kept", "held"}));
  EXPECT_EQ(log.getBackendCount(), 1);
}

TEST(ErrLogThreadsTest, TwoRenamesAtOnceLeaveOneFileOfTheLastName) {
  Watchdog watchdog;
  TempFolder folder;
  NBXErrLog log("start", false);
  log.openFile(folder.path().c_str());
  HeldDelivery delivery(log);
  ASSERT_TRUE(delivery.held());
  _wputenv_s(L"NBX_LOGDIR", folder.path().c_str());
  {
    HelperThread first([&] { log.setName(NBXString("first")); });
    HelperThread second([&] { log.setName(NBXString("second")); });
    Sleep(200);  // time for both to find the file output before the lock
    delivery.release();
  }
  _wputenv_s(L"NBX_LOGDIR", L"");
  delivery.join();
  EXPECT_EQ(log.getBackendCount(), 2);  // the gate and one file
  log.report(errorEvent("after"));
  const std::string name = log.getName().c_str();
  ASSERT_TRUE(name == "first" || name == "second") << name;
  EXPECT_NE(readFile(folder.at(std::wstring(name.begin(), name.end()) + L".txt")).find(" after\n"),
            std::string::npos);
}

// Lookups run in the constructor, so that a LockContender can run them.
struct CountLookup {
  explicit CountLookup(NBXErrLog* log) { log->getBackendCount(); }
};
struct BackendLookup {
  explicit BackendLookup(NBXErrLog* log) { log->getBackend(0); }
};
struct NameLookup {
  explicit NameLookup(NBXErrLog* log) { log->getName(); }
};

template <class Lookup>
void expectLookupWaitsForTheWrite(const char* name) {
  SCOPED_TRACE(name);
  Watchdog watchdog;
  NBXErrLog log("threads", false);
  HeldDelivery delivery(log);
  ASSERT_TRUE(delivery.held());
  LockContender<Lookup, NBXErrLog> lookup(&log);
  EXPECT_FALSE(lookup.enteredWithin(100));
  delivery.release();
  EXPECT_TRUE(lookup.enteredWithin(5000));
}

TEST(ErrLogThreadsTest, LookupsWaitForAWriteInProgress) {
  expectLookupWaitsForTheWrite<CountLookup>("getBackendCount");
  expectLookupWaitsForTheWrite<BackendLookup>("getBackend");
  expectLookupWaitsForTheWrite<NameLookup>("getName");
}

}  // namespace
