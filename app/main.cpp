// zavo: the app under the device shell. Commands come from standard input
// (typed at a prompt, or played as a script from a program or a file);
// --tour plays the short tour.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/frame/AppDelegate.h"
#include "app/frame/AppShell.h"
#include "app/frame/AppTour.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/UIApplication.h"

namespace {

constexpr const char* kUsage =
    "usage: zavo [--shell [--keep-going] [--brief] | --tour] [--reply-wait SECONDS]\n"
    "            [--settings PATH] [--data-dir FOLDER]\n"
    "\n"
    "  --shell            run the app under the device shell (the default): commands\n"
    "                     come from standard input. Typed at a terminal, they are\n"
    "                     prompted for; written by a program (a pipe, a FIFO) or\n"
    "                     read from a file, they are played as a script (each\n"
    "                     command echoed, then the screen). Except from a file,\n"
    "                     the app lives on while the shell waits for a line. The\n"
    "                     shell's command help lists every command with an\n"
    "                     example. A script stops at the first\n"
    "                     command that reports a problem (a line starting with \"! \")\n"
    "                     and the exit status is 1 whenever one did, else 0\n"
    "  --keep-going       play the whole script even after a problem (the exit\n"
    "                     status is still 1), for exploring\n"
    "  --brief            after each command print only the screen's texts, controls\n"
    "                     and what changed (marked *), under the full tree's view\n"
    "                     numbers, instead of the whole view tree (the shell's\n"
    "                     `brief on` and `brief off` switch it too)\n"
    "  --reply-wait SECONDS  the longest the shell waits for the server's replies\n"
    "                     and the screen's pictures after a command before it\n"
    "                     prints the screen (default 1, for the tour 15; a request\n"
    "                     still unanswered then shows as under way)\n"
    "  --tour             play the short tour (intro pages, sign-in with a sample\n"
    "                     account, the tab bar and its badges, the unread poll), print\n"
    "                     every screen and exit 0 when every step did what it should\n"
    "  --settings PATH    the settings file (JSON); without it $ZAVO_SETTINGS, else the\n"
    "                     built-in defaults (the product server over https)\n"
    "  --data-dir FOLDER  where the app keeps its preferences, caches and store\n"
    "                     (overrides the settings' dataRoot; without either,\n"
    "                     $ZAVO_DATA_DIR, else ~/.local/share/zavo)\n"
    "  --help             show this text\n"
    "\n"
    "Pointing the app at another server: write a settings file such as\n"
    "  {\"serverAddress\": \"http://127.0.0.1:8765/index.php\",\n"
    "   \"imageHost\": \"http://127.0.0.1:8765\"}\n"
    "and pass it with --settings PATH (or set ZAVO_SETTINGS=PATH). Fields left out\n"
    "keep their defaults; scripts/run does this for the sample server.\n";

int usageError(const std::string& message) {
  std::fprintf(stderr, "zavo: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// A number of seconds from 0 to a day, or nothing.
std::optional<double> parseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double seconds = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !(seconds >= 0 && seconds <= 86400)) return std::nullopt;
  return seconds;
}

struct Options {
  bool tour = false;
  bool keepGoing = false;
  bool brief = false;
  double replyWait = -1;
  std::string dataDir;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--tour") {
      options.tour = true;
    } else if (arg == "--shell") {
      options.tour = false;
    } else if (arg == "--keep-going") {
      options.keepGoing = true;
    } else if (arg == "--brief") {
      options.brief = true;
    } else if (arg == "--reply-wait" || arg.starts_with("--reply-wait=")) {
      std::string value;
      if (arg == "--reply-wait") {
        if (i + 1 >= argc) return usageError(arg + " needs a value");
        value = argv[++i];
      } else {
        value = arg.substr(std::strlen("--reply-wait="));
      }
      const auto seconds = parseSeconds(value);
      if (!seconds) return usageError("--reply-wait needs a number of seconds, not \"" + value + "\"");
      options.replyWait = *seconds;
    } else if (arg == "--settings" || arg == "--data-dir") {
      if (i + 1 >= argc) return usageError(arg + " needs a value");
      if (arg == "--data-dir") options.dataDir = argv[i + 1];
      ++i;
    } else if (arg.starts_with("--settings=")) {
      continue;
    } else if (arg.starts_with("--data-dir=")) {
      options.dataDir = arg.substr(std::strlen("--data-dir="));
    } else {
      return usageError("unknown option " + arg);
    }
  }

  // Everything the app makes in its data folder is its user's alone (files
  // 0600, folders 0700), also what a library creates on its own.
  ::umask(077);
  setMainThreadToCurrent();
  NSError error;
  auto settings = Settings::loadFromCommandLine(argc, argv, &error);
  if (!settings) {
    std::fprintf(stderr, "zavo: %s\n", error.localizedDescription.c_str());
    return 1;
  }
  if (!options.dataDir.empty()) settings->dataRoot = options.dataDir;
  // Stores keep full paths made from the data root (a pending work's photo
  // files): a folder named from where the app was started would not be
  // found again by a launch from elsewhere.
  if (std::error_code failed; !settings->dataRoot.empty()) {
    const auto absolute = std::filesystem::absolute(settings->dataRoot, failed);
    if (!failed) settings->dataRoot = absolute.lexically_normal().string();
  }
  Settings::set(*settings);

  auto delegate = AppDelegate::init();
  int status = 0;
  if (options.tour) {
    // The tour's ten seconds pass on the manual clock; replies still come over the network.
    Clock::useManualClock(Clock::now());
    status = AppTour::run(delegate, std::cout, options.replyWait);
  } else {
    auto& application = UIApplication::sharedApplication();
    application.setDelegate(delegate);
    application.launchWithOptions(nullptr);
    // The app lives on while the shell waits for a line (typed at a
    // terminal, or written to a pipe or FIFO by a program); a file is played
    // as a script, its lines one after another.
    const auto shell = AppShell::forStandardInput<AppShell>(std::cin, std::cout);
    shell->setKeepGoing(options.keepGoing);
    shell->setBrief(options.brief);
    if (options.replyWait >= 0) shell->setReplyWaitSeconds(options.replyWait);
    status = shell->run();
    application.terminate();
  }
  // Background work still under way would run against shared objects while
  // the process tears them down: let replies and queues finish first, then
  // stop the network and drain what its last replies queued.
  RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() == 0; }, 5.0);
  RunLoopTesting::runUntilIdle();
  HTTPRequestManager::shutdownNetworking();
  RunLoopTesting::runUntilIdle();
  // A queue's own run loop may still be running on its thread (an upload
  // whose photos never all answered keeps its 2-second timer): destroying
  // the shared objects under it at exit corrupted the heap. The store was
  // closed on terminate; leave without running the destructors (a sanitized
  // build checks for leaks first).
  ProcessExit::withoutTeardown(status);
}
