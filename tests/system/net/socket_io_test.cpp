/*
 * Checks reading, writing, connection state and options of a client socket against a plain
 * loopback peer. The fixture connects the socket, takes the peer from the listener and clears the
 * recorded hooks, so each test starts with an open connection and an empty list. Tests that need
 * both ends to move at once put the peer on a helper thread. Where the number of system calls
 * matters, a WinSockCalls object is created after the data has arrived, so it sees the read alone.
 */
#include "system/fd/fd_handler_window.h"
#include "system/net/client_socket.h"
#include "system/net/socket_exception.h"

#include "tests/support/fd_test.h"
#include "tests/support/loopback.h"
#include "tests/support/memory_log.h"
#include "tests/support/watchdog.h"
#include "tests/system/net/hooked_socket.h"
#include "tests/system/net/winsock_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Hooks = std::vector<std::string>;

// The i / 251 term breaks the period of 256 that i * 7 alone would have. Byte 0 is 0, while byte
// 4096 is 16 (28672 + 16, cut to eight bits), so a piece of 4096 bytes that is lost, repeated or
// swapped changes the comparison.
std::string pattern(size_t length) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// A socket connected to a plain loopback peer.
class SocketIOTest : public FDTest {
protected:
  void SetUp() override {
    socket_.setHost("127.0.0.1");
    socket_.setPort(listener_.port());
    socket_.connect(true);
    peer_ = listener_.accept();
    socket_.hooks.clear();
  }
  void TearDown() override { closePeer(); }

  // This name hides the WinSock function inside the fixture, hence the :: in the body.
  void send(const std::string& bytes) {
    ::send(peer_, bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  void closePeer() {
    if (peer_ != INVALID_SOCKET) closesocket(peer_);
    // Marks the peer as closed, so TearDown does nothing after a test that closed it itself.
    peer_ = INVALID_SOCKET;
  }
  // Waits until this many bytes wait to be read.
  bool unreadReaches(u_long bytes) {
    const DWORD start = GetTickCount();
    u_long unread = 0;
    // FIONREAD tells how much can be read without taking it. The loop also ends when the call
    // fails or 5 seconds have passed, and the result is then false unless enough had arrived.
    while (ioctlsocket(socket_.getSocket(), FIONREAD, &unread) == 0 && unread < bytes &&
           GetTickCount() - start < 5000)
      Sleep(5);
    return unread >= bytes;
  }

  loopback::Listener listener_;
  HookedSocket socket_;
  SOCKET peer_ = INVALID_SOCKET;
};

TEST_F(SocketIOTest, ReadWithAllCollectsThePiecesThePeerSent) {
  HelperThread writer([&] {
    send("hello");
    // The pause lets the first 5 bytes arrive alone, so the read has to go on for the other 7 to
    // fill its 12.
    Sleep(50);
    send(" world!");
  });
  char bytes[12];
  EXPECT_EQ(socket_.read(bytes, 12, true), 12);
  EXPECT_EQ(std::string(bytes, 12), "hello world!");
  EXPECT_TRUE(socket_.getEvents() & NBXFDEvent::READ);
}

TEST_F(SocketIOTest, ReadWithoutAllTakesWhatIsThere) {
  send("hello");
  ASSERT_TRUE(unreadReaches(5));
  char bytes[12];
  EXPECT_EQ(socket_.read(bytes, 12, false), 5);
  // An open connection with nothing to read gives 0. A closed one is reported by an exception
  // instead, so the two cannot be confused.
  EXPECT_EQ(socket_.read(bytes, 12, false), 0);
  EXPECT_TRUE(socket_.getEvents() & NBXFDEvent::READ);
  EXPECT_TRUE(socket_.isOpen());
}

TEST_F(SocketIOTest, ReadBufferReadsStraightIntoTheBufferInPieces) {
  const std::string sent = pattern(10000);
  send(sent);
  ASSERT_TRUE(unreadReaches(10000));
  // Created after the wait, because unreadReaches calls ioctlsocket and would be counted as well.
  WinSockCalls calls;
  const NBXBuffer buffer = socket_.readBuffer(10000, true);
  ASSERT_EQ(buffer.getSize(), 10000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.getData()), 10000), sent);
  std::vector<int> pieces;
  for (const WinSockCalls::Received& received : calls.received()) {
    pieces.push_back(received.result);
    // Each recv must have written inside the memory of the returned buffer, which rules out a
    // temporary buffer and a copy.
    EXPECT_GE(received.buffer, reinterpret_cast<const char*>(buffer.getData()));
    EXPECT_LE(received.buffer + received.length,
              reinterpret_cast<const char*>(buffer.getData()) + buffer.getSize());
  }
  // 4096 + 4096 + 1808 = 10000: full pieces first, then the rest.
  EXPECT_EQ(pieces, (std::vector<int>{4096, 4096, 1808}));
}

// The socket is registered with a window handler: re-arming READ after every
// piece costs no call while READ is wanted anyway.
TEST_F(SocketIOTest, ReadOfManyBytesCostsOneCallAPiece) {
  NBXFDHandlerWindow handler;
  handler.makeDefault();
  ASSERT_TRUE(socket_.isRegistered());
  const std::string sent = pattern(100000);
  HelperThread writer([&] { send(sent); });
  // The writer finishes while nobody reads, so all the data lies in the socket buffers before
  // counting starts.
  writer.join();
  ASSERT_TRUE(unreadReaches(100000));
  WinSockCalls calls;
  const NBXBuffer buffer = socket_.readBuffer(100000, true);
  EXPECT_EQ(buffer.getSize(), 100000u);
  // 24 pieces of 4096 make 98304 bytes and a last one of 1696 makes 100000. The equal total below
  // shows that no select, ioctlsocket or event selection came between them.
  EXPECT_EQ(calls.count("recv"), 25);
  EXPECT_EQ(calls.total(), 25);
}

TEST_F(SocketIOTest, PeerClosingDuringAReadDisconnectsWhileTheSocketIsOpen) {
  send("abc");
  closePeer();
  char bytes[10];
  EXPECT_THROW(socket_.read(bytes, 10, true), NBXSocketDisconnectedException);
  // Here the read itself finds the close, so the hook runs before the socket closes. The handler's
  // close notification gives the opposite order.
  EXPECT_EQ(socket_.hooks, (Hooks{"disconnected open", "closing"}));
  EXPECT_FALSE(socket_.isOpen());
  EXPECT_FALSE(socket_.isRegistered());
}

TEST_F(SocketIOTest, ReadWithoutAllReturnsWhatCameBeforeThePeerClosed) {
  send("abc");
  closePeer();
  ASSERT_TRUE(unreadReaches(3));
  // The close can arrive after the data. The pause lets it get there, so the first read has both
  // before it and must still hand over the 3 bytes.
  Sleep(50);
  char bytes[10];
  EXPECT_EQ(socket_.read(bytes, 10, false), 3);
  EXPECT_THROW(socket_.read(bytes, 10, false), NBXSocketDisconnectedException);
}

TEST_F(SocketIOTest, WriteWithoutAllStopsWhenThePeerDoesNotRead) {
  // 16 << 20 is 16777216 bytes, more than the buffers of both ends take while the peer reads
  // nothing.
  const std::string bytes = pattern(16 << 20);
  const int32_t sent = socket_.write(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, static_cast<int32_t>(bytes.size()));
  EXPECT_TRUE(socket_.getEvents() & NBXFDEvent::WRITE);
}

TEST_F(SocketIOTest, WriteWithAllWaitsForRoom) {
  const std::string bytes = pattern(4 << 20);
  std::string received;
  // The write below returns only when everything is handed over, so the peer has to be emptied on
  // another thread.
  HelperThread reader([&] {
    char piece[65536];
    int got;
    // A recv result of 0 or less ends the loop as well, so a broken connection fails the
    // comparison instead of hanging the join.
    while (received.size() < bytes.size() && (got = recv(peer_, piece, sizeof piece, 0)) > 0)
      received.append(piece, got);
  });
  EXPECT_EQ(socket_.writeBuffer(NBXBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), true),
            static_cast<int32_t>(bytes.size()));
  reader.join();
  // Comparing inside EXPECT_TRUE keeps 4 MiB of bytes out of the failure message.
  EXPECT_TRUE(received == bytes);
}

TEST_F(SocketIOTest, IsConnectedUntilTheConnectionIsGone) {
  EXPECT_TRUE(socket_.isConnected());
  send("x");
  ASSERT_TRUE(unreadReaches(1));
  EXPECT_TRUE(socket_.isConnected());
  char byte;
  // The waiting byte is taken first, so that what makes the socket ready afterwards is the peer's
  // close and not old data.
  socket_.read(&byte, 1, true);
  closePeer();
  loopback::waitReady(socket_.getSocket(), false, 2000);
  EXPECT_FALSE(socket_.isConnected());
}

TEST_F(SocketIOTest, IsConnectedAnswersFalseForASocketShutDownOrGone) {
  shutdown(socket_.getSocket(), SD_BOTH);
  EXPECT_FALSE(socket_.isConnected());
  // Catches what the calls on the dead handle may report. The texts are not compared here.
  MemoryLog log;
  closesocket(socket_.getSocket());  // behind the socket's back
  EXPECT_FALSE(socket_.isConnected());
  socket_.close();
  EXPECT_FALSE(socket_.isConnected());
}

TEST_F(SocketIOTest, OptionsOfAnOpenAndOfAClosedSocket) {
  socket_.setKeepAlive(true);
  socket_.setNagleBuffer(false);
  BOOL noDelay = FALSE;
  int length = sizeof noDelay;
  // The option is read back from the system. TCP_NODELAY is the reverse of the setting, so
  // switching the Nagle buffer off must give a true value.
  getsockopt(socket_.getSocket(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&noDelay),
             &length);
  EXPECT_TRUE(noDelay);
  EXPECT_EQ(socket_.setTypeOfService(0xFF), 0);

  // Started after the calls on the open socket, so the list below holds only what the closed one
  // reports. Those calls log an error and do not throw.
  MemoryLog log;
  socket_.close();
  socket_.setBlocking(true);
  socket_.setKeepAlive(true);
  socket_.setNagleBuffer(true);
  EXPECT_EQ(log.reports(), (std::vector<std::string>{
                               "ERROR libNBX|Can't set blocking mode for closed socket!",
                               "ERROR libNBX|Can't set KeepAlive mode for closed socket!",
                               "ERROR libNBX|Can't set NagleBuffer mode for closed socket!"}));
}

}  // namespace
