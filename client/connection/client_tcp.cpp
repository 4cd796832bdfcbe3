/*
 * Runs the stream client over a single TCP socket. openConnection finds and parses the address
 * text, connects the socket and only then announces the open stream. From there the nested Socket
 * passes readable and disconnect notifications back to the client, while readBytes and writeBytes
 * move data over that same socket. The chosen registry is kept in the client and handed to the
 * socket whenever it asks for its handler.
 */
#include "client/connection/client_tcp.h"

#include "client/class_definition.h"
#include "client/connection/packet.h"
#include "client/connection/server_address.h"
#include "client/setting.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "system/net/socket_exception.h"

// Socket's constructor only stores this reference. It must not use the client yet, because
// asyncRegistry_ is declared after socket_ and is not initialized at this point.
QVClientTcp::QVClientTcp() : socket_(*this) {}

QVClientTcp::~QVClientTcp() { socket_.close(); }

const NBXClass* QVClientTcp::getClass() const { return staticClass(); }

NBXClass* QVClientTcp::staticClass() {
  // Built once, on the first call. Calling the parent's staticClass() in the initializer makes the
  // parent descriptor exist first, whatever order the files are initialized in.
  static NBXClass* const descriptor =
      qvDefineClass("QVClientTcp", NBXModifiers::kInitial, QVClientStream::staticClass());
  return descriptor;
}

NBXString QVClientTcp::getServerAddress() {
  if (!address_.isEmpty()) return address_;
  // A head past the end of the list gives an empty text, which parse and the defaults turn into
  // localhost and 6260: "a,b" with head 3 does so.
  if (std::optional<NBXString> hosts = QVSetting("QV2HOST")) {
    return QVServerAddress::entryForHead(*hosts, getHead());
  }
  return QVServerAddress::kDefaultHost;
}

bool QVClientTcp::isOpen() { return socket_.isConnected(); }

void QVClientTcp::openConnection() {
  NBXString text = getServerAddress();
  debugLine("connecting to ", text);
  QVServerAddress address = QVServerAddress::parse(text);
  // A bad port raises here, before the close below, so an existing connection survives it.
  int32_t port = address.portOrDefault();
  socket_.close();
  try {
    socket_.setPortByService(NBXString(), static_cast<uint32_t>(port));
    socket_.setHost(address.hostOrDefault());
    socket_.setConnectTimeout(kConnectTimeoutMs);
    socket_.connect(true);
    socket_.setNagleBuffer(false);
  } catch (const NBXSocketException& e) {
    NBXString message("Quorvix connection failed, ");
    message.append(e.what());
    throw QVClientException(message);
  }
  // The channel is set before onStreamOpened, so code run from there already sees the one named in
  // the address.
  setDefaultChannel(address.channel);
  debugLine("connected to ", text);
  onStreamOpened();
}

void QVClientTcp::closeConnection() { socket_.close(); }

void QVClientTcp::readBytes(NBXBuffer& buffer, uint32_t n) {
  // n is bounded by the framing (a header, or a checked payload length).
  buffer = socket_.readBuffer(static_cast<int32_t>(n), true);
}

void QVClientTcp::writeBytes(const NBXBuffer& buffer) { socket_.writeBuffer(buffer, true); }

void QVClientTcp::setAsyncRegistry(NBXFDAsyncRegistry* registry) {
  // Naming the registry already in use is accepted even while the socket is open.
  if (registry == asyncRegistry_) return;
  if (socket_.isOpen()) throw QVClientException("Cannot change AsyncRegistry while client is open");
  asyncRegistry_ = registry;
}

NBXFDAsyncRegistry* QVClientTcp::Socket::getHandler() {
  return client_.asyncRegistry_ ? client_.asyncRegistry_ : NBXClientSocket::getHandler();
}

static const NBXClassRegistration registerClientTcp(&QVClientTcp::staticClass);
