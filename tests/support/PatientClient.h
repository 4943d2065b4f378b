#pragma once
// An HTTP client for tests that waits as long as the suite's patience says
// for connecting, reading and writing, never the library's few seconds: on a
// loaded machine a server (a sign-in that hashes a password, a world written
// whole) may take far longer to answer than it does on an idle one.

#include <httplib.h>

#include <ctime>
#include <string>

#include "tests/support/Patience.h"

inline httplib::Client patientClient(const std::string& origin) {
  httplib::Client client(origin);
  const auto seconds = static_cast<time_t>(kPatienceSeconds);
  client.set_connection_timeout(seconds);
  client.set_read_timeout(seconds);
  client.set_write_timeout(seconds);
  return client;
}
