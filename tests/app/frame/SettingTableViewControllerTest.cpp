// The settings list: its rows, the cache size and its clearing, the pages it
// opens and log-out; the about and privacy pages.

#include <gtest/gtest.h>

#include <set>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/Path.h"
#include "app/frame/ProloguePageViewController.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/ZavoAboutViewController.h"
#include "app/frame/ZavoPrivacyViewController.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/publishing/PendingWork.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/Finger.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageCache.h"
#include "platform/image/UIImage.h"
#include "platform/services/UMFeedbackViewController.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextView.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

// Takes the section first and the row second, the reverse of the argument order of
// indexPathForRow_inSection.
NSIndexPath row(NSInteger section, NSInteger r) { return NSIndexPath::indexPathForRow_inSection(r, section); }

// Writes `bytes` copies of 'x'. Because the helper returns void, a failed ASSERT here ends only
// the helper, and the calling test carries on.
void writeFile(const std::string& path, std::size_t bytes) {
  ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(Bytes(bytes, 'x'), path, true));
}

bool exists(const std::string& path) { return NSFileManager::defaultManager()->fileExistsAtPath(path); }

class SettingTableViewControllerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Faults are collected from the start, so any raised while the screens load are reported in
    // TearDown.
    UIFaults::setCollecting(true);
    ImageCache::sharedImageCache()->clearMemory();
    // Emptying both cache stores lets every size expectation start from 0.0MB.
    ImageCache::sharedImageCache()->clearDisk();
    window = showKeyWindow();
    intro = ProloguePageViewController::init();
    navigation = UINavigationController::initWithRootViewController(intro);
    window->setRootViewController(navigation);
    settle();
  }
  void TearDown() override {
    // Each collected UI fault becomes a test failure before collection is switched off.
    for (const auto& fault : UIFaults::take()) ADD_FAILURE() << "UI fault: " << fault.kind << ": " << fault.message;
    UIFaults::setCollecting(false);
    // The navigation controller and the window are released before the base teardown runs.
    navigation.reset();
    window.reset();
    FrameTest::TearDown();
  }

  // Pushed the way the personal centre pushes it; the size measured.
  std::shared_ptr<SettingTableViewController> open() {
    // Grouped style, pushed with animation. Settling lets the push and the appearance finish, so
    // the cache label has already been measured when this returns.
    auto settings = SettingTableViewController::initWithStyle(UITableViewStyle::Grouped);
    navigation->pushViewController_animated(settings, true);
    settle();
    return settings;
  }
  std::string rowTitle(SettingTableViewController& settings, const NSIndexPath& path) {
    const auto cell = settings.tableView()->cellForRowAtIndexPath(path);
    // A missing cell returns "(no cell)" rather than failing, so a mismatch prints a readable
    // value.
    return cell ? cell->textLabel()->text() : "(no cell)";
  }
  // Puts `bytes` in the image cache's disk store under one address.
  static void cachePicture(const std::string& address) {
    const Bytes bytes(40'000, 'p');
    // An empty image is stored with 40,000 bytes of data on disk, so getSize reports a nonzero
    // size for the disk store.
    ImageCache::sharedImageCache()->storeImage_imageData_forKey_toDisk(UIImage::init(), bytes, address, true);
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<ProloguePageViewController> intro;
  std::shared_ptr<UINavigationController> navigation;
};

TEST_F(SettingTableViewControllerTest, RowsTitlesAndAccessoriesByPlace) {
  const auto settings = open();
  EXPECT_EQ(settings->title(), "设置");
  EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the intro pages hid it";
  const auto table = settings->tableView();
  ASSERT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 3);
  EXPECT_EQ(table->numberOfRowsInSection(2), 1);
  // Asked directly about a section past the last one, the data source reports no rows.
  EXPECT_EQ(settings->tableView_numberOfRowsInSection(*table, 3), 0);
  for (NSInteger section = 0; section < 3; ++section)
    EXPECT_EQ(settings->tableView_heightForHeaderInSection(*table, section), 22);

  const struct {
    NSIndexPath path;
    const char* title;
  } rows[] = {{row(0, 0), "清理缓存"}, {row(0, 1), "隐私政策"}, {row(1, 0), "当前版本"},
              {row(1, 1), "关于我们"}, {row(1, 2), "用户反馈"}, {row(2, 0), "退出当前账号"}};
  // The version row must show the bundle's short version string, so that value has to exist and be
  // a string.
  const auto version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
  ASSERT_TRUE(version && version->is_string());
  // Reloads hand the cells round: each row keeps only its own look.
  for (int reload = 0; reload < 3; ++reload) {
    table->reloadData();
    settle();
    for (const auto& [path, title] : rows) {
      SCOPED_TRACE(path.description());
      const auto cell = table->cellForRowAtIndexPath(path);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->textLabel()->text(), title);
      EXPECT_EQ(cell->backgroundColor(), UIColor::rgb255(248, 248, 250));
      // Only section 2, the log-out row, uses red centred text; every other row is black and
      // left-aligned.
      const bool logOut = path.section == 2;
      EXPECT_EQ(cell->textLabel()->textColor(), logOut ? UIColor::redColor() : UIColor::blackColor());
      EXPECT_EQ(cell->textLabel()->textAlignment(), logOut ? NSTextAlignment::Center : NSTextAlignment::Left);
      // The label is in its row's cell, on screen, inside the row.
      const auto inRow = [&cell](const std::shared_ptr<UILabel>& label) {
        EXPECT_EQ(label->superview(), cell);
        CGPoint point;
        // touchPoint must find a point where the label can be touched, which fails for a hidden or
        // covered label.
        EXPECT_TRUE(Finger::touchPoint(label, point));
        const CGRect frame = label->frame();
        EXPECT_TRUE(CGRectContainsPoint(cell->bounds(), frame.origin));
        // CGRectContainsPoint excludes the max edges, so the last pixel inside the label is tested
        // at max - 1.
        EXPECT_TRUE(CGRectContainsPoint(cell->bounds(), CGPointMake(CGRectGetMaxX(frame) - 1, CGRectGetMaxY(frame) - 1)));
      };
      // Across reloads, the cache row and the version row each get back the same accessory object
      // the controller owns. The version row alone cannot be selected, and the other rows carry no
      // accessory.
      if (path == row(0, 0)) {
        EXPECT_EQ(cell->accessoryView(), settings->cacheAccessoryView());
        inRow(settings->cacheAccessoryView());
      } else if (path == row(1, 0)) {
        EXPECT_EQ(cell->accessoryView(), settings->versionAccessoryView());
        inRow(settings->versionAccessoryView());
        EXPECT_EQ(settings->versionAccessoryView()->text(), version->get<std::string>());
        EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
      } else {
        EXPECT_EQ(cell->accessoryView(), nullptr);
        EXPECT_NE(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
      }
    }
  }
  EXPECT_EQ(settings->versionAccessoryView()->text(), version->get<std::string>());
  EXPECT_EQ(settings->versionAccessoryView()->textColor(), UIColor::lightGrayColor());
  EXPECT_EQ(settings->versionAccessoryView()->textAlignment(), NSTextAlignment::Right);
}

// The text is bytes / 1,048,576, rounded to one decimal: 1,640,000 gives 1.56, shown as "1.6";
// 104,805 gives 0.09995, shown as "0.1"; 5,000,000,000 needs 64 bits and gives 4768.37, shown as
// "4768.4".
TEST_F(SettingTableViewControllerTest, SizeTextHasOneDecimal) {
  const struct {
    unsigned long long bytes;
    const char* text;
  } cases[] = {{0, "0.0MB"}, {1'640'000, "1.6MB"}, {1'048'576, "1.0MB"}, {104'805, "0.1MB"}, {5'000'000'000, "4768.4MB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SettingTableViewController::sizeText(bytes), text) << bytes;
}

// The cache row adds the image cache to the files in the data, image and resources directories.
TEST_F(SettingTableViewControllerTest, TheCacheRowShowsImageCacheAndResourcesTogether) {
  const auto empty = open();
  EXPECT_EQ(empty->cacheAccessoryView()->text(), "0.0MB");
  navigation->popViewControllerAnimated(false);
  settle();

  cachePicture("http://img.example/a.jpg");
  const auto cached = static_cast<std::size_t>(ImageCache::sharedImageCache()->getSize());
  ASSERT_GT(cached, 0u);
  writeFile(Path::dataDirectory() + "/followList.plist", 1'000'000);
  // Subtracting the cached bytes makes the total exactly 1,000,000 + 640,000 = 1,640,000, which is
  // "1.6MB".
  writeFile(Path::imageDirectory() + "/savedPost.jpg", 640'000 - cached);
  const auto settings = open();
  EXPECT_EQ(settings->cacheAccessoryView()->text(), "1.6MB");

  // Measured again each time the screen comes into view.
  writeFile(Path::resourcesDirectory() + "/more.bin", 1'000'000);
  navigation->pushViewController_animated(ZavoAboutViewController::init(), false);
  // The push and pop make the settings screen appear again, and that is when it measures the size
  // afresh.
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(settings->cacheAccessoryView()->text(), "2.5MB");
}

// The file sizes and the cache sum to 500,000 + 10 + 20 + (1,140,000 - 30 - cached) + cached =
// 1,640,000, which is "1.6MB".
TEST_F(SettingTableViewControllerTest, ClearingRemovesTheFilesAndTheImageCacheAndSaysHowMuch) {
  cachePicture("http://img.example/b.jpg");
  const auto cached = static_cast<std::size_t>(ImageCache::sharedImageCache()->getSize());
  const std::string avatar = Path::imageDirectory() + "/savedAvatar.jpg";
  const std::string name = Path::dataDirectory() + "/savedName.txt";
  const std::string info = Path::dataDirectory() + "/savedInfo.plist";
  const std::string other = Path::resourcesDirectory() + "/Datum/fansList.plist";
  writeFile(avatar, 500'000);
  writeFile(name, 10);
  writeFile(info, 20);
  writeFile(other, 1'140'000 - 30 - cached);
  const auto settings = open();
  ASSERT_EQ(settings->cacheAccessoryView()->text(), "1.6MB");

  ASSERT_TRUE(settings->tableView()->tapRowAtIndexPath(row(0, 0)));
  // Before settling, only the progress status is shown; the removal itself finishes later.
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::status(), "正在清理...");
  settle();

  for (const auto& path : {avatar, name, info, other}) EXPECT_FALSE(exists(path)) << path;
  EXPECT_EQ(ImageCache::sharedImageCache()->getSize(), 0);
  EXPECT_FALSE(ImageCache::sharedImageCache()->imageFromMemoryCacheForKey("http://img.example/b.jpg"));
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::look(), ProgressHUD::Look::Info);
  EXPECT_EQ(ProgressHUD::status(), "清理缓存完成!本次清理缓存空间1.6MB");
  EXPECT_EQ(settings->cacheAccessoryView()->text(), "0.0MB") << "the table was reloaded and measured again";
  // After clearing, the row is left deselected.
  EXPECT_FALSE(settings->tableView()->indexPathForSelectedRow());
}

TEST_F(SettingTableViewControllerTest, AWorkWaitingToBePublishedIsNeitherCacheNorCountedAsFreed) {
  // A two-photo work whose upload failed waits for 重发: 600,000 bytes of photos.
  signIn("token-abc", "7");
  server.replyByDefault("SjSecUserCenter", "uploadImg", LoopbackServer::Reply::dropped());
  PendingWork::shared()->setPolicy({[](const std::shared_ptr<UIImage>&) { return Bytes(300'000, 'j'); }, 2.0, {}, {}});
  PendingWork::Work work;
  work.content = "#人像# 看海";
  // A 4 by 4 RGB image whose 48 bytes all hold one value.
  const auto picture = UIImage::imageWithPixels(4, 4, CGPixelFormat::RGB8, Bytes(4 * 4 * 3, 0x80));
  ASSERT_TRUE(PendingWork::shared()->send(work, {picture, picture}));
  settle();
  waitForReplies();
  RunLoopTesting::advance(5);
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  const std::string cache = Path::dataDirectory() + "/followList.plist";
  // Exactly 1,048,576 bytes, so the expected text is "1.0MB" only if the waiting photos are left
  // out of the measurement.
  writeFile(cache, 1'048'576);

  const auto settings = open();
  EXPECT_EQ(settings->cacheAccessoryView()->text(), "1.0MB") << "what clearing would free";
  ASSERT_TRUE(Finger::tap("清理缓存")) << Finger::lastError();
  settle();
  // The freed amount counts only what was removed; the two photo files must still exist.
  EXPECT_EQ(ProgressHUD::status(), "清理缓存完成!本次清理缓存空间1.0MB") << "only what was removed";
  EXPECT_FALSE(exists(cache));
  for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(exists(PendingWork::photoPath(i))) << i;
  EXPECT_EQ(settings->cacheAccessoryView()->text(), "0.0MB");
  EXPECT_EQ(PendingWork::shared()->work()->content, "#人像# 看海") << "the work still waits for 重发";
}

// Even with nothing to remove, clearing still finishes with the completion message and a freed
// size of 0.0MB.
TEST_F(SettingTableViewControllerTest, ClearingAnEmptyCacheStillReportsCompletion) {
  const auto settings = open();
  ASSERT_TRUE(settings->tableView()->tapRowAtIndexPath(row(0, 0)));
  settle();
  EXPECT_EQ(ProgressHUD::status(), "清理缓存完成!本次清理缓存空间0.0MB");
}

TEST_F(SettingTableViewControllerTest, ClearingFinishesAfterTheScreenHasGone) {
  auto settings = open();
  ASSERT_TRUE(settings->tableView()->tapRowAtIndexPath(row(0, 0)));
  navigation->popViewControllerAnimated(false);
  // The weak pointer expiring proves the clearing does not keep the screen alive, and it still
  // reports completion after the screen is gone.
  const std::weak_ptr<SettingTableViewController> gone = settings;
  settings.reset();
  settle();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(ProgressHUD::status(), "清理缓存完成!本次清理缓存空间0.0MB");
}

TEST_F(SettingTableViewControllerTest, RowsOpenTheirPagesAndTheVersionRowDoesNothing) {
  const auto settings = open();
  const auto table = settings->tableView();

  // The version row leaves the navigation stack unchanged and presents nothing.
  ASSERT_TRUE(table->tapRowAtIndexPath(row(1, 0)));
  settle();
  EXPECT_EQ(navigation->topViewController(), settings);
  EXPECT_FALSE(settings->presentedViewController());

  ASSERT_TRUE(table->tapRowAtIndexPath(row(0, 1)));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoPrivacyViewController>(navigation->topViewController()));
  navigation->popViewControllerAnimated(false);
  settle();

  ASSERT_TRUE(table->tapRowAtIndexPath(row(1, 1)));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoAboutViewController>(navigation->topViewController()));
  navigation->popViewControllerAnimated(false);
  settle();

  // Feedback is presented modally over settings rather than pushed, so the top of the stack stays
  // settings.
  ASSERT_TRUE(table->tapRowAtIndexPath(row(1, 2)));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<UMFeedbackViewController>(settings->presentedViewController()));
  EXPECT_EQ(navigation->topViewController(), settings);
}

TEST_F(SettingTableViewControllerTest, LogOutReturnsToTheIntroPagesAndForgetsTheSignIn) {
  signIn("token-abc", "7");
  EncryptedPreferences::setEncryptedValue_forKey("小明", "user_name");
  EncryptedPreferences::setEncryptedValue_forKey("http://img.example/me.jpg", "user_avatar");
  // A reply is stubbed for the notification poll, so polling runs while signed in and its requests
  // can be counted.
  server.replyByDefault("SjUserCenter", "get_new_notify",
                        LoopbackServer::Reply::json({{"status", 1}, {"data", {{"new_notify", "0"}}}}));
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();
  const auto settings = open();
  // Requests are counted from here, so any request made after log-out would show up in the
  // comparison.
  const auto before = server.requests().size();

  ASSERT_TRUE(Finger::tap("退出当前账号"));
  settle();
  // Log-out leaves the intro pages alone on the stack and stops the notification center.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(navigation->topViewController(), intro);
  EXPECT_TRUE(navigation->isNavigationBarHidden()) << "the intro pages' own rule";
  EXPECT_EQ(ZavoNotificationCenter::sharedCenter(), nullptr);
  // The avatar goes too: the next account must not show it.
  for (const char* key : {"access_token", "user_id", "user_name", "user_avatar"})
    EXPECT_FALSE(EncryptedPreferences::decryptedValueForKey(key)) << key;

  // Two whole poll intervals pass, and the request count must stay the same.
  RunLoopTesting::advance(ZavoNotificationCenter::kPollInterval * 2);
  waitForReplies();
  EXPECT_EQ(server.requests().size(), before) << "no request, and the poll has stopped";
}

// Splitting on line breaks gives 8 parts. The first is empty because the text opens with a line
// break, and each of the seven lines after it starts with exactly seven spaces, because the
// character at index 7 is not a space.
TEST(ZavoAboutViewControllerTest, SevenIndentedLinesAfterALineBreak) {
  const std::string text = ZavoAboutViewController::aboutText();
  const auto lines = Text::componentsSeparatedByString(text, "\n");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "       Zavo，新青年摄影聚集地，一个专属年轻人的摄影社交平台。");
  EXPECT_EQ(lines[7], "       和Zavo，一起给摄影来点新鲜的！");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_TRUE(Text::hasPrefix(lines[i], "       ")) << i;
    EXPECT_NE(lines[i][7], ' ') << i;
  }
}

class TextPagesTest : public FrameTest {};

// Each page becomes the root of its own navigation controller. Its text view fills the page's
// view, cannot be edited, and holds the fixed text.
TEST_F(TextPagesTest, BothPagesShowAFixedTextThatCannotBeEdited) {
  auto window = showKeyWindow();
  const auto about = ZavoAboutViewController::init();
  const auto privacy = ZavoPrivacyViewController::init();
  const struct {
    std::shared_ptr<UIViewController> page;
    std::shared_ptr<UITextView> textView;
    const char* title;
    std::string text;
  } pages[] = {{about, about->textView(), "关于我们", ZavoAboutViewController::aboutText()},
               {privacy, privacy->textView(), "Zavo网隐私策略", ZavoPrivacyViewController::policyText()}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.title);
    window->setRootViewController(UINavigationController::initWithRootViewController(page.page));
    settle();
    EXPECT_EQ(page.page->title(), page.title);
    ASSERT_EQ(page.textView->superview(), page.page->view());
    EXPECT_EQ(page.textView->frame(), page.page->view()->frame());
    EXPECT_FALSE(page.textView->isEditable());
    EXPECT_EQ(page.textView->text(), page.text);
  }
}

TEST(ZavoPrivacyViewControllerTest, EightSectionsUnderTheirHeadingsInOrder) {
  const std::vector<std::string> expected = {"隐私保护", "个人信息及使用", "信息的披露", "未成年人信息及使用",
                                             "Cookies",  "信息的提供",     "更新与公开信息", "联系方法"};
  ASSERT_EQ(ZavoPrivacyViewController::headings(), expected);
  const std::string text = ZavoPrivacyViewController::policyText();
  ASSERT_TRUE(Text::hasPrefix(text, "\n"));
  // After the leading line break, blocks separated by blank lines alternate between heading and
  // body, so 8 headings give 16 blocks. A blank line inside a section's body would break this
  // count.
  const auto blocks = Text::componentsSeparatedByString(text.substr(1), "\n\n");
  // Heading, then the section's paragraphs, for every section.
  ASSERT_EQ(blocks.size(), 2 * expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(blocks[2 * i], expected[i]);
    EXPECT_FALSE(blocks[2 * i + 1].empty()) << expected[i];
  }
  EXPECT_TRUE(Text::containsString(text, "@")) << "a contact address";
}

TEST(ZavoPrivacyViewControllerTest, HeadingsAreBoldAndTheRestIsPlain) {
  const NSAttributedString styled = ZavoPrivacyViewController::styledPolicyText();
  const std::string text = styled.string();
  std::set<unsigned long> headingStarts;
  for (const auto& heading : ZavoPrivacyViewController::headings()) {
    SCOPED_TRACE(heading);
    // The search finds the first occurrence. Because the text opens with a line break, no heading
    // starts at index 0, so location - 1 stays in range.
    const NSRange range = Text::rangeOfString(text, heading);
    ASSERT_NE(range.location, NSNotFound);
    // Its first occurrence is the heading line itself.
    EXPECT_EQ(Text::characterAtIndex(text, range.location - 1), u'\n');
    EXPECT_EQ(Text::characterAtIndex(text, range.location + range.length), u'\n');
    NSRange run;
    const auto attributes = styled.attributesAtIndex_effectiveRange(range.location, &run);
    const auto font = attributeAs<UIFont>(attributes, NSFontAttributeName);
    ASSERT_TRUE(font);
    EXPECT_EQ(*font, UIFont::boldSystemFontOfSize(16));
    // The bold run must cover exactly the heading, no more and no less.
    EXPECT_EQ(run.location, range.location);
    EXPECT_EQ(run.length, range.length);
    headingStarts.insert(range.location);
  }
  // Everything else is the plain 14-point font.
  unsigned long index = 0;
  while (index < styled.length()) {
    NSRange run;
    const auto attributes = styled.attributesAtIndex_effectiveRange(index, &run);
    // Runs that start where a heading starts are skipped. Every other run must use the 14-point
    // system font.
    if (!headingStarts.count(run.location)) {
      const auto font = attributeAs<UIFont>(attributes, NSFontAttributeName);
      ASSERT_TRUE(font);
      EXPECT_EQ(*font, UIFont::systemFontOfSize(14)) << run.location;
    }
    // Each step jumps to the end of the current attribute run, so every character is covered once.
    index = run.location + run.length;
  }
}

}  // namespace
