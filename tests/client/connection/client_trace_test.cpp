/*
 * Checks how one text setting picks the stream a trace writes to. A number such as 1 selects
 * standard error, a longer value names a file to append to, and a file that can't be opened leaves
 * tracing off with std::cout as the stream. The last test sets QV2DEBUG around a whole connect
 * instead of building the trace itself. Trace files are read back only after the block holding the
 * trace or the client has ended.
 */
#include "client/connection/client_trace.h"

#include "tests/client/connection/memory_client.h"
#include "tests/support/cerr_capture.h"
#include "tests/support/file_text.h"
#include "tests/support/memory_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Converts character by character without an encoding, so the result is right only for ASCII
// paths.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The dot does not match a newline and regex_match needs the whole text, so callers cut the line
// end off first.
const std::regex kPrefixedLine("QV2 \\(\\d\\d:\\d\\d:\\d\\d\\) .*");

TEST(ClientTrace, SettingDecidesFlagAndStream) {
  struct Case {
    const char* value;
    bool enabled;
  } cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"+7", true}, {"0", false},
               {"-3", false},    {"x", false}};
  for (const Case& c : cases) {
    QVClientTrace trace(c.value);
    EXPECT_EQ(trace.isEnabled(), c.enabled) << (c.value ? c.value : "unset");
  }
}

TEST(ClientTrace, ShortValueTracesToStandardErrorWithThePrefix) {
  CerrCapture err;
  QVClientTrace trace("1");
  trace.stream() << "first" << std::endl << "second" << std::endl;
  std::string text = err.text();
  // Both lines carry the same 15-character prefix, and "second" is one letter longer than "first":
  // 2 * 21 + 1 = 43.
  ASSERT_EQ(text.size(), 2 * std::string("QV2 (00:00:00) first\n").size() + 1);
  EXPECT_TRUE(std::regex_match(text.substr(0, text.find('\n')), kPrefixedLine)) << text;
  EXPECT_NE(text.find(") second\n"), std::string::npos);
}

TEST(ClientTrace, FileNameTracesToTheFileAppending) {
  TempFolder folder;
  std::string path = narrow(folder.at(L"trace.txt"));
  folder.makeFile(L"trace.txt", "kept\n");
  {
    QVClientTrace trace(path.c_str());
    EXPECT_TRUE(trace.isEnabled());
    trace.stream() << "connecting to x" << std::endl;
  }
  std::string text = readFile(folder.at(L"trace.txt"));
  EXPECT_EQ(text.substr(0, 5), "kept\n");
  // Offset 5 skips "kept\n"; the length is 6 less than the whole, for those 5 characters and the
  // final newline.
  EXPECT_TRUE(std::regex_match(text.substr(5, text.size() - 6), kPrefixedLine)) << text;
}

TEST(ClientTrace, UnopenableFileIsReportedAndLinesGoToStandardOutput) {
  MemoryLog log;
  QVClientTrace trace("no\\such\\folder\\trace.txt");
  EXPECT_FALSE(trace.isEnabled());
  EXPECT_EQ(&trace.stream(), &std::cout);
  EXPECT_EQ(log.reports(),
            (std::vector<std::string>{"ERROR |Can't open QV2DEBUG file no\\such\\folder\\trace.txt"}));
}

TEST(ClientTrace, ConnectTraceNeverShowsThePassword) {
  TempFolder folder;
  std::string path = narrow(folder.at(L"trace.txt"));
  {
    ScopedEnvironment debug("QV2DEBUG", path.c_str());
    ServerScript server;
    server.version = versionWords(2296, 0);
    server.challenge = Bytes(16, 3);
    MemoryClient client(server);
    client.setPassword("pw-9f3k2-secret");
    client.setHead(2);
    client.connect();
    client.close();
  }
  std::string text = readFile(folder.at(L"trace.txt"));
  EXPECT_NE(text.find(") setHead to 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find(") server version 2296\n"), std::string::npos) << text;
  EXPECT_NE(text.find(") close\n"), std::string::npos) << text;
  // Looks for the first eight characters only, so a password cut short in the trace fails too. The
  // lines found above show that tracing was on; an empty file would pass this check alone.
  EXPECT_EQ(text.find("pw-9f3k2"), std::string::npos) << text;
}

}  // namespace
