// Sets an environment variable of the process (the Win32 block that
// GetEnvironmentVariable reads and child processes inherit) while it lives,
// then gives it back its old value or removes it again.
//
//   ScopedEnvironment dump("OPUDUMP", "5");
//   ScopedEnvironment none("OPUDUMP", nullptr);  // unset while it lives
#ifndef TESTS_SUPPORT_SCOPED_ENVIRONMENT_H
#define TESTS_SUPPORT_SCOPED_ENVIRONMENT_H

#include <windows.h>

#include <optional>
#include <string>

class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size > 0) {
      std::string old(size, '\0');
      old.resize(GetEnvironmentVariableA(name, &old[0], size));
      old_ = old;
    } else if (GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
      old_ = std::string();  // set but empty
    }
    SetEnvironmentVariableA(name, value);
  }
  ~ScopedEnvironment() { SetEnvironmentVariableA(name_.c_str(), old_ ? old_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

#endif
