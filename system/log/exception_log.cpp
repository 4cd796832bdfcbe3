// NBXException::log lives with the error log it writes to, so that the base
// library's exceptions do not pull the log into their own file.
#include "base/exception.h"
#include "system/log/report.h"

#include <ostream>

void NBXException::log() const {
  NBXReportError() << *this << std::endl;
}
