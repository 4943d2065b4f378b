#pragma once
// The HTTP library listens with room for five connections waiting to be
// taken. A screen asks for a page and its dozen pictures at once, each on a
// connection of its own; when the machine is busy and the accepting thread
// is slow to run, the sixth is dropped by the system, and after a second's
// retry the client sees it reset with its request unanswered. Both servers
// (the sample server and the loopback test server) bind through this, which
// lets the socket hold as many waiting connections as the system allows.

#include <sys/socket.h>

#include <httplib.h>

#include <memory>
#include <string>

namespace ListenBacklog {

// Binds `server` to `host` and `port` (0: any free port) as its
// bind_to_any_port and bind_to_port do, refuses a port another server
// holds, and widens the queue of the socket it made: listening again on a
// listening socket changes only the length of its queue. Returns the port,
// or -1 when it cannot be bound.
inline int bindRoomy(httplib::Server& server, const std::string& host, int port) {
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  server.set_socket_options([listening](socket_t sock) {
    // The library's own options would let a second server take the same
    // port and share its connections; a port in use is refused instead.
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // A name with several addresses makes a socket for each until one
    // binds; the last made is the one listening.
    *listening = sock;
  });
  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound > 0 && *listening != INVALID_SOCKET) ::listen(*listening, SOMAXCONN);
  return bound > 0 ? bound : -1;
}

}  // namespace ListenBacklog
