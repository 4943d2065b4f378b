#pragma once
// Ends the connection a request came on without a byte of reply, as when a
// reply is lost on the way after the server has acted on the call: the
// client sees its connection close with nothing read. The sample server and
// the loopback test server both use it from a request's handler.
//
// The HTTP library offers no way to do this from a handler, so the
// connection's socket is found among the process's open descriptors by its
// two addresses (the server's end: local address the request's local one,
// peer its remote one) and replaced with /dev/null. The socket closes with
// that; the library's writing of the reply then fails (a descriptor that is
// no socket raises no signal) and it closes the descriptor as usual. The
// handler runs on the thread that serves the connection, so the descriptor
// cannot close under it meanwhile.

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace UnansweredConnection {

namespace detail {

// Whether a socket address is `ip` and `port`, written as the library writes
// a request's addresses (numeric host).
inline bool isEndpoint(const sockaddr_storage& address, socklen_t length, const std::string& ip, int port) {
  char host[NI_MAXHOST] = {};
  char service[NI_MAXSERV] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return false;
  }
  return ip == host && std::to_string(port) == service;
}

}  // namespace detail

// Closes the connection of `request` unanswered; false when its socket was
// not found (the reply then goes out as usual).
inline bool close(const httplib::Request& request) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
      continue;
    }
    if (!detail::isEndpoint(local, localLength, request.local_addr, request.local_port) ||
        !detail::isEndpoint(peer, peerLength, request.remote_addr, request.remote_port)) {
      continue;
    }
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0) return false;
    const bool replaced = ::dup3(nothing, fd, O_CLOEXEC) == fd;
    ::close(nothing);
    return replaced;
  }
  return false;
}

}  // namespace UnansweredConnection
