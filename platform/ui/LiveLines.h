#pragma once
// The lines that come on an input that can keep the device shell waiting (a
// terminal a person types at, a pipe, a FIFO or a socket a program writes
// to), read from a file descriptor that is a source of the main run loop
// while it listens: the loop runs while no line has come (timers fire,
// replies land, pictures load, as the app lives on on a phone between
// touches), and each chunk the input hands over is split into whole lines. A
// last line without its end counts once the input ends (Ctrl-D, the writer
// closing its end).

#include <deque>
#include <optional>
#include <string>

class LiveLines {
 public:
  explicit LiveLines(int fd) : fd_(fd) {}
  ~LiveLines() { stopListening(); }
  LiveLines(const LiveLines&) = delete;
  LiveLines& operator=(const LiveLines&) = delete;

  // Watches the descriptor on the main run loop, until stopListening or the
  // end of the input.
  void listen();
  void stopListening();

  bool hasLine() const { return !lines_.empty(); }
  bool ended() const { return ended_; }
  // The next whole line, without its end; nothing when none has come.
  std::optional<std::string> takeLine();

 private:
  // One read of what the descriptor has (it said it has something).
  void readAvailable();

  const int fd_;
  std::string partial_;
  std::deque<std::string> lines_;
  bool ended_ = false;
  bool listening_ = false;
};
