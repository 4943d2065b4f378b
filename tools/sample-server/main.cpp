// zavo-sample-server: the product server's API and the image host on
// loopback, for scripts/run and for trying the app by hand.

#include <signal.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/Value.h"
#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SampleSecrets.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/SampleSms.h"

namespace {

// The usage text goes to stdout on --help, and to stderr after each argument error.
constexpr const char* kUsage =
    "usage: zavo-sample-server [--port N] [--host ADDRESS] [--data-dir FOLDER] [--hold-uploads]\n"
    "                          [--hold-submits] [--drop-replies ACTS] [--refuse-follows]\n"
    "                          [--refuse-likes] [--fail ACTS=OUTCOME]... [--code-lifetime SECONDS]\n"
    "                          [--manual-clock] [--clock-at SECONDS] [--password-rounds N]\n"
    "\n"
    "  --port N           port to listen on (default 8765; 0 picks a free one)\n"
    "  --host ADDRESS     address to listen on (default 127.0.0.1)\n"
    "  --data-dir FOLDER  where the server keeps its world, uploads and SMS outbox; a folder that\n"
    "                     holds a world goes on from it (default: a new private folder in the\n"
    "                     temporary folder, printed at start)\n"
    "  --hold-uploads     hold every uploadImg request until POST /sample/hold-uploads with hold=0\n"
    "  --hold-submits     carry out every submitPost and postAct but hold its reply until\n"
    "                     POST /sample/hold-submits with hold=0\n"
    "  --drop-replies ACTS carry out every call of these actions (names split by commas, e.g.\n"
    "                     add_comment,message_send), then close its connection without a reply,\n"
    "                     as when the reply is lost on the way; POST /sample/drop-replies with\n"
    "                     acts=ACTS changes the list (acts= drops none)\n"
    "  --refuse-follows   refuse every add_interest and un_interest (\"关注失败，请稍后再试\") until\n"
    "                     POST /sample/refuse-follows with refuse=0\n"
    "  --refuse-likes     refuse every add_digg and del_digg (\"点赞失败，请稍后再试\") until\n"
    "                     POST /sample/refuse-likes with refuse=0\n"
    "  --fail ACTS=OUTCOME make every call of these actions fail (given again for more actions):\n"
    "                     ACTS are names split by commas: act (any module), Mod/act, or * (every\n"
    "                     call); OUTCOME is one of\n"
    "                       refuse         {\"status\":0,\"error_info\":\"示例服务器拒绝了 Mod/act\"}\n"
    "                       refuse:TEXT    the same with TEXT (to the end; refuse: is an empty\n"
    "                                      text, refuse:(null) the placeholder)\n"
    "                       refuse-silent  {\"status\":0} without error_info\n"
    "                       refuse-null    {\"status\":0,\"error_info\":null}\n"
    "                       drop           carry the call out, then close its connection unanswered\n"
    "                       lose           do not carry it out; close its connection unanswered\n"
    "                       garble:KIND    do not carry it out; answer a body no client can read:\n"
    "                                      empty-object, nulls, no-data, wrong-data, no-list,\n"
    "                                      not-object, cut, bad-utf8, deep, huge-number, html, empty\n"
    "                       edit:PATH      carry it out; answer as usual but without the member\n"
    "                                      PATH names (data, data.NAME); edit:PATH=JSON sets it\n"
    "                                      instead (JSON to the end), e.g. edit:data.user_id=null\n"
    "                       answer         carry it out and answer as usual\n"
    "                     after delay:SECONDS+ (the outcome waits that long on the server's clock)\n"
    "                     and/or once+ or times:N+ (only the next N calls), e.g.\n"
    "                     --fail add_digg,del_digg=delay:3+refuse:点赞失败\n"
    "                     --fail SjUser/register_step2=once+drop   --fail message_send=refuse-silent\n"
    "                     Refused calls change nothing. POST /sample/fail with acts=ACTS and\n"
    "                     outcome=OUTCOME switches them while running (outcome=none takes the\n"
    "                     switch off, reset=1 every one); GET /sample/fail lists them\n"
    "  --code-lifetime S  how long an SMS code stays good (default 600 seconds)\n"
    "  --manual-clock     for tests: the server's clock stands still until POST /sample/clock\n"
    "                     with advance=SECONDS moves it on (times read \"刚刚\", \"5分钟前\", ... by it)\n"
    "  --clock-at S       for tests: as --manual-clock, the clock standing at S seconds since 1970\n"
    "                     (a fresh world is dated from its day)\n"
    "  --password-rounds N for tests: hash passwords set from now on with N PBKDF2 rounds\n"
    "                     (default 100000, as the product server; each stored password\n"
    "                     keeps its own count, so a world stays readable either way)\n"
    "  --help             show this text\n"
    "\n"
    "Serves POST index.php?app=..&mod=..&act=.. and the pictures of the sample data set\n"
    "(<path>!w720.webp, <path>!168x168.webp, <path>!w720.jpg). A call it does not serve yet\n"
    "is answered {\"status\":0,\"error_info\":...}.\n"
    "A fresh world is dated from the moment it is made: its works, comments and messages are\n"
    "minutes to months old then, its current activities run over that day and a past one\n"
    "ended before it. Times read \"刚刚\", \"5分钟前\", \"3小时前\", \"04-28\" against the server's\n"
    "clock as it moves on.\n"
    "POST /sample/hold-uploads with the form field hold=1 holds uploadImg requests from then on;\n"
    "hold=0 lets every held one go and stops holding. POST /sample/hold-submits does the same\n"
    "for the replies of submitPost and postAct. POST /sample/drop-replies with acts=NAME,NAME\n"
    "drops the replies of those actions from then on (acts= none).\n"
    "POST /sample/refuse-follows (or /sample/refuse-likes) with refuse=1 refuses every follow and\n"
    "unfollow (like and unlike) from then on, changing nothing; refuse=0 takes them again.\n"
    "POST /sample/write-messages with from=ID, to=ID and count=N (and text=TEXT) has user from\n"
    "write N messages to user to at once (TEXT1 to TEXTN, \"消息\" unless given; at most 10000),\n"
    "as that many sends; it answers the conversation's list id.\n"
    "A one-time step carried out (sign-up's register_step2, the reset's updatePwd, binding's\n"
    "bindingPhoneTwo) and sent again the same (its reply lost) within the code lifetime is\n"
    "answered as done.\n"
    "A body above 8 MB (an upload) or 256 KB (any other call) is answered 413; a nickname\n"
    "above 20 UTF-16 units, an intro above 100, a work's text or a comment above 500, a\n"
    "message above 1000 and search words above 50 are refused with a text. An organiser\n"
    "can neither join nor review themselves in their own activity. Refused calls keep nothing.\n"
    "A name is one person's: names are compared as they show (NFKC, any run of spaces one\n"
    "blank, invisible characters left out), and a new account gets the first of 新用户<id>,\n"
    "新用户<id>_2, ... no one holds. A password has at least six characters (not bytes).\n"
    "\n"
    "Every change is kept in FOLDER/world.json (written whole and renamed into place, so a kill\n"
    "never leaves half of it): works, comments, likes, follows, activities, messages, profiles,\n"
    "passwords, uploads and sessions. A server started again on the same folder goes on from\n"
    "there; one server to a folder at a time. Its folders are 0700 and its files 0600.\n"
    "\n"
    "Sign-in opens a session with a random token. SMS codes (sign-up, password reset, phone\n"
    "binding) are random, never in a reply: each one is printed on its own log line,\n"
    "\"sample SMS to 139****1111 (注册): the code is ...\", and kept in FOLDER/sms-outbox/<number>.\n"
    "A number gets one code a minute and five an hour, and 5 wrong tries in that hour; the same\n"
    "request again within the minute (its reply lost) is answered as sent, with no new code.\n"
    "Numbers are the same with blanks, a leading +86 or a leading 0.\n"
    "\n"
    "Sample accounts (sign in with the number or the name, and the password beside them):\n"
    "  13800000001  sample1  小明\n"
    "  13800000002  sample2  阿青\n"
    "  13800000003  sample3  林间拍客\n"
    "  13800000004  sample4  Luna_摄影\n"
    "  13800000005  sample5  老周的胶片\n";

// Exits with 2 for a bad argument, which keeps it apart from the 1 returned when the data folder
// or the server cannot be started.
int usageError(const std::string& message) {
  std::fprintf(stderr, "zavo-sample-server: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

// The order of steps is: read the flags, block the stop signals, make or take the data folder, set
// the clock, point SMS at the outbox, start the server, run it on its own thread, print its
// addresses, then wait for a signal and shut down.
int main(int argc, char** argv) {
  // Everything the server writes is its user's alone.
  umask(077);
  SampleServerOptions options;
  // Stays at SampleSms's default unless --code-lifetime replaces it. It is applied only later, in
  // SampleSms::configure.
  double codeLifetime = SampleSms::kLifetimeSeconds;
  // Set only by --clock-at. When empty, a manual clock, if asked for, starts without a given time.
  std::optional<double> clockAt;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // These flags take no value. The pointer picks which option to switch on, and --manual-clock
    // sets the same movableClock that --clock-at also sets.
    bool* const switched = flag == "--hold-uploads"     ? &options.holdUploads
                           : flag == "--hold-submits"   ? &options.holdSubmits
                           : flag == "--refuse-follows" ? &options.refuseFollows
                           : flag == "--refuse-likes"   ? &options.refuseLikes
                           : flag == "--manual-clock"   ? &options.movableClock
                                                        : nullptr;
    // Giving a switch twice just sets it again. No flag on the command line turns a switch off.
    if (switched) {
      *switched = true;
      continue;
    }
    // Every flag that is not a switch takes the next argument, even an unknown one. So "--verbose"
    // given last is reported as needing a value rather than as an unknown option.
    if (i + 1 >= argc) return usageError(flag + " needs a value");
    // The ++i steps past the value, so the loop goes on at the next flag. A value that itself
    // starts with "--" is still taken as the value.
    const std::string value = argv[++i];
    if (flag == "--port") {
      char* end = nullptr;
      const long port = std::strtol(value.c_str(), &end, 10);
      // The empty check is needed because strtol on "" leaves end at the terminator and returns 0,
      // which would pass as a port. With the end check, "80x" is refused, while "0" is accepted.
      if (value.empty() || *end != '\0' || port < 0 || port > 65535) return usageError("bad port " + value);
      options.port = static_cast<int>(port);
    } else if (flag == "--drop-replies") {
      // A later --drop-replies replaces the list from an earlier one rather than adding to it.
      options.dropReplies = actionList(value);
    } else if (flag == "--fail") {
      std::string problem;
      // On failure, parse returns nothing and writes its reason into problem. Each --fail that
      // parses is appended, so several of them add up in the order given.
      auto change = SampleFailureSwitch::parse(value, &problem);
      if (!change) return usageError("bad --fail " + value + ": " + problem);
      options.failures.push_back(std::move(*change));
    } else if (flag == "--host") {
      options.host = value;
    } else if (flag == "--data-dir") {
      // A later --data-dir, like a later --host, overrides an earlier one.
      options.dataDir = value;
    } else if (flag == "--code-lifetime") {
      char* end = nullptr;
      codeLifetime = std::strtod(value.c_str(), &end);
      // strtod takes fractions, so "0.5" gives codes half a second of life, and 0 is accepted. A
      // negative value or trailing text is refused.
      if (value.empty() || *end != '\0' || codeLifetime < 0) return usageError("bad code lifetime " + value);
    } else if (flag == "--password-rounds") {
      char* end = nullptr;
      const long rounds = std::strtol(value.c_str(), &end, 10);
      // Only counts from 1 to 10'000'000 pass. The count is applied to SampleSecrets at once,
      // before the server or any password hash exists.
      if (value.empty() || *end != '\0' || rounds < 1 || rounds > 10'000'000) {
        return usageError("bad password rounds " + value);
      }
      SampleSecrets::setPasswordRounds(static_cast<int>(rounds));
    } else if (flag == "--clock-at") {
      char* end = nullptr;
      const double at = std::strtod(value.c_str(), &end);
      // isfinite refuses "inf" and "nan", which strtod would otherwise accept.
      if (value.empty() || *end != '\0' || !std::isfinite(at) || at < 0) return usageError("bad clock time " + value);
      clockAt = at;
      // Forcing movableClock means --clock-at alone is enough to get the manual clock.
      options.movableClock = true;
    } else {
      // The value after an unknown flag has already been taken, so only the flag is named here.
      return usageError("unknown option " + flag);
    }
  }

  // Signals are taken by sigwait below, not by any thread of the server.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // This has to come before any thread is started: threads inherit this mask, so neither the
  // serving thread nor threads it starts take SIGINT or SIGTERM. The signal then stays pending for
  // sigwait instead of ending the process.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Only without --data-dir. A folder that was given is used as it stands, whether or not it
  // exists yet.
  if (options.dataDir.empty()) {
    // A fresh folder only this user can reach, as mktemp -d makes: a fixed
    // name could be made first by anyone on the machine.
    std::string pattern = (std::filesystem::temp_directory_path() / "zavo-sample-server.XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer with random characters and creates the
    // folder with mode 0700. It returns null on failure, for example when the temporary folder
    // cannot be written.
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "zavo-sample-server: cannot make a data folder in %s\n",
                   std::filesystem::temp_directory_path().c_str());
      return 1;
    }
    // By now the pattern holds the name that mkdtemp picked, and that name is printed below.
    options.dataDir = pattern;
  }
  // clockAt is checked first because --clock-at also sets movableClock. Testing movableClock first
  // would drop the start time.
  if (clockAt)
    SampleClock::useManualAt(*clockAt);
  else if (options.movableClock)
    SampleClock::useManual();

  // The SMS outbox lives inside the data folder, and this is configured before the server exists
  // so that the first sign-up call already writes there with the chosen code lifetime.
  SampleSms::configure((std::filesystem::path(options.dataDir) / "sms-outbox").string(), codeLifetime);
  SampleServer server(options);
  std::string error;
  // On a failed start, nothing is running yet, so returning exits cleanly with status 1.
  if (!server.start(&error)) {
    std::fprintf(stderr, "zavo-sample-server: %s\n", error.c_str());
    return 1;
  }
  // The thread captures server by reference, which is sound because the thread is joined below
  // before server goes out of scope.
  std::thread serving([&server] { server.run(); });

  const Value settings = {{"serverAddress", server.baseAddress()}, {"imageHost", server.imageHost()}};
  std::printf("zavo-sample-server: data folder %s\n", options.dataDir.c_str());
  std::printf("zavo-sample-server: serving %s\n", server.baseAddress().c_str());
  std::printf("zavo-sample-server: image host %s\n", server.imageHost().c_str());
  // The settings line is one JSON object, so a script reading stdout can take serverAddress and
  // imageHost from a single line.
  std::printf("zavo-sample-server: settings %s\n", toJSON(settings).c_str());
  // stdout is fully buffered when it is a pipe, so without this flush a script waiting on these
  // lines could stall until exit.
  std::fflush(stdout);

  int received = 0;
  // This blocks until SIGINT or SIGTERM arrives. received gets the signal number, and either
  // signal leads to the same shutdown.
  sigwait(&signals, &received);
  // stop has to come first so that run returns. Joining without it would wait forever.
  server.stop();
  serving.join();
  return 0;
}
