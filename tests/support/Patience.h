#pragma once
// How long a test waits (real time) for an event it needs before it calls
// the event lost: a reply, a request reaching a server, a line from a program
// it started. The tests wait on the event itself, never on a span of time;
// this bound only ends a test whose event never comes, and leaves room for a
// machine that runs several builds and test runs at once. Every client a test
// runs waits this long too (tests/support/PatientClient.h, the app's request
// time-out in the servers' settings, the shell's --reply-wait).

#include <string>

inline constexpr double kPatienceSeconds = 60;

// The patience as a program's argument: "60".
inline std::string patienceArgument() { return std::to_string(static_cast<long>(kPatienceSeconds)); }
