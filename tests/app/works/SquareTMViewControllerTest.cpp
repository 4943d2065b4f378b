// The square container with its three feeds under a tab bar on the root
// stack: the segments and the feed each one loads, the bar buttons, refresh
// of the feed on show, analytics pages and keyboard routing across segment
// switches, and the users page.

#include <gtest/gtest.h>

#include "app/base/model/ZavoFanObject.h"
#include "app/people/ZavoFanViewController.h"
#include "app/works/AllSquareViewController.h"
#include "app/works/HotSquareViewController.h"
#include "app/works/MeSquareViewController.h"
#include "app/works/SquareTMViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISegmentedControl.h"
#include "tests/app/messages/MessagesTestSupport.h"

namespace {

// Every test starts with empty, single-page replies for feed pages, the push-token registration
// and both users lists, so any screen the square opens finishes loading after one request.
class SquareTMViewControllerTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    server.replyByDefault("SjIndex", "index", success({{"feedList", Value::array()}, {"total_page", 1}}));
    server.replyByDefault("SjUser", "regisiter_token", success(Value::object()));
    server.replyByDefault("SjOther", "findZavoFans", success({{"group_list", Value::array()}, {"total_page", 1}}));
    server.replyByDefault("SjOther", "zavoPushUser", success({{"group_list", Value::array()}, {"total_page", 1}}));
  }

  // The square sits in a tab bar controller with a second plain page and is selected before the
  // tab bar is pushed; tests read the title view and bar buttons from the tabs' navigationItem,
  // not the square's.
  std::shared_ptr<SquareTMViewController> showSquare() {
    auto square = SquareTMViewController::init();
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({square, std::make_shared<UIViewController>()});
    tabs->setSelectedIndex(0);
    push(tabs);
    return square;
  }

  // The flagStyle of every feed page asked for, in order.
  std::vector<std::string> styles() const { return sent("SjIndex", "index", "flagStyle"); }

  // Posts a keyboard that ends at y 352, 216 high on a 320-wide screen, over 0.25 s, then runs the
  // loop 0.5 s so any animation it starts has finished.
  static void keyboardWillShow() {
    NSNotificationCenter::defaultCenter().postNotificationName(
        UIKeyboardWillShowNotification, nullptr,
        Value{{UIKeyboardFrameEndUserInfoKey, NSValue::valueWithCGRect(CGRectMake(0, 352, 320, 216))},
              {UIKeyboardAnimationDurationUserInfoKey, 0.25}});
    RunLoopTesting::advance(0.5);
  }
};

TEST_F(SquareTMViewControllerTest, ThreeSegmentsWithTheHotFeedFirst) {
  const auto square = showSquare();
  const auto control = square->segmentedControl();
  ASSERT_EQ(control->numberOfSegments(), 3);
  EXPECT_EQ(control->titleForSegmentAtIndex(0), "热门");
  EXPECT_EQ(control->titleForSegmentAtIndex(1), "最新");
  EXPECT_EQ(control->titleForSegmentAtIndex(2), "关注");
  EXPECT_EQ(square->selectedIndex(), 0);
  EXPECT_EQ(square->shownViewController(), square->hotVC());
  EXPECT_EQ(tabs->navigationItem()->titleView(), control);
  EXPECT_FALSE(tabs->automaticallyAdjustsScrollViewInsets());

  // Only the feed on show has asked for its first page.
  EXPECT_EQ(styles(), std::vector<std::string>{"14"});
  EXPECT_EQ(square->hotVC()->style(), 14u);

  // Switching to the third segment makes the follow feed ask for its first page only now, with
  // flagStyle 9.
  square->setSelectedIndex(2);
  waitForReplies();
  EXPECT_EQ(styles(), (std::vector<std::string>{"14", "9"}));
  EXPECT_EQ(square->meVC()->title(), "关注");
}

TEST_F(SquareTMViewControllerTest, BarButtonsRefreshTheFeedOnShowAndOpenTheUsersPage) {
  const auto square = showSquare();
  const auto item = tabs->navigationItem();
  const auto refresh = item->rightBarButtonItem();
  ASSERT_TRUE(refresh);
  ASSERT_TRUE(refresh->image());
  EXPECT_EQ(refresh->image()->name(), "refresh");
  ASSERT_TRUE(item->leftBarButtonItem());
  EXPECT_EQ(item->leftBarButtonItem()->systemItem(), UIBarButtonSystemItem::Search);
  EXPECT_TRUE(item->hidesBackButton());

  struct Case {
    NSInteger segment;
    const char* style;
  };
  // Ending on segment 0 leaves the hot feed on show for the users page below; server.reset clears
  // both the requests recorded so far and the default replies, which is why the feed reply is set
  // again before each refresh, so styles() then holds only the refresh's request.
  for (const Case c : {Case{1, "1"}, Case{2, "9"}, Case{0, "14"}}) {
    SCOPED_TRACE(c.segment);
    square->setSelectedIndex(c.segment);
    waitForReplies();
    server.reset();
    server.replyByDefault("SjIndex", "index", success({{"feedList", Value::array()}, {"total_page", 1}}));
    tabs->navigationItem()->rightBarButtonItem()->performAction();
    waitForReplies();
    EXPECT_EQ(styles(), std::vector<std::string>{c.style});
  }

  // The users page must receive the shown feed's own fan object, the same pointer, and an empty
  // address book list.
  const auto shown = std::dynamic_pointer_cast<BaseSquareViewController>(square->selectedViewController());
  ASSERT_TRUE(shown);
  auto fan = std::make_shared<ZavoFanObject>();
  shown->zavofanArray().push_back(fan);
  item->leftBarButtonItem()->performAction();
  RunLoopTesting::advance(1);
  waitForReplies();
  const auto users = std::dynamic_pointer_cast<ZavoFanViewController>(top());
  ASSERT_TRUE(users);
  ASSERT_EQ(users->zavofanArray().size(), 1u);
  EXPECT_EQ(users->zavofanArray().front(), fan);
  EXPECT_TRUE(users->addBookArray().empty());

  // Back on the square, a fresh refresh button is there again.
  navigation->popViewControllerAnimated(false);
  waitForReplies();
  ASSERT_TRUE(tabs->navigationItem()->rightBarButtonItem());
  // After the pop the square puts up a new refresh item, enabled, rather than the one read at the
  // start.
  EXPECT_NE(tabs->navigationItem()->rightBarButtonItem(), refresh);
  EXPECT_TRUE(tabs->navigationItem()->rightBarButtonItem()->isEnabled());
}

TEST_F(SquareTMViewControllerTest, EachFeedReportsItsPageWhileOnShow) {
  const auto square = showSquare();
  EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, "热门图片"}));
  MobClick::resetForTesting();
  // Each switch reports the new feed's page start before the old one's end, so two switches give
  // four events in that interleaved order.
  square->setSelectedIndex(1);
  waitForReplies();
  square->setSelectedIndex(2);
  waitForReplies();
  // The new feed appears before the old one has gone.
  EXPECT_EQ(MobClick::pageEvents(),
            (std::vector<PageEvent>{{true, "广场"}, {false, "热门图片"}, {true, "我的关注"}, {false, "广场"}}));
}

TEST_F(SquareTMViewControllerTest, OnlyTheFeedOnShowFollowsTheKeyboard) {
  const auto square = showSquare();
  const auto hot = square->hotVC();
  const auto latest = square->allVC();
  // With the hot feed on show the keyboard must lift its button panel higher than 44 points above
  // the view's bottom.
  keyboardWillShow();
  const CGFloat raised = hot->buttonPanel()->frame().origin.y;
  EXPECT_LT(raised, hot->view()->bounds().size.height - 44);

  square->setSelectedIndex(1);
  waitForReplies();
  RunLoopTesting::advance(1);
  // Once hidden, the hot feed moves its panel to or below its bottom edge, out of sight.
  const CGFloat putAway = hot->buttonPanel()->frame().origin.y;
  EXPECT_GE(putAway, hot->view()->bounds().size.height) << "the hot feed's bar went below the edge";

  // A second keyboard leaves the hidden hot feed's panel where it was and lifts only the latest
  // feed's.
  keyboardWillShow();
  EXPECT_EQ(hot->buttonPanel()->frame().origin.y, putAway);
  EXPECT_LT(latest->buttonPanel()->frame().origin.y, latest->view()->bounds().size.height - 44);
}

}  // namespace
