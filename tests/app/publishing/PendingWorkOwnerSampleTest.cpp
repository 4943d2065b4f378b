// Against the built sample server, by finger: 小明 publishes a work of two
// photos from the camera tab while the server holds every photo, logs out in
// the settings, and Luna signs in. Luna is shown nothing of the work (no row,
// no toast, no upload broadcast, nothing on any screen she opens) and can
// publish herself; meanwhile the photos are let go, and either the work
// finishes for 小明 by itself, with 小明's session, or (its replies lost) it
// waits for him. 小明 signs in again: the work is in his feed once, or on top
// of his square with "重发", which publishes it once. Or 小明 signs in again
// while the photos are still held: his square shows its feed with the work on
// top, "发送中...", until it is published or fails with "重发".

#include <gtest/gtest.h>

#include <fstream>

#include "app/frame/ZavoTabBarController.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/UploadNotifications.h"
#include "app/works/BaseSquareViewController.h"
#include "app/works/SquareTMViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/ui/Finger.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/publishing/PublishJourneyTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PendingWorkOwnerSampleTests {

namespace {

constexpr const char* kText = "#人像# 下线也要发出去";
constexpr const char* kLunasText = "#街拍# Luna 的新作品";

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LogOutCase {
  const char* name;
  // The photos' replies are lost once the server lets them go.
  bool repliesLost;
};

const LogOutCase kCases[] = {
    {"FinishesForTheSenderWhileAnotherAccountIsSignedIn", false},
    {"WaitsForTheSenderWhenItFailsMeanwhile", true},
};

void PrintTo(const LogOutCase& c, std::ostream* out) { *out << c.name; }

class PendingWorkOwnerSampleTest : public PublishJourney, public ::testing::WithParamInterface<LogOutCase> {};

TEST_P(PendingWorkOwnerSampleTest, AnotherAccountSeesNothingOfTheWorkAndItIsPublishedOnceForItsSender) {
  const LogOutCase& c = GetParam();
  logIn("13800000001", "sample1");
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=1"));
  publish(2, kText);
  ASSERT_TRUE(serverHolds(2)) << readFile(sampleServer.logPath());
  held_ = 2;
  ASSERT_NE(shown().find("发送中..."), std::string::npos) << "小明 sees his work going\n" << shown();

  logOut();
  const auto broadcasts = [this] {
    std::size_t count = 0;
    for (const char* name : {ZavoUploadDidStartNotification, ZavoUploadDidProgressingNotification,
                             ZavoUploadDidFinishNotification, ZavoUploadDidFailNotification,
                             ZavoPendingWorkDidChangeNotification}) {
      count += posted(name).size();
    }
    return count;
  };
  const std::size_t broadcastsBefore = broadcasts();

  logIn("13800000004", "sample4");
  const auto expectNothingOfTheWork = [&](const std::string& when) {
    SCOPED_TRACE(when);
    const std::string screen = shown();
    for (const char* trace : {kText, "发送中...", "发送失败!", "发送成功!", "重发"}) {
      EXPECT_EQ(screen.find(trace), std::string::npos) << trace << "\n" << screen;
    }
    EXPECT_TRUE(toasts().empty()) << testing::PrintToString(toasts());
    EXPECT_EQ(broadcasts(), broadcastsBefore) << "no upload broadcast reaches Luna's screens";
  };
  expectNothingOfTheWork("Luna's square");

  if (c.repliesLost) {
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts=uploadImg"));
  }
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=0"));
  held_ = 0;
  if (c.repliesLost) {
    ASSERT_TRUE(RunLoopTesting::waitUntil(
        [] { return NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::parkedFolderOf("1")); },
        kPatienceSeconds))
        << "the failed work waits for its sender";
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts="));
  } else {
    ASSERT_TRUE(tickUntil([this] { return worksOfXiaoMingWith(kText) == 1; }))
        << "the work is published for 小明 while Luna is signed in";
  }
  expectNothingOfTheWork("once the photos were let go");

  // Luna publishes a work of her own meanwhile, unhindered.
  const std::size_t before = broadcasts();
  publish(1, kLunasText);
  ASSERT_TRUE(tickUntil([this] { return shown().find("发送成功!") != std::string::npos; })) << shown();
  EXPECT_GE(broadcasts(), before + 2) << "Luna hears of her own work";
  letToastsGo();
  settle();
  logOut();

  logIn("13800000001", "sample1");
  if (c.repliesLost) {
    const std::string screen = shown();
    ASSERT_NE(screen.find("发送失败!"), std::string::npos) << "the work is on top of 小明's square\n" << screen;
    ASSERT_NE(screen.find(kText), std::string::npos) << screen;
    ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
    ASSERT_TRUE(tickUntil([this] { return shown().find("发送成功!") != std::string::npos; })) << shown();
  } else {
    EXPECT_EQ(shown().find("发送失败!"), std::string::npos) << shown();
    EXPECT_EQ(shown().find("重发"), std::string::npos) << shown();
  }
  EXPECT_EQ(worksOfXiaoMingWith(kText), 1u) << "published once, as 小明's";
  EXPECT_EQ(occurrences(readFile(sampleServer.logPath()), "SjSecUserCenter/submitPost"), 2u)
      << "one submit for each work";
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()));
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::parkedFolder() + "/u1"));
}

INSTANTIATE_TEST_SUITE_P(LogOut, PendingWorkOwnerSampleTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LogOutCase>& info) { return std::string(info.param.name); });

// 小明 signs in again while the server still holds his photos: his square
// loads its feed as always, with his work on top, "发送中...", and the row
// follows the upload from there: published, or failed with "重发", which
// publishes it once.
struct ReturnCase {
  const char* name;
  // The photos' replies are lost once the server lets them go.
  bool repliesLost;
};

const ReturnCase kReturns[] = {
    {"PublishedWhileHisSquareShowsIt", false},
    {"FailsAndRetryPublishesItOnce", true},
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

class OwnerBackWhileHeldTest : public PublishJourney, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(OwnerBackWhileHeldTest, HisSquareShowsItsFeedWithTheWorkGoing) {
  const ReturnCase& c = GetParam();
  logIn("13800000001", "sample1");
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=1"));
  publish(3, kText);
  ASSERT_TRUE(serverHolds(3)) << readFile(sampleServer.logPath());
  held_ = 3;
  ASSERT_NE(shown().find("发送中..."), std::string::npos) << shown();
  logOut();
  logIn("13800000004", "sample4");
  EXPECT_EQ(shown().find(kText), std::string::npos) << "Luna sees nothing of it\n" << shown();
  logOut();

  const std::size_t feedsBefore = occurrences(readFile(sampleServer.logPath()), "SjIndex/index");
  logIn("13800000001", "sample1");
  EXPECT_GT(occurrences(readFile(sampleServer.logPath()), "SjIndex/index"), feedsBefore)
      << "his square asks for its feed";
  const auto square = std::dynamic_pointer_cast<SquareTMViewController>(tabs->selectedViewController());
  ASSERT_TRUE(square);
  const auto hot = std::dynamic_pointer_cast<BaseSquareViewController>(square->selectedViewController());
  ASSERT_TRUE(hot);
  ASSERT_GT(hot->groupListArray().size(), 1u) << "the feed is shown\n" << shown();
  const auto top = SquareListItems::work(hot->groupListArray().front());
  ASSERT_TRUE(top && top->isFake) << "his work on top";
  std::string screen = shown();
  EXPECT_NE(screen.find("发送中..."), std::string::npos) << screen;
  EXPECT_NE(screen.find(kText), std::string::npos) << screen;
  EXPECT_EQ(screen.find("重发"), std::string::npos) << screen;

  if (c.repliesLost) {
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts=uploadImg"));
  }
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=0"));
  held_ = 0;
  if (c.repliesLost) {
    ASSERT_TRUE(tickUntil([this] { return shown().find("发送失败!") != std::string::npos; })) << shown();
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts="));
    EXPECT_NE(shown().find("重发"), std::string::npos) << shown();
    EXPECT_EQ(worksOfXiaoMingWith(kText), 0u);
    letToastsGo();
    settle();
    ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
  }
  ASSERT_TRUE(tickUntil([this] { return shown().find("发送成功!") != std::string::npos; })) << shown();
  screen = shown();
  EXPECT_EQ(screen.find("重发"), std::string::npos) << screen;
  EXPECT_EQ(worksOfXiaoMingWith(kText), 1u) << "published once, as 小明's";
  EXPECT_EQ(occurrences(readFile(sampleServer.logPath()), "SjSecUserCenter/submitPost"), 1u);
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()));
}

INSTANTIATE_TEST_SUITE_P(SignedInAgain, OwnerBackWhileHeldTest, ::testing::ValuesIn(kReturns),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace PendingWorkOwnerSampleTests
