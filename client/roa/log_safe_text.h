// Text from the server made safe for the error log and the trace: a peer
// must not be able to start a line of its own or hide what it sent. Control
// bytes (below 32, and 127) become \xHH and a backslash is doubled; every
// other byte stays, so ordinary names read as they are.
//
//   NBXReportWarning() << "Remote class " << qvLogSafeText(name) << " not found" << std::endl;
#ifndef CLIENT_ROA_LOG_SAFE_TEXT_H
#define CLIENT_ROA_LOG_SAFE_TEXT_H

#include "base/string.h"

NBXString qvLogSafeText(const NBXString& text);

#endif
