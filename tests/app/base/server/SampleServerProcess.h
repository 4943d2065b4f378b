#pragma once
// The built zavo-sample-server, started on a free port with a data folder of
// its own for one test and stopped (by its process id) when the test ends;
// when the test process ends without stopping it (a crash, SIGKILL), the
// kernel ends the server with it (tests/support/ChildProcess.h). Its log goes
// to "server.log" beside its data folder.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/foundation/Value.h"
#include "tests/platform/foundation/TempFolder.h"

class SampleServerProcess {
 public:
  SampleServerProcess() = default;
  ~SampleServerProcess();
  SampleServerProcess(const SampleServerProcess&) = delete;
  SampleServerProcess& operator=(const SampleServerProcess&) = delete;

  // Starts the program and waits (real time, at most a minute: a busy machine
  // is slow to start it) for the settings line it prints once it serves;
  // false with a reason otherwise.
  // `extraArguments` follow the port and data folder (e.g. --hold-uploads).
  bool start(std::string* error, const std::vector<std::string>& extraArguments = {});
  // Ends the server with `signal` (SIGKILL: as a crash would) and starts it
  // again on the same data folder with the same arguments and a new port.
  bool restart(std::string* error, int signal);
  // The settings in force with the server as product server and image host,
  // the app's requests waiting for it as long as the suite's patience says.
  Settings settings() const;
  // Puts those settings in force for the app under test, with its data kept
  // in `dataRoot`.
  void serveApp(const std::string& dataRoot) const;
  // Writes the app's settings file (this server, its image host and the
  // suite's patience as the request time-out) as `path`, for the built app's
  // --settings; answers `path`.
  std::string writeAppSettings(const std::string& path) const;
  std::string logPath() const;
  // The running server's process id (-1 when none runs).
  pid_t pid() const { return pid_; }
  // How long the server keeps an SMS code good (its --code-lifetime); set
  // before start. 0 makes every code expired when it is checked.
  void setCodeLifetime(double seconds) { codeLifetime_ = seconds; }
  // The PBKDF2 rounds of the passwords the server sets (its
  // --password-rounds); set before start. Tests pass few by default, so a
  // sign-up or a reset is quick on a busy machine; the product's count is
  // kept by the server's own default.
  static constexpr int kTestPasswordRounds = 1000;
  void setPasswordRounds(int rounds) { passwordRounds_ = rounds; }
  // The current SMS code of `number`, from the server's code store (its
  // outbox); nothing when none is good.
  std::optional<std::string> smsCode(const std::string& number) const;
  // A number as the log writes it: "139****6161".
  static std::string masked(const std::string& number);
  // How many codes the log says were texted to `masked`.
  std::size_t codesTexted(const std::string& masked) const;
  // The server's data folder (its world, uploads and outbox).
  std::string dataDir() const;
  // The world file as the server last wrote it into its data folder.
  std::string worldText() const;
  // A file's whole text ("" when it cannot be read).
  static std::string fileText(const std::string& path);
  // Set before start: the server is given no data folder and TMPDIR is
  // `folder`, so it makes one of its own there (dataDir() is what it printed).
  void useTemporaryFolder(const std::string& folder) { temporaryFolder_ = folder; }

  // Posts a form to index.php (mod and act added) as a client would and
  // answers the reply's envelope; null when there was no readable reply.
  Value post(const std::string& mod, const std::string& act, const Value& fields) const;
  // Signs in with the server's sign-in call, as the app does: the session's
  // token and the user's id, or nothing when refused. The only way a test
  // gets a session: tokens are random.
  struct Session {
    std::string token;
    std::string userId;
  };
  std::optional<Session> signIn(const std::string& account, const std::string& password) const;
  // The token of a sign-in, or "" when it was refused.
  std::string tokenOf(const std::string& account, const std::string& password) const;
  // The same for sample user `user` of the world the server starts with (1
  // to 9: 1380000000<user>, password "sample<user>").
  std::string tokenOfSampleUser(int user) const;
  // `post` for the session of `token` (its access_token).
  Value postAs(const std::string& token, const std::string& mod, const std::string& act, Value fields) const;
  // The user id a token speaks for (its own profile), or "" when none.
  std::string whoIs(const std::string& token) const;
  // A reply's status (-1 when there is none) and data (an empty dictionary
  // when there is none).
  static int statusOf(const Value& reply);
  static Value dataOf(const Value& reply);
  // A reply's refusal text, error_info ("" when there is none).
  static std::string refusalOf(const Value& reply);
  // A small JPEG of one grey level as Base64, as the app uploads a photo.
  static std::string photoCode(std::uint8_t grey);
  // How many entries the server's uploads folder holds (0 while there is none).
  std::size_t uploadsKept() const;
  // What the server has logged so far.
  std::string logText() const;
  // How many times `text` stands in `log`; in the log so far (e.g. a call's
  // "SjSqu/comment_squ_list ").
  static std::size_t timesIn(const std::string& log, const std::string& text);
  std::size_t timesLogged(const std::string& text) const { return timesIn(logText(), text); }
  // Waits (real time, at most the shared patience) until `done` holds of the
  // server's log: for something it does on its own threads.
  bool waitForLog(const std::function<bool(const std::string& log)>& done) const;
  // POSTs a form to one of the server's own controls (/sample/hold-uploads,
  // /sample/hold-submits, /sample/drop-replies, /sample/fail, /sample/clock);
  // whether it answered 200.
  bool control(const std::string& path, const std::string& form) const;
  // Makes the calls of `acts` fail as `outcome` says (POST /sample/fail, see
  // the server's --fail: "add_digg,del_digg" and "delay:3+refuse", "once+drop",
  // "refuse:文本", "none", ...); whether the server took it.
  bool fail(const std::string& acts, const std::string& outcome) const;
  // User `from` writes `count` messages to user `to` at once (POST
  // /sample/write-messages: `text` followed by 1 to `count`); the
  // conversation's list id, or "" when the server refused.
  std::string writeMessages(const std::string& from, const std::string& to, int count,
                            const std::string& text = "消息") const;
  // Moves the server's clock on; it must have been started with --manual-clock.
  bool advanceClock(double seconds) const;
  // A write put off on the server (started with --manual-clock): `tapWrite`
  // sends the write `writeAct`, which waits on the server's clock (the main
  // loop pumped until it is there); then `meanwhile` runs, and the write ends
  // as `outcome` says ("drop": carried out, its reply lost; "lose": lost on
  // its way in). False, with the reason in `error`, when a step fails.
  bool putOffTheWrite(const std::string& writeAct, const std::string& outcome, const std::function<void()>& tapWrite,
                      const std::function<void()>& meanwhile, std::string* error = nullptr) const;
  // The same with `readAct` switched, while the write waits, to lose its next
  // two replies (a lost read is asked once more): "reply lost and read-back
  // failed".
  bool loseTheReadAfter(const std::string& writeAct, const std::string& outcome, const std::string& readAct,
                        const std::function<void()>& tapWrite, std::string* error = nullptr) const;

 private:
  void stop(int signal);

  pid_t pid_ = -1;
  std::vector<std::string> extraArguments_;
  int output_ = -1;
  std::string serverAddress_;
  std::string imageHost_;
  std::optional<double> codeLifetime_;
  int passwordRounds_ = kTestPasswordRounds;
  std::optional<std::string> temporaryFolder_;
  std::string printedDataDir_;
  TempFolder dataDir_;
};
