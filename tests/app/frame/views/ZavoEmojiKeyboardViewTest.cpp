// The emoji keyboard pages through whole pages of the table, reports the
// tapped emoji's token or the delete key, and shows the page whose middle is
// nearest in its dots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/views/EmojiCollectionViewCell.h"
#include "app/frame/views/EmojiCollectionViewCellWithBackButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScreen.h"
#include "tests/app/frame/views/EmojiKeys.h"
#include "tests/app/frame/views/ViewsTestSupport.h"
#include "tests/platform/foundation/TempFolder.h"

namespace {

// Owner records each report in order: the entry's token for an emoji, or "delete" for the delete
// key.
class Owner : public ZavoEmojiKeyboardViewDelegate {
 public:
  void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& text) override {
    picks.push_back(text);
  }
  void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) override { picks.push_back("delete"); }
  std::vector<std::string> picks;
};

class ZavoEmojiKeyboardViewTest : public ViewsTest {
 protected:
  void TearDown() override {
    // Resetting the bundle means a test that never calls useTableOf reads the app's own table.
    ZavoEmojiKeyboardView::setEmojiBundle(nullptr);
    ViewsTest::TearDown();
  }
  // A table of `count` entries: token "[eN]", shown as "EN".
  void useTableOf(int count) {
    Value entries = Value::array();
    for (int i = 0; i < count; ++i) {
      entries.push_back({{"text", "[e" + std::to_string(i) + "]"}, {"emojiString", "E" + std::to_string(i)}});
    }
    // The file holds an array whose single element is the entry array.
    folder.write("EmojisList.plist", Value::array({entries}).dump());
    ZavoEmojiKeyboardView::setEmojiBundle(NSBundle::bundleWithPath(folder.path()));
  }
  std::shared_ptr<ZavoEmojiKeyboardView> shown(const CGRect& frame = CGRectMake(0, 0, 320, 216)) {
    auto keyboard = ZavoEmojiKeyboardView::initWithFrame(frame);
    // The owner is handed over through setDeleagte, spelled as the API has it.
    keyboard->setDeleagte(owner);
    // Below the navigation bar, where a finger reaches every key.
    const auto holder = UIView::initWithFrame(CGRectMake(0, 300, 375, 216));
    holder->addSubview(keyboard);
    home->view()->addSubview(holder);
    RunLoopTesting::runUntilIdle();
    return keyboard;
  }
  // The emoji the visible cells show, in index-path order.
  static std::vector<std::string> visibleEmoji(ZavoEmojiKeyboardView& keyboard) {
    std::vector<std::string> shown;
    const auto grid = keyboard.collectionView();
    auto paths = grid->indexPathsForVisibleItems();
    // Sorting makes the list follow index-path order whatever order the visible cells come back
    // in.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      // Cells that are not EmojiCollectionViewCell are left out of the list.
      if (const auto cell = std::dynamic_pointer_cast<EmojiCollectionViewCell>(grid->cellForItemAtIndexPath(path))) {
        shown.push_back(cell->emoji());
      }
    }
    return shown;
  }

  TempFolder folder;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(ZavoEmojiKeyboardViewTest, OnlyWholePagesShowTwentyEmojiAndTheDeleteKeyEach) {
  // 45 entries make 45 / 20 = 2 whole pages. The five leftover entries get no page, and each
  // section holds 20 emoji plus the delete key, 21 items in all.
  useTableOf(45);
  const auto keyboard = shown();
  EXPECT_EQ(keyboard->maxPage(), 2u);
  EXPECT_EQ(keyboard->emojiaArray().size(), 45u);
  const auto grid = keyboard->collectionView();
  EXPECT_EQ(grid->numberOfSections(), 2);
  EXPECT_EQ(grid->numberOfItemsInSection(1), 21);
  EXPECT_EQ(keyboard->pageControl()->numberOfPages(), 2);

  std::vector<std::string> firstPage;
  for (int i = 0; i < 20; ++i) firstPage.push_back("E" + std::to_string(i));
  EXPECT_EQ(visibleEmoji(*keyboard), firstPage);
  // Item 20 of each section is the delete key.
  EXPECT_TRUE(std::dynamic_pointer_cast<EmojiCollectionViewCellWithBackButton>(
      grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(20, 0))));

  // One page width, 320, brings section 1 into view, showing E20 to E39.
  ASSERT_TRUE(grid->scrollTo(CGPointMake(320, 0)));
  const auto secondPage = visibleEmoji(*keyboard);
  ASSERT_EQ(secondPage.size(), 20u);
  EXPECT_EQ(secondPage.front(), "E20");
  EXPECT_EQ(secondPage.back(), "E39") << "entries 40 to 44 never show";
  // With two pages, the largest offset is (2 − 1) × 320 = 320.
  EXPECT_EQ(grid->maximumContentOffset().x, 320);
}

TEST_F(ZavoEmojiKeyboardViewTest, ThreeRowsOfSevenFillTheScreenWidthWithDeleteBottomRight) {
  UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));
  useTableOf(20);
  const auto keyboard = shown(CGRectMake(10, 10, 200, 250));
  // The keyboard takes the screen width and a height of 216. The grid (150), the dots (30) and the
  // label (36) stack to exactly 216.
  EXPECT_EQ(keyboard->frame(), CGRectMake(0, 0, 375, 216)) << "the frame given does not matter";
  EXPECT_EQ(keyboard->collectionView()->frame(), CGRectMake(0, 0, 375, 150));
  EXPECT_EQ(keyboard->pageControl()->frame(), CGRectMake(0, 150, 375, 30));
  EXPECT_EQ(keyboard->label()->frame(), CGRectMake(0, 180, 375, 36));
  EXPECT_EQ(keyboard->label()->text(), "Emoji");

  const auto grid = keyboard->collectionView();
  const auto frameOf = [&](NSInteger item) {
    return grid->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0))->frame();
  };
  // The pitch of one column: seven keys of 35 take 245 points and the margins take 2 × 15 = 30.
  // The remaining 100 points are shared among 6 gaps, so the pitch is 35 + 100/6 ≈ 51.67.
  const CGFloat column = 35 + (375 - 245 - 30) / 6.0;
  EXPECT_EQ(frameOf(0).origin, CGPointMake(15, 20));
  EXPECT_EQ(frameOf(0).size, CGSizeMake(35, 35));
  EXPECT_EQ(frameOf(1).origin.x, 15) << "a column fills top to bottom";
  EXPECT_GT(frameOf(1).origin.y, frameOf(0).origin.y);
  // Three keys fill a column, so item 3 starts the second column.
  EXPECT_NEAR(frameOf(3).origin.x, 15 + column, 1e-9);
  // Item 20 starts at 15 + 6 × 51.67 = 325, so it ends at 360, which is 375 − 15.
  EXPECT_NEAR(frameOf(20).origin.x, 15 + 6 * column, 1e-9);
  EXPECT_NEAR(CGRectGetMaxX(frameOf(20)), 375 - 15, 1e-9);
  // Items 18, 19 and 20 make up the last column, with the delete key at the bottom.
  EXPECT_GT(frameOf(20).origin.y, frameOf(19).origin.y) << "the delete key is the bottom of the last column";
  EXPECT_GT(frameOf(19).origin.y, frameOf(18).origin.y);
  EXPECT_EQ(frameOf(18).origin.x, frameOf(20).origin.x);
  EXPECT_LE(CGRectGetMaxY(frameOf(20)), 150);
}

TEST_F(ZavoEmojiKeyboardViewTest, TapsReportTheEntrysTokenOrTheDeleteKey) {
  useTableOf(45);
  const auto keyboard = shown();
  ASSERT_TRUE(Finger::tap("E3"));
  const auto deleteKey = keyboard->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(20, 0));
  ASSERT_TRUE(Finger::tap(deleteKey));
  ASSERT_TRUE(keyboard->collectionView()->scrollTo(CGPointMake(320, 0)));
  ASSERT_TRUE(Finger::tap("E24"));
  // Tapping the same key twice reports it twice; repeated taps are not merged.
  ASSERT_TRUE(Finger::tap("E24"));
  const auto secondDeleteKey =
      keyboard->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(20, 1));
  ASSERT_TRUE(Finger::tap(secondDeleteKey));
  EXPECT_EQ(owner->picks, (std::vector<std::string>{"[e3]", "delete", "[e24]", "[e24]", "delete"}));

  // An owner that answers neither gets nothing, and a gone owner is no hindrance.
  keyboard->setDeleagte(std::make_shared<ZavoEmojiKeyboardViewDelegate>());
  EXPECT_TRUE(Finger::tap("E25"));
  owner.reset();
  keyboard->setDeleagte(owner);
  EXPECT_TRUE(Finger::tap("E26"));
}

TEST_F(ZavoEmojiKeyboardViewTest, TheDotsShowThePageWhoseMiddleIsNearest) {
  // 60 entries give three pages. 0.4 × 320 rounds down to page 0, 0.6 × 320 rounds up to page 1,
  // 1.6 × 320 is nearest page 2, and a negative offset stays on page 0.
  useTableOf(60);
  const auto keyboard = shown();
  const auto grid = keyboard->collectionView();
  const struct {
    CGFloat offset;
    NSUInteger page;
  } cases[] = {{0, 0}, {0.4 * 320, 0}, {0.6 * 320, 1}, {320, 1}, {1.6 * 320, 2}, {-0.7 * 320, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    grid->setContentOffset(CGPointMake(c.offset, 0));
    EXPECT_EQ(keyboard->currentPage(), c.page);
    // The keyboard's own page and the dots' current page must agree.
    EXPECT_EQ(keyboard->pageControl()->currentPage(), static_cast<NSInteger>(c.page));
  }
}

TEST_F(ZavoEmojiKeyboardViewTest, ASmallOrMissingTableGivesAnEmptyKeyboard) {
  // 19 entries are fewer than one page, so they give no page at all. The pass marked -1 points the
  // keyboard at a folder with no table in it.
  for (const int count : {19, -1}) {
    SCOPED_TRACE(count);
    if (count >= 0) {
      useTableOf(count);
    } else {
      ZavoEmojiKeyboardView::setEmojiBundle(NSBundle::bundleWithPath(folder / "nothing-here"));
    }
    const auto keyboard = shown();
    EXPECT_EQ(keyboard->maxPage(), 0u);
    EXPECT_EQ(keyboard->collectionView()->numberOfSections(), 0);
    EXPECT_TRUE(keyboard->collectionView()->visibleCells().empty());
    EXPECT_EQ(keyboard->pageControl()->numberOfPages(), 0);
    // The holder is removed so that the next pass's keyboard is the only one on screen.
    keyboard->superview()->removeFromSuperview();
  }
}

// The way comment screens use it: as the input view of their text view,
// with the real table.
class EmojiOwner : public ZavoEmojiKeyboardViewDelegate {
 public:
  explicit EmojiOwner(std::shared_ptr<ZavoAtTextView> input) : input_(std::move(input)) {}
  void ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& text) override {
    input_->insertText(text);
  }
  void userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) override { input_->deleteBackward(); }

 private:
  std::shared_ptr<ZavoAtTextView> input_;
};

TEST_F(ZavoEmojiKeyboardViewTest, AsAnInputViewItTypesTokensFromTheAppsTable) {
  const auto input = ZavoAtTextView::initWithFrame(CGRectMake(0, 100, 320, 40));
  home->view()->addSubview(input);
  const auto keyboard = ZavoEmojiKeyboardView::init();
  const auto emojiOwner = std::make_shared<EmojiOwner>(input);
  keyboard->setDeleagte(emojiOwner);
  input->setInputView(keyboard);
  ASSERT_TRUE(input->becomeFirstResponder());
  // Waiting one keyboard animation lets the keyboard reach a window before any key is tapped.
  RunLoopTesting::advance(UIKeyboard::kAnimationDuration);
  ASSERT_TRUE(keyboard->window());

  ASSERT_TRUE(input->type("@小明"));
  ASSERT_TRUE(Finger::tap(Finger::findViewShowingText("😄", keyboard->window()))) << Finger::lastError();
  // In the app's table, the key showing 😄 types the token "[smile]" after the mention.
  EXPECT_EQ(input->text(), "@小明[smile]");
  ASSERT_TRUE(Finger::tap(keyboard->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(20, 0))));
  // The delete key removes one unit, the "]", not the whole token.
  EXPECT_EQ(input->text(), "@小明[smile");
  input->resignFirstResponder();
  RunLoopTesting::advance(UIKeyboard::kAnimationDuration);
}

TEST_F(ZavoEmojiKeyboardViewTest, EveryEntryOfTheAppsTableHasAKeyOnSomePage) {
  // No useTableOf here, so the keyboard reads the app's own table.
  const auto keyboard = shown();
  const auto& table = keyboard->emojiaArray();
  ASSERT_FALSE(table.empty());
  // The table size is exactly maxPage × 20, so every entry lands on some page.
  EXPECT_EQ(keyboard->maxPage() * 20, table.size()) << "the table fills whole pages";
  EXPECT_EQ(keyboard->pageControl()->numberOfPages(), static_cast<NSInteger>(keyboard->maxPage()));

  // Page by page as a finger does: a stroke to the left, then each key.
  const auto grid = keyboard->collectionView();
  for (NSUInteger page = 0; page < keyboard->maxPage(); ++page) {
    SCOPED_TRACE(page);
    std::string why;
    // turnTo fills in why when it cannot reach the page.
    ASSERT_TRUE(EmojiKeys::turnTo(*keyboard, page, &why)) << why;
    // After the stroke the grid rests exactly on the page boundary, page × width.
    EXPECT_EQ(grid->contentOffset().x, page * grid->bounds().size.width);
    EXPECT_EQ(keyboard->pageControl()->currentPage(), static_cast<NSInteger>(page));
    for (std::size_t i = 0; i < 20; ++i) {
      const auto& entry = table.at(page * 20 + i);
      ASSERT_TRUE(Finger::tap(Finger::findViewShowingText(entry.at("emojiString").get<std::string>())))
          << entry.at("text").get<std::string>() << ": " << Finger::lastError();
    }
  }
  std::vector<std::string> tokens;
  for (const Value& entry : table) tokens.push_back(entry.at("text").get<std::string>());
  // Every token must be reported exactly once, in table order.
  EXPECT_EQ(owner->picks, tokens);
}

}  // namespace
