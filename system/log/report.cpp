#include "system/log/report.h"

#include "system/log/err_log.h"

namespace {

NBXErrLog& startReport(const char* area) { return NBXErrLog::instance()->setLocation(area, nullptr, 0); }

}  // namespace

std::ostream& NBXReportError(const char* area) { return startReport(area).error(); }
std::ostream& NBXReportWarning(const char* area) { return startReport(area).warning(); }
std::ostream& NBXReportInfo(const char* area) { return startReport(area).info(); }
std::ostream& NBXReportDebug(const char* area) { return startReport(area).debug(); }
