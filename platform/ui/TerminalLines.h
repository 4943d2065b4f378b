#pragma once
// The lines a person types at the device shell's prompt, read from a file
// descriptor that is a source of the main run loop while it listens: the
// loop runs as the prompt waits (timers fire, replies land, pictures load,
// as the app lives on on a phone between touches), and each chunk the
// terminal hands over is split into whole lines. A last line without its end
// counts once the input ends (Ctrl-D, a closed pipe).

#include <deque>
#include <optional>
#include <string>

class TerminalLines {
 public:
  explicit TerminalLines(int fd) : fd_(fd) {}
  ~TerminalLines() { stopListening(); }
  TerminalLines(const TerminalLines&) = delete;
  TerminalLines& operator=(const TerminalLines&) = delete;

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
