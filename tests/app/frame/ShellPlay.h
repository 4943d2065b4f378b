#pragma once
// What a script played through the built app's device shell left behind, and
// the pieces of script the shell journeys share.

#include <string>

namespace ShellPlay {

// Signs in with the first sample account from the intro pages; the wait lets
// the square's first page and its pictures arrive, so view numbers hold.
inline constexpr const char* kSignIn =
    "tap 登录\n"
    "type 13800000001\n"
    "tap 密码\n"
    "type sample1\n"
    "tap 登录\n"
    "wait 2\n";

struct Played {
  int status = 0;
  std::string screens;
  std::string log;
};

// The screens printed from the command line at `at` of `played.screens` to
// the next command line.
inline std::string screensFrom(const Played& played, std::size_t at) {
  if (at == std::string::npos) return "";
  const auto next = played.screens.find("\n> ", at + 1);
  return played.screens.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

}  // namespace ShellPlay
