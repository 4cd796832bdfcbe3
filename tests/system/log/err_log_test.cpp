/*
 * Checks the error log from the reporting call to the finished text. Most of the early tests go
 * through a fixture that puts a module with a memory output in place: reports enter through the
 * stream of the current module or as ready-made events, pass the level and repeat filters, and are
 * read back from the memory output. The later tests hand fixed events directly to the file, stream
 * and standard error outputs and compare the exact text, then let a module open, rotate and rename
 * real files in a temporary folder. The repeat filter runs on a clock the tests move by hand, so
 * its time limits are tested without waiting.
 */
#include "system/log/err_log.h"

#include "base/exception.h"
#include "base/file.h"
#include "system/time/tick_count.h"

#include "tests/support/cerr_capture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watchdog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Has to match the filter's own text letter for letter, because the tests compare whole message
// lists.
constexpr const char* kNote =
    "Following report will be suppressed for some time due to frequent occurrence.";

// The clock of the repeat filter, moved by the tests instead of sleeping.
uint64_t g_now = 1000000000;
uint64_t fakeNow() { return g_now; }
// The clock counts microseconds, so 0.1 seconds adds 100000. It is not set back between tests, so
// time runs forward over the whole program.
void advanceSeconds(double seconds) { g_now += static_cast<uint64_t>(seconds * 1000000); }

NBXTimestamp stamp(int day, int month, int year, int hour, int minute, int second) {
  NBXTimestamp time;
  time.setDay(day);
  time.setMonth(month);
  time.setYear(year);
  time.setHour(hour);
  time.setMinute(minute);
  time.setSecond(second);
  return time;
}

// The fixed time 24.12.2020 12:30:45 lets the tests of the output forms compare against literal
// text.
NBXErrLogEvent event(NBXErrLogLevel level, const char* area, const char* file, int line,
                     const char* message) {
  NBXErrLogEvent made;
  made.setLevel(level);
  made.setLocation(area, file, line);
  made.setTimestamp(stamp(24, 12, 2020, 12, 30, 45));
  made.setMessage(NBXString(message));
  return made;
}

// A current module "errlogtest" whose reports land in a memory output.
class ErrLogTest : public testing::Test {
protected:
  // The fake clock goes in before the module exists, so the module has no chance to read the
  // system clock first. Creating the module also makes it the current one, which instance()
  // returns in the tests.
  void SetUp() override {
    NBXTickCount::setSource(&fakeNow);
    module_ = new NBXErrLog("errlogtest", false);
    memory_ = new NBXErrLogBackendMemory();
    module_->addBackend(memory_);
  }
  // The memory output is not deleted here because the module owns the outputs added to it. The
  // clock is put back last, when no module of this fixture is left to read it.
  void TearDown() override {
    delete module_;
    NBXTickCount::setSource(nullptr);
  }

  // The std::endl matters: its flush is what hands the report over. The newline it adds is cut off
  // again as trailing white space.
  void error(const char* message) {
    NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).error() << message << std::endl;
  }
  // Copies the texts into std::string, so that comparing two lists compares contents and not
  // pointers.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const NBXErrLogEvent& e : memory_->getEvents()) texts.push_back(e.getMessage().c_str());
    return texts;
  }
  size_t written() const { return memory_->getEvents().size(); }

  NBXErrLog* module_ = nullptr;
  NBXErrLogBackendMemory* memory_ = nullptr;
};

TEST_F(ErrLogTest, ReportThroughTheStream) {
  NBXErrLog::instance()->setLocation("libNBX", "x.cpp", 7).warning() << "code " << 42 << std::endl;
  // An ASSERT, because the next line would index an empty list if nothing had been written.
  ASSERT_EQ(written(), 1u);
  const NBXErrLogEvent& e = memory_->getEvents()[0];
  EXPECT_EQ(e.getLevel(), NBX_ERRLOG_WARNING);
  EXPECT_STREQ(e.getArea().c_str(), "libNBX");
  EXPECT_STREQ(e.getSourceFileName().c_str(), "x.cpp");
  EXPECT_EQ(e.getSourceLineNumber(), 7);
  EXPECT_STREQ(e.getMessage().c_str(), "code 42");
}

TEST_F(ErrLogTest, NoneAndDebugAreNeverWritten) {
  // The three calls cover the three ways in: the stream, the filtered report and the unsuppressed
  // one. Skipping the repeat filter does not let a debug report through.
  NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).debug() << "debug" << std::endl;
  module_->report(event(NBX_ERRLOG_NONE, "", "", 0, "none"));
  module_->reportUnsuppressed(event(NBX_ERRLOG_DEBUG, "", "", 0, "debug"));
  EXPECT_EQ(written(), 0u);
}

TEST_F(ErrLogTest, InfoIsNeverSuppressed) {
  // The clock stands still, so all 100 reports are equal and fall in one instant. For an error,
  // the fifth would already bring the note.
  for (int i = 0; i < 100; ++i)
    NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).info() << "same" << std::endl;
  EXPECT_EQ(written(), 100u);
}

TEST_F(ErrLogTest, FrequentRepeatsAreSuppressedAfterANote) {
  // Reports 1 to 4 are written, the fifth is written after the note, and 6 and 7 are dropped. That
  // gives six events with the note at index 4.
  for (int i = 0; i < 7; ++i) {
    error("again");
    advanceSeconds(0.1);
  }
  EXPECT_EQ(messages(), (std::vector<std::string>{"again", "again", "again", "again", kNote, "again"}));
  const NBXErrLogEvent& note = memory_->getEvents()[4];
  // The note takes the level of the report it announces.
  EXPECT_EQ(note.getLevel(), NBX_ERRLOG_ERROR);

  // 21 seconds of quiet start the count again.
  advanceSeconds(21);
  // Four more bring the total from 6 to 10 without a note, so the count began at 1 again. The next
  // one is the fifth of the new series and puts its note at index 10.
  for (int i = 0; i < 4; ++i) error("again");
  EXPECT_EQ(written(), 10u);
  error("again");
  EXPECT_EQ(messages()[10], kNote);
}

TEST_F(ErrLogTest, UnsuppressedReportsBypassTheRepeatTable) {
  // Seven equal errors at one instant would give six events with a note on the filtered path; here
  // they give seven plain ones.
  for (int i = 0; i < 7; ++i) module_->reportUnsuppressed(event(NBX_ERRLOG_ERROR, "", "", 0, "m"));
  EXPECT_EQ(messages(), std::vector<std::string>(7, "m"));
  // Nothing was counted: the filtered path starts from its first occurrence.
  for (int i = 0; i < 4; ++i) module_->report(event(NBX_ERRLOG_ERROR, "", "", 0, "m"));
  // 7 + 4 = 11. Had the unsuppressed reports been counted, a note would have come in and the later
  // ones would have been dropped.
  EXPECT_EQ(written(), 11u);
}

TEST_F(ErrLogTest, EveryOccurrenceRenewsTheSuppression) {
  // Five at once are enough to start the suppression: four reports, the note and the fifth.
  for (int i = 0; i < 5; ++i) error("again");
  const size_t afterBurst = written();
  // The ten reports span 100 seconds, far more than the quiet time, yet all are dropped, because
  // each one comes 10 seconds after the one before and starts the wait again.
  for (int i = 0; i < 10; ++i) {
    advanceSeconds(10);
    error("again");
  }
  EXPECT_EQ(written(), afterBurst);
  // Now 20.5 seconds pass without an occurrence, so the report is written, and as the first of a
  // new series it brings no note.
  advanceSeconds(20.5);
  error("again");
  EXPECT_EQ(written(), afterBurst + 1);
}

TEST_F(ErrLogTest, ALongSuppressionDoesNotOverflowTheCount) {
  // Four reports, the note and the fifth make 6 events; the other 99995 are dropped. A count that
  // wrapped, as a 16-bit one would after 65536, would let reports through again in the middle.
  for (int i = 0; i < 100000; ++i) error("flood");
  EXPECT_EQ(written(), 6u);
  advanceSeconds(21);
  error("flood");
  EXPECT_EQ(written(), 7u);
}

TEST_F(ErrLogTest, ReportsDifferingInLocationOrTextAreCountedApart) {
  // Five reports that differ in line, message, level or area, four rounds each: 20 events and no
  // note, since none of them reaches its fifth occurrence. Counted together, they would bring the
  // note in the first round.
  for (int i = 0; i < 4; ++i) {
    module_->report(event(NBX_ERRLOG_ERROR, "", "f", 1, "m"));
    module_->report(event(NBX_ERRLOG_ERROR, "", "f", 2, "m"));
    module_->report(event(NBX_ERRLOG_ERROR, "", "f", 1, "other"));
    module_->report(event(NBX_ERRLOG_WARNING, "", "f", 1, "m"));
    module_->report(event(NBX_ERRLOG_ERROR, "area", "f", 1, "m"));
  }
  EXPECT_EQ(written(), 20u);
  // Only the time differs: the same report, its fifth occurrence.
  NBXErrLogEvent later = event(NBX_ERRLOG_ERROR, "", "f", 1, "m");
  later.setTimestamp(stamp(1, 1, 2021, 0, 0, 0));
  // This report equals the first variant in everything but the time, so it is that variant's
  // fifth, and the note lands at index 20.
  module_->report(later);
  EXPECT_EQ(messages()[20], kNote);
}

TEST_F(ErrLogTest, ASixthRepeatingReportReplacesTheLeastRecentlySeen) {
  // Both "a" and "b" stand at four, one short of the note, so the next report of either shows
  // whether it is still known. With "c", "d" and "e" the table holds five entries.
  for (int i = 0; i < 4; ++i) error("a");
  for (int i = 0; i < 4; ++i) error("b");
  for (const char* other : {"c", "d", "e"}) error(other);
  error("a");  // its fifth: a note, and "a" is now the most recently seen
  EXPECT_EQ(messages()[messages().size() - 2], kNote);
  error("f");  // the table is full: "b", seen least recently, is forgotten
  const size_t before = written();
  // If "b" were still known, this would be its fifth occurrence and add two events, the note and
  // the report. Adding one shows that its entry was given up for "f".
  error("b");  // counts from 1 again: no note
  EXPECT_EQ(written(), before + 1);
  error("a");  // still known: its sixth, dropped
  EXPECT_EQ(written(), before + 1);
}

TEST_F(ErrLogTest, TrailingWhiteSpaceIsRemoved) {
  // Three flushes give two events. White space is cut at the end of the text, so the first arrives
  // as "text"; of the last two, one all white space and one without text, a single empty message
  // arrives.
  NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).error() << "text \t\n\n  " << std::flush;
  NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).info() << " \n " << std::flush;
  NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).info() << "" << std::flush;
  EXPECT_EQ(messages(), (std::vector<std::string>{"text", ""}));
}

TEST_F(ErrLogTest, ASecondFlushDeliversTheAccumulatedText) {
  // The reference is kept on purpose: a flush delivers the text but does not clear it, so the
  // second flush gives "ab". Another setLocation call would start a new report.
  std::ostream& out = NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).info();
  out << "a" << std::flush << "b" << std::flush;
  EXPECT_EQ(messages(), (std::vector<std::string>{"a", "ab"}));
}

TEST_F(ErrLogTest, LongTextsPassThePutAreaWhole) {
  std::string text;
  // The repeating alphabet makes each position recognizable, so a character lost or doubled where
  // the buffer fills up would shift the rest and fail the comparison. Inserting one character at a
  // time takes the text through the buffer in the smallest steps.
  for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + i % 26);
  std::ostream& out = NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).info();
  for (char c : text) out << c;
  out << std::endl;
  EXPECT_EQ(messages(), std::vector<std::string>{text});
}

TEST_F(ErrLogTest, ReportsOfAnotherModuleGoToTheCurrentOne) {
  NBXErrLog other("other", false);  // now current
  auto* otherMemory = new NBXErrLogBackendMemory();
  other.addBackend(otherMemory);
  // The call is made on the old module, but the report ends up in the outputs of the current one.
  // "other" is a local, so it is destroyed before TearDown deletes module_.
  module_->setLocation(nullptr, nullptr, 0).error() << "via the old module" << std::endl;
  EXPECT_EQ(written(), 0u);
  ASSERT_EQ(otherMemory->getEvents().size(), 1u);
}

TEST_F(ErrLogTest, ExceptionLog) {
  NBXIllegalStateException("abc").log();
  ASSERT_EQ(written(), 1u);
  const NBXErrLogEvent& e = memory_->getEvents()[0];
  EXPECT_EQ(e.getLevel(), NBX_ERRLOG_ERROR);
  EXPECT_TRUE(e.getArea().isEmpty());
  EXPECT_TRUE(e.getSourceFileName().isEmpty());
  EXPECT_EQ(e.getSourceLineNumber(), 0);
  EXPECT_STREQ(e.getMessage().c_str(), "Illegal State Exception, abc");
}

TEST_F(ErrLogTest, PrintfIsBoundedAndTakesTextAsData) {
  // The argument itself looks like a format. It has to come out unchanged, which shows that the
  // finished text is not formatted a second time.
  NBXErrLog::printf("p.cpp", 3, "%s and %d", "%n%s%x", 5);
  std::string huge(20000, 'x');
  NBXErrLog::printf(nullptr, 0, "%s", huge.c_str());
  ASSERT_EQ(written(), 2u);
  const NBXErrLogEvent& first = memory_->getEvents()[0];
  EXPECT_STREQ(first.getMessage().c_str(), "%n%s%x and 5");
  EXPECT_STREQ(first.getSourceFileName().c_str(), "p.cpp");
  EXPECT_EQ(first.getSourceLineNumber(), 3);
  EXPECT_TRUE(first.getArea().isEmpty());
  // The text of 20000 characters is cut to the buffer size less one, which leaves room for the
  // terminating zero.
  EXPECT_EQ(memory_->getEvents()[1].getMessage().length(), NBXErrLog::kPrintfBufferSize - 1);
}

TEST_F(ErrLogTest, RemovingTheMemoryOutputReplaysItsReports) {
  // Both outputs are of the same type, so only their order decides which one is removed. The sink
  // is added after the two reports and can have them only from the replay.
  auto* collector = new NBXErrLogBackendMemory();
  NBXErrLog later("later", false);
  later.addBackend(collector);
  later.report(event(NBX_ERRLOG_INFO, "", "", 0, "one"));
  later.report(event(NBX_ERRLOG_ERROR, "", "", 0, "two"));
  auto* sink = new NBXErrLogBackendMemory();
  later.addBackend(sink);
  later.removeMemoryBackend();  // the collector, the first memory output
  ASSERT_EQ(later.getBackendCount(), 1);
  EXPECT_EQ(later.getBackend(0), sink);
  // With one output left, index 1 lies past the end and gives a null pointer.
  EXPECT_EQ(later.getBackend(1), nullptr);
  ASSERT_EQ(sink->getEvents().size(), 2u);
  EXPECT_STREQ(sink->getEvents()[1].getMessage().c_str(), "two");
}

TEST_F(ErrLogTest, FailingOutputsDoNotStopTheOthers) {
  struct Failing : NBXErrLogBackend {
    void write(const NBXErrLogEvent&) override { throw NBXIllegalStateException("output"); }
  };
  auto* failing = new Failing();
  // Taking the memory output out and adding it again places it behind the failing one; in front,
  // it would get the report even if the exception ended the delivery. Removing an output does not
  // delete it, so memory_ stays usable.
  module_->removeBackend(memory_);
  module_->addBackend(failing);
  module_->addBackend(memory_);
  error("still written");
  EXPECT_EQ(written(), 1u);
}

TEST_F(ErrLogTest, AReportMadeByAnOutputDoesNotRecurse) {
  // Makes a new report from inside its write, while the delivery of "outer" is still going on. The
  // inner report is dropped: passed on, it would call this write again without end or show up as a
  // second message.
  struct Reporting : NBXErrLogBackend {
    void write(const NBXErrLogEvent&) override {
      NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).error() << "inner" << std::endl;
    }
  };
  module_->addBackend(new Reporting());
  error("outer");
  EXPECT_EQ(messages(), std::vector<std::string>{"outer"});
}

TEST_F(ErrLogTest, ThreadsBuildTheirReportsApart) {
  Watchdog watchdog(60000);
  constexpr int kThreads = 4;
  constexpr int kReports = 200;
  HANDLE threads[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    // A lambda without captures converts to the plain function pointer CreateThread takes, so the
    // thread number travels in the pointer-sized parameter.
    threads[t] = CreateThread(
        nullptr, 0,
        [](void* parameter) -> DWORD {
          int id = static_cast<int>(reinterpret_cast<intptr_t>(parameter));
          for (int i = 0; i < kReports; ++i)
            NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).info()
                << "thread " << id << " report " << i << std::endl;
          // The text being built belongs to the thread, so the thread itself calls this before it
          // ends.
          NBXErrLog::releaseThreadStream();
          return 0;
        },
        reinterpret_cast<void*>(static_cast<intptr_t>(t)), 0, nullptr);
  }
  ASSERT_EQ(WaitForMultipleObjects(kThreads, threads, TRUE, 30000), WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  // Info reports are not suppressed, so exactly 4 * 200 = 800 must arrive. The pattern then has to
  // match each whole message, which fails if two threads mix their text.
  ASSERT_EQ(written(), static_cast<size_t>(kThreads * kReports));
  std::regex form("thread [0-3] report [0-9]+");
  for (const std::string& text : messages()) EXPECT_TRUE(std::regex_match(text, form)) << text;
}

TEST(ErrLogEventTest, TypeStrings) {
  // Indexed by the numeric level. The last entry stands for level 5, which is outside the named
  // levels and gives "?".
  const char* names[] = {"NONE", "DEBUG", "INFO", "WARNING", "ERROR", "?"};
  for (uint32_t level = 0; level < 6; ++level) {
    NBXErrLogEvent e;
    e.setLevel(static_cast<NBXErrLogLevel>(level));
    EXPECT_STREQ(e.getTypeString(), names[level]);
  }
}

TEST(ErrLogEventTest, DeepCopyOwnsItsTexts) {
  NBXErrLogEvent e = event(NBX_ERRLOG_INFO, "an area of some length", "file", 3,
                           "a message long enough for a buffer");
  NBXErrLogEvent copy = e.deepCopy();
  EXPECT_TRUE(copy == e);
  // Equal texts at different addresses show that the copy has buffers of its own.
  EXPECT_NE(copy.getMessage().c_str(), e.getMessage().c_str());
  EXPECT_NE(copy.getArea().c_str(), e.getArea().c_str());
  EXPECT_EQ(copy.getTimestamp(), e.getTimestamp());
}

TEST(ErrLogFileFormTest, Lines) {
  TempFolder folder;
  struct Case {
    NBXErrLogEvent event;
    bool showSource;
    const char* text;
  } cases[] = {
      {event(NBX_ERRLOG_ERROR, "libNBX", "", 0, "msg"), true, "ERROR: libNBX (12:30:45)\n msg\n"},
      {event(NBX_ERRLOG_ERROR, "", "", 0, "msg"), true, "ERROR: (12:30:45)\n msg\n"},
      {event(NBX_ERRLOG_WARNING, "", "x.cpp", 7, "m"), true, "WARN:  (12:30:45) \"x.cpp\", line 7\n m\n"},
      {event(NBX_ERRLOG_INFO, "a", "x.cpp", 0, "m"), true, "INFO:  a (12:30:45) \"x.cpp\"\n m\n"},
      {event(NBX_ERRLOG_DEBUG, "a", "x.cpp", 7, "m"), false, "DEBUG: a (12:30:45)\n m\n"},
      {event(NBX_ERRLOG_NONE, "", "", 0, "m"), true, "ERROR: (12:30:45)\n m\n"},
      {event(static_cast<NBXErrLogLevel>(9), "", "", 0, "%s%n"), true, "ERROR: (12:30:45)\n %s%n\n"},
  };
  for (Case& c : cases) {
    // Mode "w+" empties the file, so each case starts afresh under the same name.
    FILE* file = _wfopen(folder.at(L"form.txt").c_str(), L"w+");
    ASSERT_NE(file, nullptr);
    // The file counts as opened on the day of the event, which keeps the date out of the expected
    // text.
    NBXDate opened = c.event.getTimestamp();
    NBXErrLogBackendFile backend(file, opened);
    backend.setField(NBXErrLogBackend::kShowArea, false);  // not consulted by files
    backend.setField(NBXErrLogBackend::kShowTime, false);
    backend.setField(NBXErrLogBackend::kShowSource, c.showSource);
    backend.write(c.event);
    // Closing writes out what the C library still buffers, so it has to come before the file is
    // read.
    std::fclose(file);
    EXPECT_EQ(readFile(folder.at(L"form.txt")), c.text);
  }
}

TEST(ErrLogFileFormTest, AnotherDayShowsTheDate) {
  TempFolder folder;
  FILE* file = _wfopen(folder.at(L"days.txt").c_str(), L"w+");
  ASSERT_NE(file, nullptr);
  // One day before the event, so the time alone would mislead and the output puts 24.12.2020 in
  // front of it.
  NBXDate opened = stamp(23, 12, 2020, 0, 0, 0);
  NBXErrLogBackendFile backend(file, opened);
  NBXErrLogEvent afterMidnight = event(NBX_ERRLOG_ERROR, "libNBX", "", 0, "late");
  backend.write(afterMidnight);
  std::fclose(file);
  EXPECT_EQ(readFile(folder.at(L"days.txt")), "ERROR: libNBX (24.12.2020 12:30:45)\n late\n");
}

std::string streamForm(const NBXErrLogEvent& e, bool area, bool time, bool source) {
  std::ostringstream out;
  NBXErrLogBackendStream backend(&out);
  backend.setField(NBXErrLogBackend::kShowArea, area);
  backend.setField(NBXErrLogBackend::kShowTime, time);
  backend.setField(NBXErrLogBackend::kShowSource, source);
  backend.write(e);
  return out.str();
}

TEST(ErrLogStreamFormTest, EverySwitchCombination) {
  NBXErrLogEvent plain = event(NBX_ERRLOG_ERROR, "libNBX", "", 0, "msg");
  NBXErrLogEvent located = event(NBX_ERRLOG_WARNING, "libNBX", "x.cpp", 7, "msg");
  NBXErrLogEvent noLine = event(NBX_ERRLOG_INFO, "", "x.cpp", 0, "msg");
  // The message moves to a line of its own when a source is shown or when area and time both are;
  // otherwise it follows on the same line. With the area switched on but empty, its separating
  // space remains, hence the three spaces after "INFO:".
  struct Case {
    const NBXErrLogEvent* event;
    bool area, time, source;
    const char* text;
  } cases[] = {
      {&plain, true, true, true, "ERROR: libNBX (12:30:45)\n  msg\n"},
      {&plain, true, false, true, "ERROR: libNBX: msg\n"},
      {&plain, false, true, true, "ERROR: (12:30:45): msg\n"},
      {&plain, false, false, true, "ERROR: msg\n"},
      {&located, true, true, true, "WARN:  libNBX (12:30:45): \"x.cpp\", line 7\n  msg\n"},
      {&located, false, true, true, "WARN:  (12:30:45): \"x.cpp\", line 7\n  msg\n"},
      {&located, true, false, true, "WARN:  libNBX: \"x.cpp\", line 7\n  msg\n"},
      {&located, false, false, true, "WARN:  \"x.cpp\", line 7\n  msg\n"},
      {&located, true, true, false, "WARN:  libNBX (12:30:45)\n  msg\n"},
      {&noLine, true, true, true, "INFO:   (12:30:45): \"x.cpp\"\n  msg\n"},
      {&noLine, false, false, false, "INFO:  msg\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(streamForm(*c.event, c.area, c.time, c.source), c.text)
        << c.area << c.time << c.source << " " << c.event->getMessage();
}

TEST(ErrLogStreamFormTest, NeverShowsTheDate) {
  NBXErrLogEvent old = event(NBX_ERRLOG_ERROR, "", "", 0, "m");
  // Years away from any current day, yet the stream form gives the time alone, unlike the file
  // form.
  old.setTimestamp(stamp(1, 1, 2001, 1, 2, 3));
  EXPECT_EQ(streamForm(old, false, true, false), "ERROR: (01:02:03): m\n");
}

TEST(ErrLogCerrTest, SwitchesFromTheEnvironment) {
  // Each letter A, T or S switches one field off, in either case. "as" hides area and source and
  // keeps the time; the unknown "x" is ignored.
  struct Case {
    const char* value;
    const char* text;
  } cases[] = {
      {"AT", "ERROR: msg\n"},
      {"as", "ERROR: (12:30:45): msg\n"},
      {"", "ERROR: libNBX (12:30:45)\n  msg\n"},
      {"xS", "ERROR: libNBX (12:30:45)\n  msg\n"},
  };
  for (const Case& c : cases) {
    _putenv_s("NBX_ERRLOG_STDERR", c.value);
    // Created after the variable is set, because the switches are read when the output is
    // constructed.
    NBXErrLogBackendCerr backend;
    CerrCapture captured;
    backend.write(event(NBX_ERRLOG_ERROR, "libNBX", "", 0, "msg"));
    EXPECT_EQ(captured.text(), c.text) << c.value;
  }
  _putenv_s("NBX_ERRLOG_STDERR", "");
}

TEST(ErrLogCerrTest, SourceSwitch) {
  _putenv_s("NBX_ERRLOG_STDERR", "ats");
  NBXErrLogBackendCerr backend;
  // Changed before the write, yet the switches still apply: they were taken at construction.
  _putenv_s("NBX_ERRLOG_STDERR", "");
  CerrCapture captured;
  backend.write(event(NBX_ERRLOG_ERROR, "libNBX", "x.cpp", 3, "msg"));
  EXPECT_EQ(captured.text(), "ERROR: msg\n");
}

class ErrLogFileTest : public testing::Test {
protected:
  // The tests create their modules with new and do not delete them; the current one is destroyed
  // here. This runs before folder_ is destroyed, so the module is gone before its folder.
  void TearDown() override { NBXErrLog::destroyInstance(); }
  TempFolder folder_;
};

TEST_F(ErrLogFileTest, OpensTheFileWithABanner) {
  NBXErrLog* module = new NBXErrLog("Valmora6", false);
  module->openFile(folder_.path().c_str());
  ASSERT_EQ(module->getBackendCount(), 1);
  module->setLocation("libNBX", nullptr, 0).error() << "first" << std::endl;
  // Read while the module still has the file open, so each report must reach the disk as it is
  // written. The pattern covers the whole file: one banner, one report.
  std::string text = readFile(folder_.at(L"Valmora6.txt"));
  std::regex form(
      "---------- START Valmora6 \\(pid " + std::to_string(GetCurrentProcessId()) +
      "\\) \\([0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\\)  ---------\n"
      "ERROR: libNBX \\([0-9]{2}:[0-9]{2}:[0-9]{2}\\)\n first\n");
  EXPECT_TRUE(std::regex_match(text, form)) << text;
}

TEST_F(ErrLogFileTest, AFullFileIsMovedAside) {
  // Exactly the limit is already full. The name with .1 is taken, so the old file goes to .2 and
  // the existing .1 keeps its 10 bytes.
  folder_.makeFileOfSize(L"Valmora6.txt", NBXErrLog::kRotateSize);
  folder_.makeFileOfSize(L"Valmora6.1.txt", 10);
  NBXErrLog* module = new NBXErrLog("Valmora6", false);
  module->openFile(folder_.path().c_str());
  EXPECT_EQ(NBXFile(folder_.at(L"Valmora6.2.txt").c_str()).getSize(), NBXErrLog::kRotateSize);
  EXPECT_EQ(NBXFile(folder_.at(L"Valmora6.1.txt").c_str()).getSize(), 10);
  // rfind with position 0 tests whether the text starts with the banner.
  EXPECT_EQ(readFile(folder_.at(L"Valmora6.txt")).rfind("---------- START Valmora6", 0), 0u);
}

TEST_F(ErrLogFileTest, AFullFileThatCannotMoveIsAppendedTo) {
  folder_.makeFileOfSize(L"Valmora6.txt", NBXErrLog::kRotateSize);
  // Held open without delete sharing: the file can be written but not renamed.
  HANDLE holder = CreateFileW(folder_.at(L"Valmora6.txt").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  CerrCapture captured;
  NBXErrLog* module = new NBXErrLog("Valmora6", false);
  module->openFile(folder_.path().c_str());
  CloseHandle(holder);
  std::string expected = "Can't rename old log file to " +
                         std::string(NBXWString(folder_.at(L"Valmora6.1.txt").c_str())
                                         .toString()
                                         .c_str()) +
                         ": ";
  // Only the start is compared, because the system's reason follows the colon.
  EXPECT_EQ(captured.text().rfind(expected, 0), 0u) << captured.text();
  EXPECT_FALSE(folder_.exists(L"Valmora6.1.txt"));
  EXPECT_EQ(module->getBackendCount(), 1);
  // Larger than before: the banner was appended to the full file.
  EXPECT_GT(NBXFile(folder_.at(L"Valmora6.txt").c_str()).getSize(), NBXErrLog::kRotateSize);
}

TEST_F(ErrLogFileTest, AFileJustBelowTheLimitIsAppendedTo) {
  // One byte below the limit; with the test of the full file this fixes the boundary at
  // kRotateSize itself.
  folder_.makeFileOfSize(L"Valmora6.txt", NBXErrLog::kRotateSize - 1);
  NBXErrLog* module = new NBXErrLog("Valmora6", false);
  module->openFile(folder_.path().c_str());
  EXPECT_FALSE(folder_.exists(L"Valmora6.1.txt"));
  EXPECT_GT(NBXFile(folder_.at(L"Valmora6.txt").c_str()).getSize(), NBXErrLog::kRotateSize - 1);
}

TEST_F(ErrLogFileTest, TheLogDirectoryComesFromTheEnvironment) {
  std::wstring withSlashes = folder_.path();
  for (wchar_t& c : withSlashes)
    if (c == L'\\') c = L'/';
  _wputenv_s(L"NBX_LOGDIR", (withSlashes + L"/").c_str());
  // Passing true makes the constructor open the file, in the directory the variable names. The log
  // name is the last part of the path without its final extension, so the inner dot of
  // "Player.App" stays. Slashes and a separator at the end of the directory are accepted.
  new NBXErrLog("C:\\apps\\Player.App.exe", true);
  _wputenv_s(L"NBX_LOGDIR", L"");
  EXPECT_TRUE(folder_.exists(L"Player.App.txt"));
}

TEST_F(ErrLogFileTest, AMissingDirectoryIsToldOnStandardError) {
  CerrCapture captured;
  NBXErrLog* module = new NBXErrLog("Valmora6", false);
  module->openFile(folder_.at(L"missing").c_str());
  // The directory is not created, and no output is added for a file that failed to open.
  EXPECT_EQ(module->getBackendCount(), 0);
  std::string expected = "Can't open error log output, " +
                         std::string(NBXWString(folder_.at(L"missing\\Valmora6.txt").c_str())
                                         .toString()
                                         .c_str()) +
                         ": ";
  EXPECT_EQ(captured.text().rfind(expected, 0), 0u) << captured.text();
}

TEST_F(ErrLogFileTest, RenamingContinuesInTheNewFile) {
  NBXErrLog* module = new NBXErrLog("first", false);
  module->openFile(folder_.path().c_str());
  module->addBackend(new NBXErrLogBackendMemory());
  // setName looks up the directory in the environment again, so the variable must be set while it
  // runs.
  _wputenv_s(L"NBX_LOGDIR", folder_.path().c_str());
  module->setName(NBXString("second"));
  _wputenv_s(L"NBX_LOGDIR", L"");
  EXPECT_STREQ(module->getName().c_str(), "second");
  ASSERT_EQ(module->getBackendCount(), 2);
  // The file output stood first. The rename removes it and adds the new one at the end, which
  // moves the memory output to index 0.
  EXPECT_NE(dynamic_cast<NBXErrLogBackendMemory*>(module->getBackend(0)), nullptr);
  module->setLocation(nullptr, nullptr, 0).error() << "renamed" << std::endl;
  EXPECT_NE(readFile(folder_.at(L"second.txt")).find(" renamed\n"), std::string::npos);
  EXPECT_EQ(readFile(folder_.at(L"first.txt")).find("renamed"), std::string::npos);
}

}  // namespace
