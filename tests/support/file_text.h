// The whole text of a file, read in text mode (the error log and the other
// files the product writes are text files), or "" when it cannot be read.
#ifndef TESTS_SUPPORT_FILE_TEXT_H
#define TESTS_SUPPORT_FILE_TEXT_H

#include <fstream>
#include <sstream>
#include <string>

inline std::string readFile(const std::wstring& path) {
  std::ifstream in(path.c_str());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

#endif
