// Catches what is written to std::cerr while it lives (the error log's last
// resort when no output takes a report).
#ifndef TESTS_SUPPORT_CERR_CAPTURE_H
#define TESTS_SUPPORT_CERR_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

class CerrCapture {
public:
  CerrCapture() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CerrCapture() { std::cerr.rdbuf(previous_); }
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;

  std::string text() const { return text_.str(); }

private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

#endif
