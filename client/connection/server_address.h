// QVServerAddress: where a client finds its graphics server, parsed from an
// address text: a host name, optionally ":" and a port, optionally "/" and
// an output channel, in that order ("render1:6260/2", "render1/2", ":5").
//
//   QVServerAddress address = QVServerAddress::parse("x:3/5");  // x, 3, 5
//
// The channel is what follows the first "/", the port what follows the
// first ":" before it, each read as the C library's atoi reads a number (so
// text that is no number gives 0); the host is what remains. A missing or 0
// port means the default port 6260 and an empty host "localhost" (never the
// name lookup of an empty text, which finds the machine's outside address).
// A port outside 0 to 65535 is refused when the client connects.
//
// QV2HOST gives the address when a client has none set: the whole value for
// head 0, the N-th entry of its "," separated list for head N (counted from
// 1, empty entries too).
//
// Threads: values and pure functions; the default-host list is made once.
#ifndef CLIENT_CONNECTION_SERVER_ADDRESS_H
#define CLIENT_CONNECTION_SERVER_ADDRESS_H

#include "base/string.h"

#include <cstdint>
#include <vector>

struct QVServerAddress {
  static constexpr int32_t kDefaultPort = 6260;
  static constexpr char kDefaultHost[] = "localhost";

  NBXString host;
  int32_t port = 0;  // 0 when absent; saturates at the ends of int32
  int32_t channel = 0;

  static QVServerAddress parse(const NBXString& text);

  // The host to connect to: the default for an empty one.
  NBXString hostOrDefault() const;
  // The port to connect to: the default for 0; outside 0 to 65535
  // QVClientException "Quorvix connection failed, Wrong port number N.".
  int32_t portOrDefault() const;

  // head 0 (or below): the whole text; head N: its N-th entry; past the
  // last entry an empty text.
  static NBXString entryForHead(const NBXString& hosts, int32_t head);
  // The non-empty entries of QV2HOST, taken once (when first asked while it
  // is set) and kept for the process.
  static void getDefaultHosts(std::vector<NBXString>& out);
};

#endif
