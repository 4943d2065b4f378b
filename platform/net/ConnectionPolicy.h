#pragma once
// How requests use kept-alive connections, from the settings by default.
//
// A server closes a connection that stays idle for a few seconds. A request
// sent just as that happens meets a closed connection before any reply: a
// read is then asked again, but a write never is (the server may have acted
// on it), so a write goes out only on a connection that has been idle for a
// short while, or on a fresh one.

struct ConnectionPolicy {
  // A write uses a kept-alive connection only when it has been idle for
  // fewer whole seconds than this; 0 opens a fresh connection for every
  // write.
  long long writeMaxIdleSeconds = 2;

  // Settings::shared()'s writeConnectionMaxIdleSeconds.
  static ConnectionPolicy fromSettings();
};
