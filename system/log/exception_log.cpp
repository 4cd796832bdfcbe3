// NBXException::log lives with the error log it writes to, so that the base
// library's exceptions do not pull the log into their own file.
#include "base/exception.h"
#include "system/log/err_log.h"

#include <ostream>

void NBXException::log() const {
  NBXErrLog::instance()->setLocation(nullptr, nullptr, 0).error() << *this << std::endl;
}
