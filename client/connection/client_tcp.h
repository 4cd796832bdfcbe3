// QVClientTcp: the concrete client, QVClientStream over one TCP connection.
// It owns the server address text and the socket, finds the server (the set
// address, else QV2HOST, else "localhost"; see server_address.h), connects
// with a 5-second limit and Nagle's algorithm off, and has the socket's
// notifications serviced by the thread's registry or by an async registry
// the caller names.
//
//   QVClientTcp client;
//   client.setServerAddress("render1/2");   // port 6260, default channel 2
//   client.connect();                       // QVClientException on failure
//
// Every connect reads the address anew and closes an old socket first (one
// the server closed before the client noticed). A socket failure of the
// connect becomes QVClientException "Quorvix connection failed, " and the
// socket's text. The socket's readable notification reads and dispatches
// one packet; its disconnect hook tells the connection layer.
//
// Destroying the client closes the socket without calling any listener.
//
// Threads: all operations on the caller's thread; notifications arrive on
// the thread that services the chosen registry, which must be the thread
// that drives the client.
#ifndef CLIENT_CONNECTION_CLIENT_TCP_H
#define CLIENT_CONNECTION_CLIENT_TCP_H

#include "client/connection/client_stream.h"
#include "system/net/client_socket.h"

class NBXFDAsyncRegistry;

class QVClientTcp : public QVClientStream {
public:
  static constexpr int32_t kConnectTimeoutMs = 5000;

  QVClientTcp();
  ~QVClientTcp() override;

  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  // Stored unchanged, parsed at the next connect; empty falls back to
  // QV2HOST and "localhost" again.
  void setServerAddress(const NBXString& address) override { address_ = address; }
  NBXString getServerAddress() override;
  // Whether the socket says it is connected.
  bool isOpen() override;

  void openConnection() override;
  void closeConnection() override;
  void readBytes(NBXBuffer& buffer, uint32_t n) override;
  void writeBytes(const NBXBuffer& buffer) override;

  // The registry that services the socket from its next registration on;
  // null for the thread's own. While the socket exists (registered with the
  // old one) a change raises QVClientException "Cannot change AsyncRegistry
  // while client is open".
  void setAsyncRegistry(NBXFDAsyncRegistry* registry);

private:
  class Socket : public NBXClientSocket {
  public:
    explicit Socket(QVClientTcp& client) : client_(client) {}
    NBXFDAsyncRegistry* getHandler() override;

  protected:
    void onReadable() override { client_.readAndDispatch(); }
    void onDisconnected() override { client_.onServerDisconnected(); }

  private:
    QVClientTcp& client_;
  };

  NBXString address_;
  Socket socket_;
  NBXFDAsyncRegistry* asyncRegistry_ = nullptr;
};

#endif
