/*
 * Splits address texts into host, port and channel and picks entries out of comma-separated host
 * lists. parse accepts any text; a port out of range is noticed only when portOrDefault is asked
 * for it. The default-host list is shared by the whole process and guarded by a mutex.
 */
#include "client/connection/server_address.h"

#include "client/connection/packet.h"
#include "client/setting.h"

#include <cstdlib>
#include <mutex>

namespace {

// atoi's reading (blanks, sign, digits, anything after ignored), saturating
// instead of overflowing.
int32_t numberAt(const char* text) {
  // strtoll itself stops at the ends of long long, so even a very long number ends up clamped
  // below.
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

QVServerAddress QVServerAddress::parse(const NBXString& text) {
  QVServerAddress address;
  NBXString rest = text;
  // The slash is cut off first, so a colon behind it belongs to the channel text: "a/2:5" gives
  // host a, channel 2 and port 0.
  int32_t slash = rest.indexOf('/');
  if (slash >= 0) {
    address.channel = numberAt(rest.c_str() + slash + 1);
    rest = rest.left(slash);
  }
  int32_t colon = rest.indexOf(':');
  if (colon >= 0) {
    address.port = numberAt(rest.c_str() + colon + 1);
    rest = rest.left(colon);
  }
  address.host = rest;
  return address;
}

NBXString QVServerAddress::hostOrDefault() const {
  return host.isEmpty() ? NBXString(kDefaultHost) : host;
}

int32_t QVServerAddress::portOrDefault() const {
  if (port < 0 || port > 65535) {
    throw QVClientException(
        NBXString::format("Quorvix connection failed, Wrong port number %d.", port));
  }
  return port == 0 ? kDefaultPort : port;
}

NBXString QVServerAddress::entryForHead(const NBXString& hosts, int32_t head) {
  if (head <= 0) return hosts;
  int32_t start = 0;
  // Each round steps past one comma. For "a,b,c" and head 2 it runs once, start becomes 2 and the
  // next comma is at 3, giving "b".
  for (int32_t entry = 1; entry < head; ++entry) {
    int32_t comma = hosts.indexOf(',', start);
    if (comma < 0) return NBXString();
    start = comma + 1;
  }
  int32_t end = hosts.indexOf(',', start);
  return hosts.mid(start, (end < 0 ? hosts.length() : end) - start);
}

void QVServerAddress::getDefaultHosts(std::vector<NBXString>& out) {
  static std::mutex lock;
  static std::vector<NBXString> hosts;
  std::lock_guard<std::mutex> hold(lock);
  // While the variable is unset or holds only commas the list stays empty, and the next call looks
  // again.
  if (hosts.empty()) {
    if (std::optional<NBXString> value = QVSetting("QV2HOST")) {
      for (int32_t start = 0; start <= value->length();) {
        int32_t comma = value->indexOf(',', start);
        int32_t end = comma < 0 ? value->length() : comma;
        if (end > start) hosts.push_back(value->mid(start, end - start));
        // After the last entry this moves start beyond the length, which ends the loop.
        start = end + 1;
      }
    }
  }
  out = hosts;
}
