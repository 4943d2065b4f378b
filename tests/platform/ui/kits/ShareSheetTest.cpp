// The share sheet: which entries it lists and in what order, and a choice
// driven to the entry (prepare, close, perform) reported once.

#include "../UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIActivityViewController.h"

namespace {

// An activity with a fixed type, title and category that logs its prepare and perform steps.
// canPerform and finishes let single tests make it unlisted or make it never report.
class RecordingActivity : public UIActivity {
 public:
  RecordingActivity(std::string type, std::string title, UIActivityCategory category, CallLog log,
                    bool canPerform = true, bool finishes = true)
      : type_(std::move(type)),
        title_(std::move(title)),
        category_(category),
        log_(std::move(log)),
        canPerform_(canPerform),
        finishes_(finishes) {}

  UIActivityCategory activityCategory() const override { return category_; }
  std::string activityType() const override { return type_; }
  std::string activityTitle() const override { return title_; }
  bool canPerformWithActivityItems(const std::vector<Value>& items) override {
    // Performable only for exactly one item equal to "", which the fixture's sheet always passes;
    // so copyLink, built with canPerform false, is the only entry that drops out.
    return canPerform_ && items.size() == 1 && items[0] == "";
  }
  void prepareWithActivityItems(const std::vector<Value>&) override { log_->push_back(title_ + ".prepare"); }
  void performActivity() override {
    log_->push_back(title_ + ".perform");
    // With finishes false, the activity never reports, as the last test relies on.
    if (finishes_) {
      activityDidFinish(true);
      activityDidFinish(true);  // a second report is not passed on
    }
  }

 private:
  std::string type_, title_;
  UIActivityCategory category_;
  CallLog log_;
  bool canPerform_, finishes_;
};

class ShareSheetTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    root = std::make_shared<UIViewController>();
    window = showWindow(root);
    log = newLog();
    // Five application activities: two share entries, three action entries, and copyLink, which
    // cannot perform.
    sheet = UIActivityViewController::initWithActivityItems_applicationActivities(
        {Value("")},
        {activity("accusation", "举报", UIActivityCategory::Action),
         activity("returnSquare", "返回广场", UIActivityCategory::Action),
         activity("weibo", "分享微博", UIActivityCategory::Share),
         std::make_shared<RecordingActivity>("copyLink", "复制链接", UIActivityCategory::Action, log, false),
         activity("wechat", "朋友圈", UIActivityCategory::Share)});
    // Logs the reported type, or "(none)", along with whether it completed. It captures this,
    // which is safe because the fixture outlives the sheet within each test.
    sheet->setCompletionHandler([this](const std::optional<std::string>& type, bool completed) {
      log->push_back("completion " + type.value_or("(none)") + (completed ? " yes" : " no"));
    });
  }

  std::shared_ptr<UIActivity> activity(const std::string& type, const std::string& title, UIActivityCategory c) {
    return std::make_shared<RecordingActivity>(type, title, c, log);
  }

  void present() {
    root->presentViewController_animated_completion(sheet, true);
    pump();
  }

  std::shared_ptr<UIViewController> root;
  std::shared_ptr<UIWindow> window;
  CallLog log;
  std::shared_ptr<UIActivityViewController> sheet;
};

TEST_F(ShareSheetTest, ListsPerformableEntriesShareRowFirstInTheirOrder) {
  std::vector<std::string> titles;
  for (const auto& a : sheet->shownActivities()) titles.push_back(a->activityTitle());
  // Share entries come first in their given order, then action entries; copyLink is left out.
  EXPECT_EQ((std::vector<std::string>{"分享微博", "朋友圈", "举报", "返回广场"}), titles);
}

TEST_F(ShareSheetTest, AChosenEntryIsPreparedPerformedAfterTheSheetClosesAndReportedOnce) {
  present();
  ASSERT_TRUE(Finger::tap("返回广场")) << Finger::lastError() << ScreenDump::describe(window);
  // The choice prepares the entry at once; perform waits until the sheet has closed.
  EXPECT_EQ((std::vector<std::string>{"返回广场.prepare"}), *log);
  // A second tap while the sheet closes chooses nothing.
  EXPECT_FALSE(sheet->chooseActivityAtIndex(0));
  pump();
  EXPECT_EQ(nullptr, root->presentedViewController());
  // After the pump, the entry performs, and its two finish reports produce a single completion.
  EXPECT_EQ((std::vector<std::string>{"返回广场.prepare", "返回广场.perform", "completion returnSquare yes"}), *log);
}

TEST_F(ShareSheetTest, CancelClosesTheSheetAndReportsNoEntry) {
  present();
  ASSERT_TRUE(Finger::tap("取消"));
  pump();
  EXPECT_EQ(nullptr, root->presentedViewController());
  // Cancel reports no type and not completed.
  EXPECT_EQ((std::vector<std::string>{"completion (none) no"}), *log);
}

TEST_F(ShareSheetTest, ExcludedTypesAreRecordedAndTheSheetCanBeShownAgain) {
  // The excluded types come back as their names, in the order given. None of them matches an
  // application activity, so the list stays the same.
  sheet->setExcludedActivityTypes({UIActivityTypeAirDrop, UIActivityTypeMail, UIActivityTypePostToWeibo});
  EXPECT_EQ((std::vector<std::string>{"UIActivityTypeAirDrop", "UIActivityTypeMail", "UIActivityTypePostToWeibo"}),
            sheet->excludedActivityTypes());
  present();
  ASSERT_TRUE(sheet->chooseActivityWithTitle("分享微博"));
  pump();
  // The same sheet is presented again after closing, and index 1 is the second shown entry, 朋友圈.
  present();
  ASSERT_TRUE(sheet->chooseActivityAtIndex(1));
  pump();
  EXPECT_EQ((std::vector<std::string>{"分享微博.prepare", "分享微博.perform", "completion weibo yes", "朋友圈.prepare",
                                      "朋友圈.perform", "completion wechat yes"}),
            *log);
}

TEST_F(ShareSheetTest, AnEntryThatNeverFinishesReportsNothing) {
  // Replaces the fixture's sheet with one whose only entry performs but never reports finishing.
  auto silent = std::make_shared<RecordingActivity>("deleteItem", "删除", UIActivityCategory::Action, log, true, false);
  sheet = UIActivityViewController::initWithActivityItems_applicationActivities({Value("")}, {silent});
  int completions = 0;
  sheet->setCompletionHandler([&](const std::optional<std::string>&, bool) { ++completions; });
  present();
  ASSERT_TRUE(Finger::tap("删除"));
  pump();
  EXPECT_EQ((std::vector<std::string>{"删除.prepare", "删除.perform"}), *log);
  // Without a finish report, the completion handler never runs.
  EXPECT_EQ(0, completions);
}

TEST_F(ShareSheetTest, NothingIsChosenWhileTheSheetIsNotShown) {
  // Before the sheet is presented, choosing and cancelling both fail and leave the log empty.
  EXPECT_FALSE(sheet->chooseActivityAtIndex(0));
  EXPECT_FALSE(sheet->cancel());
  EXPECT_TRUE(log->empty());
}

}  // namespace
