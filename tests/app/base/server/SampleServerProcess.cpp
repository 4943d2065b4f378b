/*
 * Runs the sample server as a child process for one test and talks to it over HTTP. start builds
 * the command line, launches the child with stdout on a pipe and stderr appended to server.log,
 * then reads the pipe until a settings line gives the server and image addresses. The HTTP helpers
 * all post to imageHost_, so they need a started server. restart stops the child and starts it
 * again with the saved extra arguments; stop kills and reaps it and closes the pipe. The log
 * helpers reread server.log on each call, and putOffTheWrite combines the fail switch, that log
 * and the manual clock to hold one write on the server.
 */
#include "tests/app/base/server/SampleServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/PatientClient.h"

namespace {

constexpr const char* kSettingsMark = "zavo-sample-server: settings ";
constexpr const char* kDataFolderMark = "zavo-sample-server: data folder ";

}  // namespace

// Stops with SIGTERM and waits for the child to exit; this does nothing when the server never
// started or was already stopped, since stop checks pid_ and output_.
SampleServerProcess::~SampleServerProcess() { stop(SIGTERM); }

std::string SampleServerProcess::logPath() const { return dataDir_.path() + "/server.log"; }

// Reads the first line of sms-outbox/<number>; no file gives nothing, and an empty file gives "".
std::optional<std::string> SampleServerProcess::smsCode(const std::string& number) const {
  std::ifstream file(dataDir() + "/sms-outbox/" + number);
  if (!file) return std::nullopt;
  std::string code;
  std::getline(file, code);
  return code;
}

// Keeps the first 3 and last 4 characters, e.g. "13912346161" gives "139****6161"; under 7
// characters, where those pieces would overlap, only "****" is returned.
std::string SampleServerProcess::masked(const std::string& number) {
  if (number.size() < 7) return "****";
  return number.substr(0, 3) + "****" + number.substr(number.size() - 4);
}

// Counts each "sample SMS to <masked> (" whose next "): " is followed at once by "the code is "
// (15 characters compared), so other messages to that number are not counted.
std::size_t SampleServerProcess::codesTexted(const std::string& masked) const {
  const std::string log = logText();
  const std::string line = "sample SMS to " + masked + " (";
  std::size_t count = 0;
  for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
    const std::size_t end = log.find("): ", at);
    if (end != std::string::npos && log.compare(end, 15, "): the code is ") == 0) ++count;
  }
  return count;
}

// With a temporary folder only the server knows its folder, so this is the path it printed at
// start ("" before then); otherwise it is the data subfolder of the TempFolder.
std::string SampleServerProcess::dataDir() const {
  return temporaryFolder_ ? printedDataDir_ : dataDir_.path() + "/data";
}

std::string SampleServerProcess::worldText() const { return fileText(dataDir() + "/world.json"); }

std::string SampleServerProcess::fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Non-string values go as their JSON text, e.g. 3 as "3"; no reply, a status other than 200 or an
// unparseable body all give null.
Value SampleServerProcess::post(const std::string& mod, const std::string& act, const Value& fields) const {
  httplib::Client client = patientClient(imageHost_);
  httplib::Params form;
  for (const auto& [key, value] : fields.items()) form.emplace(key, value.is_string() ? value.get<std::string>() : toJSON(value));
  const auto reply = client.Post("/index.php?app=api&mod=" + mod + "&act=" + act, form);
  if (!reply || reply->status != 200) return nullptr;
  return parseJSON(reply->body).value_or(nullptr);
}

std::optional<SampleServerProcess::Session> SampleServerProcess::signIn(const std::string& account,
                                                                       const std::string& password) const {
  const Value reply = post("SjUser", "authorize", {{"user", account}, {"password", password}});
  // Only status 1 in an object counts; missing token or user_id fields become "" rather than a
  // refusal.
  if (!reply.is_object() || reply.value("status", 0) != 1) return std::nullopt;
  const Value data = reply.value("data", Value::object());
  return Session{data.value("access_token", ""), data.value("user_id", "")};
}

std::string SampleServerProcess::tokenOf(const std::string& account, const std::string& password) const {
  const auto session = signIn(account, password);
  return session ? session->token : "";
}

std::string SampleServerProcess::tokenOfSampleUser(int user) const {
  // User 3 signs in as "13800000003" with "sample3".
  return tokenOf("1380000000" + std::to_string(user), "sample" + std::to_string(user));
}

Value SampleServerProcess::postAs(const std::string& token, const std::string& mod, const std::string& act,
                                  Value fields) const {
  // Any access_token already in `fields` is replaced; `fields` is a copy, so the caller's is
  // unchanged.
  fields["access_token"] = token;
  return post(mod, act, fields);
}

std::string SampleServerProcess::whoIs(const std::string& token) const {
  const Value reply = postAs(token, "SjUserCenter", "user_profile", Value::object());
  return statusOf(reply) == 1 ? dataOf(reply).value("user_id", "") : "";
}

int SampleServerProcess::statusOf(const Value& reply) { return reply.is_object() ? reply.value("status", -1) : -1; }

Value SampleServerProcess::dataOf(const Value& reply) {
  return reply.is_object() ? reply.value("data", Value::object()) : Value::object();
}

std::string SampleServerProcess::refusalOf(const Value& reply) {
  return reply.is_object() ? reply.value("error_info", "") : "";
}

std::string SampleServerProcess::photoCode(std::uint8_t grey) {
  // 16×12 pixels of 3 bytes each, all set to grey, encoded as JPEG at quality 0.9.
  const Bytes pixels(16 * 12 * 3, grey);
  return Base64::encode(UIImageJPEGRepresentation(UIImage::imageWithPixels(16, 12, CGPixelFormat::RGB8, pixels), 0.9));
}

std::size_t SampleServerProcess::uploadsKept() const {
  const std::filesystem::path folder = dataDir() + "/uploads";
  // The error_code form keeps exists from throwing; a missing folder counts 0, and every entry
  // counts, subfolders included, without descending into them.
  std::error_code none;
  return std::filesystem::exists(folder, none)
             ? static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()))
             : 0;
}

std::string SampleServerProcess::logText() const {
  std::ifstream in(logPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t SampleServerProcess::timesIn(const std::string& log, const std::string& text) {
  std::size_t count = 0;
  // Each search resumes one past the last hit, so overlapping matches count: "aa" in "aaa" counts
  // 2.
  for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

bool SampleServerProcess::waitForLog(const std::function<bool(const std::string& log)>& done) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
  // Rereads the whole log every 20 ms; the result is false only when the deadline passes with done
  // still false.
  while (!done(logText())) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool SampleServerProcess::control(const std::string& path, const std::string& form) const {
  httplib::Client client = patientClient(imageHost_);
  const auto reply = client.Post(path, form, "application/x-www-form-urlencoded");
  return reply && reply->status == 200;
}

bool SampleServerProcess::fail(const std::string& acts, const std::string& outcome) const {
  httplib::Client client = patientClient(imageHost_);
  const auto reply = client.Post("/sample/fail", httplib::Params{{"acts", acts}, {"outcome", outcome}});
  return reply && reply->status == 200;
}

std::string SampleServerProcess::writeMessages(const std::string& from, const std::string& to, int count,
                                               const std::string& text) const {
  httplib::Client client = patientClient(imageHost_);
  const auto reply = client.Post(
      "/sample/write-messages",
      httplib::Params{{"from", from}, {"to", to}, {"count", std::to_string(count)}, {"text", text}});
  if (!reply || reply->status != 200) return "";
  // Trailing newlines and carriage returns are cut; an empty body answers "", the same as a
  // refusal.
  std::string listId = reply->body;
  while (!listId.empty() && (listId.back() == '\n' || listId.back() == '\r')) listId.pop_back();
  return listId;
}

bool SampleServerProcess::advanceClock(double seconds) const {
  // std::to_string writes six decimals, e.g. "advance=1.000000".
  return control("/sample/clock", "advance=" + std::to_string(seconds));
}

bool SampleServerProcess::putOffTheWrite(const std::string& writeAct, const std::string& outcome,
                                         const std::function<void()>& tapWrite, const std::function<void()>& meanwhile,
                                         std::string* error) const {
  const auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  // The switch holds the next writeAct call for one second of the server's clock, then ends it as
  // outcome says.
  if (!this->fail(writeAct, "once+delay:1+" + outcome)) return fail("the server does not take the switch of " + writeAct);
  // Counted before the tap, so only a delay logged after it counts.
  const std::size_t waiting = timesLogged("delaying ");
  tapWrite();
  const bool arrived = RunLoopTesting::waitUntil(
      [&] {
        RunLoopTesting::runUntilIdle();
        return timesLogged("delaying ") > waiting;
      },
      kPatienceSeconds);
  if (!arrived) return fail("the write " + writeAct + " does not reach the server");
  meanwhile();
  // One second matches the delay of 1 set above and releases the held write.
  if (!advanceClock(1)) return fail("the server's clock does not move (is it on --manual-clock?)");
  return true;
}

bool SampleServerProcess::loseTheReadAfter(const std::string& writeAct, const std::string& outcome,
                                           const std::string& readAct, const std::function<void()>& tapWrite,
                                           std::string* error) const {
  bool switched = false;
  const bool done = putOffTheWrite(
      writeAct, outcome, tapWrite, [&] { switched = fail(readAct, "times:2+drop"); }, error);
  // A failed write step has already set error; only a refused read switch is reported here.
  if (done && !switched && error) *error = "the server does not take the switch of " + readAct;
  return done && switched;
}

bool SampleServerProcess::start(std::string* error, const std::vector<std::string>& extraArguments) {
  // Saved first, so restart repeats these arguments even after a failed start.
  extraArguments_ = extraArguments;
  // Every failure stops the child and closes the pipe, so a failed start leaves nothing running.
  const auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    stop(SIGTERM);
    return false;
  };
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return fail("no pipe");
  output_ = pipeEnds[0];

  const std::string program = BuildPaths::sampleServer();
  // Port 0 lets the server pick a free port, which is learned later from the settings line.
  std::vector<std::string> arguments = {program, "--port", "0"};
  if (!temporaryFolder_) {
    arguments.push_back("--data-dir");
    arguments.push_back(dataDir());
  }
  if (codeLifetime_) {
    arguments.push_back("--code-lifetime");
    arguments.push_back(std::to_string(*codeLifetime_));
  }
  arguments.push_back("--password-rounds");
  arguments.push_back(std::to_string(passwordRounds_));
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  // With a temporary folder of its own, the server picks its data folder there.
  const auto environment = temporaryFolder_ ? ChildProcess::environment({"TMPDIR"}, {"TMPDIR=" + *temporaryFolder_})
                                            : ChildProcess::environment();
  std::string problem;
  pid_ = ChildProcess::start(arguments,
                             {ChildProcess::descriptor(STDOUT_FILENO, pipeEnds[1]),
                              ChildProcess::file(STDERR_FILENO, logPath(), O_WRONLY | O_CREAT | O_APPEND, 0600)},
                             &problem, environment);
  // The parent's copy of the write end must close, or read would never see end of file when the
  // child exits early.
  close(pipeEnds[1]);
  if (pid_ < 0) return fail("cannot start " + program + ": " + problem);

  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto mark = output.find(kSettingsMark);
    const auto newline = mark == std::string::npos ? std::string::npos : output.find('\n', mark);
    // Parsed only once the newline after the mark has arrived, so a half-read line is never
    // parsed.
    if (newline != std::string::npos) {
      const auto start = mark + std::string(kSettingsMark).size();
      const auto settings = parseJSON(output.substr(start, newline - start));
      if (!settings || !settings->is_object()) return fail("unreadable settings line: " + output);
      // The data folder line is found only if it arrived no later than the end of the settings
      // line; otherwise printedDataDir_ keeps its value.
      const auto folder = output.find(kDataFolderMark);
      if (folder != std::string::npos) {
        const auto from = folder + std::string(kDataFolderMark).size();
        printedDataDir_ = output.substr(from, output.find('\n', from) - from);
      }
      serverAddress_ = settings->value("serverAddress", "");
      imageHost_ = settings->value("imageHost", "");
      return true;
    }
    pollfd ready{output_, POLLIN, 0};
    // The 200 ms poll lets the deadline be checked even while the server prints nothing.
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[512];
    const ssize_t count = read(output_, buffer, sizeof buffer);
    // A count of 0 means end of file: the child closed its output, so it will not print settings.
    if (count <= 0) return fail("the server stopped before serving; see " + logPath());
    output.append(buffer, static_cast<std::size_t>(count));
  }
  return fail("the server printed no settings in time: " + output);
}

Settings SampleServerProcess::settings() const {
  Settings settings = Settings::shared();
  settings.serverAddress = serverAddress_;
  settings.imageHost = imageHost_;
  // The app waits for the server as long as the suite waits for anything.
  settings.requestTimeout = kPatienceSeconds;
  return settings;
}

void SampleServerProcess::serveApp(const std::string& dataRoot) const {
  Settings app = settings();
  app.dataRoot = dataRoot;
  Settings::set(app);
}

std::string SampleServerProcess::writeAppSettings(const std::string& path) const {
  std::ofstream(path) << toJSON(
      Value{{"serverAddress", serverAddress_}, {"imageHost", imageHost_}, {"requestTimeout", kPatienceSeconds}});
  return path;
}

bool SampleServerProcess::restart(std::string* error, int signal) {
  stop(signal);
  // The new child gets a new port because start passes --port 0 again, and it gets the same
  // --data-dir unless a temporary folder is used.
  const std::vector<std::string> arguments = extraArguments_;
  return start(error, arguments);
}

void SampleServerProcess::stop(int signal) {
  if (pid_ > 0) {
    // waitpid blocks until the child exits and reaps it, so a signal the server ignores would
    // block here.
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
}
