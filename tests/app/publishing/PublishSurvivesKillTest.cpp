// A work outlives the app being killed while it is sent, as a person would
// meet it: the built app sends a 3-photo work from the device shell to the
// built sample server and is ended with SIGKILL, then started again on the
// same data folder. The square shows the work on top as failed; "重发"
// publishes it once, with each photo once. Killed either while the server
// holds its photos (uploadImg held). Or killed after the server has made the
// work but before its reply came (the submit's reply held): the next launch
// reads the works the server holds before it shows anything, finds the work
// and shows it published, never failed, and sends nothing again. Or killed
// after its sender logged out while the server held the photos: another
// account signed in at the next launch is shown nothing of it, and the
// sender, signed in again, finds it waiting for "重发".

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/Value.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PatientClient.h"

namespace {

using AppProcess::readFile;

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// The app under the device shell, its commands written to a pipe so it stays
// up (and can be killed) after the last one.
class ShellApp {
 public:
  ShellApp(const std::string& settings, const std::string& dataDir, const std::string& output) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const std::string app = AppProcess::appPath();
    // The shell's own short reply wait: the server holds photos here, and a
    // held request would hold every command as long as the wait.
    pid_ = ChildProcess::start({app, "--shell", "--settings", settings, "--data-dir", dataDir},
                               {ChildProcess::descriptor(STDIN_FILENO, ends[0]),
                                ChildProcess::file(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC),
                                ChildProcess::file(STDERR_FILENO, output + ".log", O_WRONLY | O_CREAT | O_TRUNC)},
                               nullptr);
    close(ends[0]);
    input_ = ends[1];
  }
  ~ShellApp() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  void play(const std::string& commands) {
    const std::string text = commands + "\n";
    EXPECT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void killHard() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Ends the input and waits (real time) for the app to leave.
  bool finish(int limitSeconds) {
    close(input_);
    input_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = -1;
    return true;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

bool holdUploads(const Settings& settings, bool hold) {
  httplib::Client client = patientClient(settings.imageHost);
  const auto reply = client.Post("/sample/hold-uploads", "hold=" + std::string(hold ? "1" : "0"),
                                 "application/x-www-form-urlencoded");
  return reply && reply->status == 200;
}

// Waits (real time, at most the suite's patience) until `done` holds.
bool waitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Whether the app's data folder holds a pending work's record.
bool holdsAPendingWork(const std::string& data) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.path().filename() == "postImage.json") return true;
  }
  return false;
}

// The grey levels of the camera roll's photos, IMG_0001 to IMG_0004.
constexpr int kGreys[] = {20, 70, 120, 170};

class PublishSurvivesKillTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(sampleServer.start(&problem)) << problem;
    settingsPath = sampleServer.writeAppSettings(folder.path() + "/settings.json");
    data = folder.path() + "/data";
    const std::string roll = data + "/Media/Photos/Camera Roll";
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(roll, true));
    for (int i = 0; i < 4; ++i) {
      Bytes pixels(64 * 48 * 3, static_cast<std::uint8_t>(kGreys[i]));
      const Bytes jpeg = UIImageJPEGRepresentation(UIImage::imageWithPixels(64, 48, CGPixelFormat::RGB8, pixels), 0.9);
      std::ofstream(roll + "/IMG_000" + std::to_string(i + 1) + ".jpg", std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
  }

  // Signs in as 小明 and sends a work of three photos; the app is left running.
  static void sendAWork(ShellApp& app) {
    app.play("tap 登录\ntap #3\ntype 13800000001\ntap #6\ntype sample1\ntap #9\nwait 3\ntab 2\nwait 1\ntap #9\n"
             "wait 1\nselect 0\nwait 1\ntap #8\ntap #12\ntap #16\ntap 下一步(3)\nwait 1\ntap #4\n"
             "type #人像# 看海\ntap 发送\nwait 2\nscreen");
  }
  // Starts the app again on the same data folder and taps "重发" on the failed work.
  std::string retryAtTheNextLaunch() {
    ShellApp again(settingsPath, data, folder.path() + "/second.txt");
    EXPECT_TRUE(again.started());
    again.play("wait 3\nscreen\ntap 重发\nwait 5\nscreen\nquit");
    EXPECT_TRUE(again.finish(60));
    const std::string screens = readFile(folder.path() + "/second.txt");
    const auto failed = screens.find("\"发送失败!\"");
    EXPECT_NE(failed, std::string::npos) << "the work is on top as failed\n" << screens;
    if (failed != std::string::npos) {
      EXPECT_NE(screens.find("\"重发\"", failed), std::string::npos);
      EXPECT_NE(screens.find("\"发送成功!\"", failed), std::string::npos) << screens;
    }
    return screens;
  }
  // The sender logs out in the settings, the app is left running.
  static void logOut(ShellApp& app) { app.play("tab 4\nwait 1\ntap image=setting\ntap 退出当前账号\nwait 1\nscreen"); }
  bool serverLogHolds(const std::string& line, std::size_t times = 1) const {
    return occurrences(readFile(sampleServer.logPath()), line) >= times;
  }

  SampleServerProcess sampleServer;
  TempFolder folder;
  std::string settingsPath;
  std::string data;
};

TEST_F(PublishSurvivesKillTest, AWorkSentBeforeTheAppWasKilledIsPublishedOnceByRetryAtTheNextLaunch) {
  ASSERT_TRUE(holdUploads(sampleServer.settings(), true));
  {
    ShellApp app(settingsPath, data, folder.path() + "/first.txt");
    ASSERT_TRUE(app.started());
    sendAWork(app);
    ASSERT_TRUE(waitFor([&] { return serverLogHolds("holding uploadImg", 3); }))
        << readFile(folder.path() + "/first.txt");
    app.killHard();
  }
  ASSERT_TRUE(holdUploads(sampleServer.settings(), false));
  retryAtTheNextLaunch();

  const std::string log = readFile(sampleServer.logPath());
  ASSERT_EQ(occurrences(log, "SjSecUserCenter/submitPost"), 1u) << "exactly one new work\n" << log;
  const std::regex ids(R"re(SjSecUserCenter/submitPost .*"attach_ids":"([0-9,]*)")re");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(log, match, ids)) << log;
  std::set<std::string> distinct;
  std::stringstream list(match[1].str());
  for (std::string id; std::getline(list, id, ',');) distinct.insert(id);
  EXPECT_EQ(distinct.size(), 3u) << "each photo once: " << match[1].str();
  EXPECT_EQ(occurrences(match[1].str(), ",") + 1, 3u) << match[1].str();
}

TEST_F(PublishSurvivesKillTest, AWorkKilledAfterItsSenderLoggedOutWaitsForTheSenderAloneAndIsPublishedOnce) {
  ASSERT_TRUE(holdUploads(sampleServer.settings(), true));
  {
    ShellApp app(settingsPath, data, folder.path() + "/first.txt");
    ASSERT_TRUE(app.started());
    sendAWork(app);
    ASSERT_TRUE(waitFor([&] { return serverLogHolds("holding uploadImg", 3); }))
        << readFile(folder.path() + "/first.txt");
    logOut(app);
    ASSERT_TRUE(waitFor([&] { return occurrences(readFile(folder.path() + "/first.txt"), "> screen") >= 2; }))
        << readFile(folder.path() + "/first.txt");
    app.killHard();
  }
  ASSERT_TRUE(holdUploads(sampleServer.settings(), false));

  // The next launch: Luna signs in and out, then 小明.
  ShellApp again(settingsPath, data, folder.path() + "/second.txt");
  ASSERT_TRUE(again.started());
  again.play("wait 2\ntap 登录\ntap #3\ntype 13800000004\ntap #6\ntype sample4\ntap #9\nwait 3\nscreen\n"
             "tab 4\nwait 1\ntap image=setting\ntap 退出当前账号\nwait 1\n"
             "tap 登录\ntap #3\ntype 13800000001\ntap #6\ntype sample1\ntap #9\nwait 3\nscreen\n"
             "tap 重发\nwait 5\nscreen\nquit");
  ASSERT_TRUE(again.finish(120));
  const std::string screens = readFile(folder.path() + "/second.txt");
  const auto lunaIn = screens.find("> type 13800000004");
  const auto lunaOut = screens.find("> tap 退出当前账号", lunaIn);
  ASSERT_NE(lunaOut, std::string::npos) << screens;
  const std::string lunas = screens.substr(lunaIn, lunaOut - lunaIn);
  for (const char* trace : {"#人像# 看海", "\"发送失败!\"", "\"重发\"", "\"发送中...\""}) {
    EXPECT_EQ(lunas.find(trace), std::string::npos) << "Luna is shown nothing of the work: " << trace << "\n" << lunas;
  }
  const std::string his = screens.substr(screens.find("> type 13800000001", lunaOut));
  const auto failed = his.find("\"发送失败!\"");
  ASSERT_NE(failed, std::string::npos) << "the work waits on top of 小明's square\n" << his;
  EXPECT_NE(his.find("#人像# 看海", failed), std::string::npos);
  EXPECT_NE(his.find("\"发送成功!\"", his.find("> tap 重发")), std::string::npos) << his;

  const std::string log = readFile(sampleServer.logPath());
  EXPECT_EQ(occurrences(log, "SjSecUserCenter/submitPost"), 1u) << "exactly one new work\n" << log;
  const auto session = sampleServer.signIn("13800000001", "sample1");
  ASSERT_TRUE(session);
  const Value feed = sampleServer.post(
      "SjIndex", "index", {{"access_token", session->token}, {"flagStyle", "5"}, {"other_uid", "1"}, {"page", "1"}, {"limit", "50"}});
  std::size_t works = 0;
  for (const auto& entry : feed.value("data", Value::object()).value("feedList", Value::array())) {
    if (entry.value("group_descr", "") == "#人像# 看海") ++works;
  }
  EXPECT_EQ(works, 1u) << "published once, as 小明's\n" << toJSON(feed);
}

TEST_F(PublishSurvivesKillTest, AWorkKilledWhileTheServerHeldItsSubmitsReplyShowsPublishedAtTheNextLaunch) {
  ASSERT_TRUE(sampleServer.control("/sample/hold-submits", "hold=1"));
  {
    ShellApp app(settingsPath, data, folder.path() + "/first.txt");
    ASSERT_TRUE(app.started());
    sendAWork(app);
    ASSERT_TRUE(waitFor([&] { return serverLogHolds("holding the reply of a submit"); }))
        << readFile(folder.path() + "/first.txt");
    app.killHard();
  }
  // The work was made; its reply goes to an app that is gone.
  ASSERT_TRUE(sampleServer.control("/sample/hold-submits", "hold=0"));
  ASSERT_TRUE(holdsAPendingWork(data)) << "the killed app left the work waiting";
  ShellApp again(settingsPath, data, folder.path() + "/second.txt");
  ASSERT_TRUE(again.started());
  again.play("wait 3\nscreen\nquit");
  ASSERT_TRUE(again.finish(60));
  const std::string screens = readFile(folder.path() + "/second.txt");
  EXPECT_EQ(screens.find("\"发送失败!\""), std::string::npos) << "never shown as failed\n" << screens;
  EXPECT_EQ(screens.find("\"重发\""), std::string::npos) << screens;
  EXPECT_FALSE(holdsAPendingWork(data)) << "the unsent copy is gone";
  EXPECT_EQ(occurrences(readFile(sampleServer.logPath()), "SjSecUserCenter/submitPost"), 1u)
      << "nothing was sent again";

  // One work on the square, of the three photos picked, each once.
  const auto session = sampleServer.signIn("13800000001", "sample1");
  ASSERT_TRUE(session);
  const Value feed = sampleServer.post(
      "SjIndex", "index", {{"access_token", session->token}, {"flagStyle", "5"}, {"other_uid", "1"}, {"page", "1"}, {"limit", "50"}});
  std::vector<Value> works;
  for (const auto& entry : feed.value("data", Value::object()).value("feedList", Value::array())) {
    if (entry.value("group_descr", "") == "#人像# 看海") works.push_back(entry);
  }
  ASSERT_EQ(works.size(), 1u) << "exactly one work\n" << toJSON(feed);
  const Value photos = works[0].value("photo_list", Value::array());
  ASSERT_EQ(photos.size(), 3u);
  std::set<int> greys;
  for (const auto& photo : photos) {
    const std::string url = photo.value("photo_url", "");
    const std::string text = readFile(sampleServer.dataDir() + url);
    const auto image = UIImage::imageWithData(Bytes(text.begin(), text.end()));
    ASSERT_TRUE(image && image->CGImage()) << url;
    const RGBA8 middle = image->CGImage()->pixelAt(image->CGImage()->width() / 2, image->CGImage()->height() / 2);
    const auto same = std::find_if(std::begin(kGreys), std::end(kGreys),
                                   [&](int grey) { return std::abs(grey - static_cast<int>(middle.g)) <= 4; });
    ASSERT_NE(same, std::end(kGreys)) << url << " is no photo of the roll (grey " << int(middle.g) << ")";
    greys.insert(*same);
  }
  EXPECT_EQ(greys.size(), 3u) << "three different photos of the roll";
  std::size_t uploads = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sampleServer.dataDir() + "/uploads")) {
    uploads += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(uploads, 3u) << "no photo was sent again";
}

}  // namespace
