// QVSetting: one setting of the client from the process environment
// (QV2HOST, QV2DEBUG, QV2AUTHCONST), read from the process's own block, so
// that a value set by the host process at run time counts as one set before
// it started.
//
//   std::optional<NBXString> host = QVSetting("QV2HOST");
//
// Threads: any thread.
#ifndef CLIENT_SETTING_H
#define CLIENT_SETTING_H

#include "base/string.h"

#include <optional>

// Empty when the variable is not set; a set but empty value is an empty text.
std::optional<NBXString> QVSetting(const char* name);

#endif
