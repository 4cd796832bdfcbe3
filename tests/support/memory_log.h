// A test's own error-log module: it is the current module while it lives and
// keeps every report it gets in memory.
#ifndef TESTS_SUPPORT_MEMORY_LOG_H
#define TESTS_SUPPORT_MEMORY_LOG_H

#include "system/log/err_log.h"

#include <string>
#include <vector>

class MemoryLog {
public:
  MemoryLog() : memory_(new NBXErrLogBackendMemory) { log_.addBackend(memory_); }

  // "LEVEL area|message" of every report, in order.
  std::vector<std::string> reports() const {
    std::vector<std::string> texts;
    for (const NBXErrLogEvent& event : memory_->getEvents()) {
      texts.push_back(std::string(event.getTypeString()) + " " + event.getArea().c_str() + "|" +
                      event.getMessage().c_str());
    }
    return texts;
  }

private:
  NBXErrLog log_{"memory-log-test", false};
  NBXErrLogBackendMemory* memory_;  // owned by log_
};

#endif
