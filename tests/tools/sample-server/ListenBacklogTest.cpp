// A test server that binds through ListenBacklog keeps every connection a
// client opens while its accepting thread does not run: none is dropped by
// the system for want of room in the socket's queue.

#include "tools/sample-server/ListenBacklog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "tests/support/Patience.h"

namespace {

// Starts a connection to 127.0.0.1:port without waiting for it.
int startConnecting(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return sock;
}

// Whether every socket finished connecting within the shared patience.
bool allConnected(const std::vector<int>& sockets) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
  std::vector<bool> done(sockets.size(), false);
  for (;;) {
    std::vector<pollfd> waiting;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
      if (!done[i]) waiting.push_back({sockets[i], POLLOUT, 0});
    }
    if (waiting.empty()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::poll(waiting.data(), waiting.size(), 100);
    for (const pollfd& one : waiting) {
      if (!(one.revents & (POLLOUT | POLLERR | POLLHUP))) continue;
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(one.fd, SOL_SOCKET, SO_ERROR, &error, &length);
      if (error != 0) return false;
      for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (sockets[i] == one.fd) done[i] = true;
      }
    }
  }
}

TEST(ListenBacklogTest, ConnectionsWaitingToBeTakenAreKeptBeyondTheLibrarysFive) {
  httplib::Server server;
  const int port = ListenBacklog::bindRoomy(server, "127.0.0.1", 0);
  ASSERT_GT(port, 0);
  // The server never accepts: every connection waits in the queue, as when
  // a busy machine leaves the accepting thread unscheduled while a screen
  // asks for a page and its pictures at once.
  std::vector<int> sockets;
  for (int i = 0; i < 40; ++i) sockets.push_back(startConnecting(port));
  EXPECT_TRUE(allConnected(sockets));
  for (const int sock : sockets) ::close(sock);
}

TEST(ListenBacklogTest, APortInUseIsRefused) {
  httplib::Server first, second;
  const int port = ListenBacklog::bindRoomy(first, "127.0.0.1", 0);
  ASSERT_GT(port, 0);
  EXPECT_EQ(ListenBacklog::bindRoomy(second, "127.0.0.1", port), -1);
}

}  // namespace
