// The light face of the error log: start a report in the current log module
// and stream its text; std::endl (a flush) delivers it. Costs <ostream>, not
// the error log's own headers, so any file may report.
//
//   NBXReportWarning() << "New line in a string (" << text << ")" << std::endl;
//   NBXReportError("libNBX") << "socket closed, " << reason << std::endl;
//
// area: null for none (most reports carry none). No report made here names a
// source file or line. Threads: as NBXErrLog, any thread.
#ifndef SYSTEM_LOG_REPORT_H
#define SYSTEM_LOG_REPORT_H

#include <ostream>

std::ostream& NBXReportError(const char* area = nullptr);
std::ostream& NBXReportWarning(const char* area = nullptr);
std::ostream& NBXReportInfo(const char* area = nullptr);
std::ostream& NBXReportDebug(const char* area = nullptr);

#endif
