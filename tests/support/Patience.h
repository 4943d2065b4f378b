#pragma once
// How long a test waits (real time) for an event it needs before it calls
// the event lost: a reply, a request reaching a server, a line from a program
// it started. The tests wait on the event itself, never on a span of time;
// this bound only ends a test whose event never comes, and leaves room for a
// machine that runs several builds and test runs at once.
inline constexpr double kPatienceSeconds = 60;
