#pragma once
// A pipe for a test: the test writes what a person would type at a terminal
// into one end, the code under test reads the other. Both ends close when it
// goes; closing the write end early is the end of the input (Ctrl-D).

#include <unistd.h>

#include <string>
#include <string_view>

class TestPipe {
 public:
  TestPipe() {
    if (::pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
  }
  ~TestPipe() {
    for (const int end : ends_)
      if (end >= 0) ::close(end);
  }
  TestPipe(const TestPipe&) = delete;
  TestPipe& operator=(const TestPipe&) = delete;

  bool isOpen() const { return ends_[0] >= 0; }
  int readEnd() const { return ends_[0]; }
  // The whole text, or false.
  bool write(std::string_view text) {
    while (!text.empty()) {
      const ssize_t written = ::write(ends_[1], text.data(), text.size());
      if (written <= 0) return false;
      text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
  void closeWriteEnd() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    ends_[1] = -1;
  }

 private:
  int ends_[2];
};
