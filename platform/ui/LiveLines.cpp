/*
 * Buffers the lines read from a descriptor while the main run loop watches it, splitting each
 * chunk at newlines and keeping any unfinished tail for the next chunk.
 */
#include "platform/ui/LiveLines.h"

#include <unistd.h>

#include <cerrno>

#include "platform/foundation/RunLoop.h"

void LiveLines::listen() {
  if (listening_ || ended_) return;
  listening_ = true;
  // The callback holds a raw this, so the source must be removed before the object goes; the
  // destructor does that.
  NSRunLoop::mainRunLoop().addReadSource(fd_, [this] { readAvailable(); });
}

void LiveLines::stopListening() {
  if (!listening_) return;
  listening_ = false;
  NSRunLoop::mainRunLoop().removeReadSource(fd_);
}

std::optional<std::string> LiveLines::takeLine() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

void LiveLines::readAvailable() {
  char chunk[4096];
  const ssize_t count = ::read(fd_, chunk, sizeof chunk);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count <= 0) {
    ended_ = true;
    if (!partial_.empty()) lines_.push_back(std::move(partial_));
    partial_.clear();
    stopListening();
    return;
  }
  // Example: tail "ab" plus chunk "c\nd" gives the line "abc" and leaves "d".
  partial_.append(chunk, static_cast<std::size_t>(count));
  std::size_t from = 0;
  for (auto end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n', from)) {
    lines_.push_back(partial_.substr(from, end - from));
    from = end + 1;
  }
  partial_.erase(0, from);
}
