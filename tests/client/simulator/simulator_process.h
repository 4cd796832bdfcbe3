// The graphics-server simulator (simulator/simulator.py, a program of the
// build machine) started for one test: it listens on a free loopback port,
// records every packet it decodes (one JSON object a line) and stops by
// itself after the given number of connections or its time limit.
//
//   SimulatorProcess simulator({"--build", "2014"});
//   client.setServerAddress(simulator.address().c_str());
//   ... client.close();
//   EXPECT_EQ(simulator.problems(), Lines{});   // its decoder agreed
//
// Wine starts the program as it is; the files live under /tmp, which Wine
// sees as Z:\tmp. For a program of the build machine Wine gives no process
// handle and leaves the thread handle and the ids unset: the end is read
// from the record's last line, and no handle is waited on or closed (a
// closed garbage value could close a live handle of the test).
#ifndef TESTS_CLIENT_SIMULATOR_SIMULATOR_PROCESS_H
#define TESTS_CLIENT_SIMULATOR_SIMULATOR_PROCESS_H

#include "tests/support/file_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

class SimulatorProcess {
public:
  explicit SimulatorProcess(const Lines& options) {
    static int counter = 0;
    std::string base = "/tmp/nbx_sim_" + std::to_string(GetCurrentProcessId()) + "_" +
                       std::to_string(GetTickCount64()) + "_" + std::to_string(counter++);
    portFile_ = base + ".port";
    recordFile_ = base + ".jsonl";
    std::string command = std::string(NBX_PYTHON3) + " -B " + NBX_SIMULATOR +
                          " --port 0 --time-limit 30 --connections 1 --port-file " + portFile_ +
                          " --record " + recordFile_;
    for (const std::string& option : options) command += " " + quoted(option);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != 0;
    EXPECT_TRUE(started_) << command;
    if (!process_.hProcess) process_ = PROCESS_INFORMATION{};
    // The port file appears once the simulator listens.
    for (int tries = 0; started_ && port_ == 0 && tries < 750; ++tries) {
      std::istringstream(readFile(windowsPath(portFile_))) >> port_;
      if (port_ == 0) Sleep(20);
    }
    EXPECT_NE(port_, 0) << "the simulator did not start";
  }

  // A simulator without a handle stops by itself (its time limit at the latest).
  ~SimulatorProcess() {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 1);
      }
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    DeleteFileW(windowsPath(portFile_).c_str());
    DeleteFileW(windowsPath(recordFile_).c_str());
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Waits until the simulator has ended (its connection is over), at most 10 s.
  void awaitEnd() {
    if (!started_) return;
    if (process_.hProcess) {
      WaitForSingleObject(process_.hProcess, 10000);
      return;
    }
    for (int tries = 0; tries < 500 && linesWith("\"event\": \"stop\"").empty(); ++tries) Sleep(20);
  }
  // The record lines so far.
  Lines record() const {
    Lines lines;
    std::istringstream text(readFile(windowsPath(recordFile_)));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  // Lines that hold a decode error or a failed check.
  Lines problems() const {
    Lines found;
    for (const std::string& line : record()) {
      bool failedCheck = line.find("\"checks\": [") != std::string::npos &&
                         line.find("\"checks\": []") == std::string::npos;
      if (failedCheck || line.find("\"error\"") != std::string::npos) found.push_back(line);
    }
    return found;
  }
  // Lines that contain the text.
  Lines linesWith(const std::string& text) const {
    Lines found;
    for (const std::string& line : record()) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }

private:
  // One argument as the command-line rules read it back (Wine splits the
  // line of a program it starts by them).
  static std::string quoted(const std::string& argument) {
    if (argument.find_first_of(" \"") == std::string::npos) return argument;
    std::string text = "\"";
    for (char c : argument) {
      if (c == '"') text += '\\';
      text += c;
    }
    return text + "\"";
  }

  static std::wstring windowsPath(const std::string& unixPath) {
    std::wstring path = L"Z:";
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
  }

  bool started_ = false;
  PROCESS_INFORMATION process_ = {};
  std::string portFile_;
  std::string recordFile_;
  int port_ = 0;
};

#endif
