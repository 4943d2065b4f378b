// The tag board: its size and parts, toggling tags by finger (state, colours,
// what the delegate hears), reused cells, and custom tags from its alert.

#include <gtest/gtest.h>

#include "app/frame/views/DigButton.h"
#include "app/publishing/InnerTopicCollectionViewCell.h"
#include "app/publishing/TopicCollectionView.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// Records each delegate callback as "select", "deselect" or "custom" followed by the topic, in the
// order they arrive. Tests then compare the whole sequence, so an extra or reordered call fails.
class Listener : public TopicCollectionViewDelegate {
 public:
  void TopicCollectionView_didSelectTopic(TopicCollectionView&, const std::string& topic) override {
    calls.push_back("select " + topic);
  }
  void TopicCollectionView_didDeselectTopic(TopicCollectionView&, const std::string& topic) override {
    calls.push_back("deselect " + topic);
  }
  void TopicCollectionView_didCustomedTopic(TopicCollectionView&, const std::string& topic) override {
    calls.push_back("custom " + topic);
  }
  std::vector<std::string> calls;
};

// Every test runs with UI faults collected; TearDown turns any leftover fault into a failure.
// Alerts are dismissed on both sides so that an alert from another test never becomes topAlert
// here.
class TopicCollectionViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    UIFaults::setCollecting(true);
    ModalAlert::dismissAllForTesting();
    window = showKeyWindow();
    // The frame passed to initWithFrame does not survive: the first test shows the board comes out
    // at 0,0,320,216. It is then moved to y = 568 - 216 = 352, the bottom of a 568-point-tall
    // window.
    board = TopicCollectionView::initWithFrame(CGRectMake(10, 20, 100, 100));
    board->setDelegate(listener);
    board->setFrame(CGRectMake(0, 568 - 216, 320, 216));
    window->addSubview(board);
    // Lets layout run, so the collection view has cells before the first tap.
    settle();
  }
  void TearDown() override {
    for (const auto& f : UIFaults::take()) ADD_FAILURE() << "unexpected fault " << f.kind << ": " << f.message;
    UIFaults::setCollecting(false);
    ModalAlert::dismissAllForTesting();
    AppTest::TearDown();
  }
  // Lays out first because cellForItemAtIndexPath gives a cell only for an item on screen. Returns
  // null when the item has no cell, or when the cell is not an InnerTopicCollectionViewCell.
  std::shared_ptr<DigButton> buttonAt(NSInteger item) {
    board->topicCollectionView()->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<InnerTopicCollectionViewCell>(
        board->topicCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
    return cell ? cell->topicButton() : nullptr;
  }
  // Scrolls the item to the vertical centre so that it has a cell, then taps its button with
  // Finger. Finger::lastError explains a tap that returned false.
  void tapTag(NSInteger item) {
    board->topicCollectionView()->scrollToItemAtIndexPath_atScrollPosition_animated(
        NSIndexPath::indexPathForItem_inSection(item, 0), UICollectionViewScrollPositionCenteredVertically, false);
    const auto button = buttonAt(item);
    ASSERT_TRUE(button);
    ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
  }
  // Opens the custom-tag alert, checks its title and buttons, types the text and taps a button.
  // Index 1 is the second title and confirms; the last test uses 0 to cancel.
  void addCustom(const std::string& text, NSInteger button = 1) {
    board->addCustomTopic();
    const auto alert = std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "自定义标签");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    alert->textFieldAtIndex(0)->setText(text);
    ASSERT_TRUE(alert->tapButtonAtIndex(button));
    settle();
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<TopicCollectionView> board;
};

// Checks a board made off-screen: it is full width, holds the twenty-one preset tags, all
// unselected, and has the collection view, label and button stacked in that subview order.
TEST_F(TopicCollectionViewTest, APanelAsWideAsTheScreenWithTheTwentyOnePresetsOff) {
  const auto made = TopicCollectionView::initWithFrame(CGRectMake(10, 20, 100, 100));
  EXPECT_EQ(made->frame(), CGRectMake(0, 0, 320, 216)) << "whatever frame it was made with";
  EXPECT_EQ(TopicCollectionView::init()->frame(), CGRectMake(0, 0, 320, 216));
  EXPECT_EQ(made->topicCount(), 21u);
  EXPECT_EQ(made->topicArray().front(), "#人像#");
  EXPECT_EQ(made->topicArray()[6], "#LOMO#");
  EXPECT_EQ(made->topicArray().back(), "#其他#");
  // selectedTag keeps one "0" or "1" string per tag, at the same index as topicArray.
  EXPECT_EQ(made->selectedTag(), std::vector<std::string>(21, "0"));
  ASSERT_EQ(made->subviews().size(), 3u);
  EXPECT_EQ(made->subviews()[0], made->topicCollectionView());
  EXPECT_EQ(made->topicCollectionView()->frame(), CGRectMake(0, 0, 320, 150));
  EXPECT_EQ(made->subviews()[1], made->topicLabel());
  EXPECT_EQ(made->topicLabel()->frame(), CGRectMake(0, 150, 320, 30));
  EXPECT_EQ(made->topicLabel()->text(), "神马？标签不够？点击这里可以");
  EXPECT_EQ(made->subviews()[2], made->customTopicButton());
  EXPECT_EQ(made->customTopicButton()->frame(), CGRectMake(110, 180, 100, 30));
  EXPECT_EQ(made->customTopicButton()->titleForState(UIControlStateNormal), "#自定义标签#");
  // The board adds no tap action of its own to this button; the test expects the list of actions
  // to be empty.
  EXPECT_TRUE(made->customTopicButton()->actionsForControlEvents(UIControlEventTouchUpInside).empty())
      << "the host attaches its own";
  // The test expects topicCount to stay 21 after setTopicCount(3).
  made->setTopicCount(3);
  EXPECT_EQ(made->topicCount(), 21u);

  // Reads the layout from the fixture's board, which is laid out inside the window; the first item
  // sits at 6,8 and is 55 by 22.
  const auto first = board->topicCollectionView()->layoutAttributesForItemAtIndexPath(
      NSIndexPath::indexPathForItem_inSection(0, 0));
  EXPECT_EQ(first->frame(), CGRectMake(6, 8, 55, 22));
}

// Item 2 is "#纪实#", as the listener's calls show. The button keeps the same title whether it is on
// or off.
TEST_F(TopicCollectionViewTest, ATapTurnsATagOnAndASecondTurnsItOffWithTheSameText) {
  tapTag(2);
  const auto button = buttonAt(2);
  EXPECT_TRUE(button->isSelected());
  EXPECT_TRUE(board->isTopicSelected(2));
  EXPECT_EQ(board->selectedTag()[2], "1");
  // On: the fill and border are the same green and the title turns white. Off: the fill goes back
  // to white and the border to the grey 204,204,204.
  EXPECT_EQ(button->backgroundColor(), UIColor::rgb255(142, 194, 31));
  EXPECT_EQ(button->layer()->borderColor(), UIColor::rgb255(142, 194, 31));
  EXPECT_EQ(button->currentTitleColor(), UIColor::whiteColor());
  tapTag(2);
  EXPECT_FALSE(button->isSelected());
  EXPECT_EQ(board->selectedTag()[2], "0");
  EXPECT_EQ(button->backgroundColor(), UIColor::whiteColor());
  EXPECT_EQ(button->layer()->borderColor(), UIColor::rgb255(204, 204, 204));
  // Each tap reaches the delegate once, in tap order.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"select #纪实#", "deselect #纪实#"}));
}

// Turns on items 0 and 20, which lie far apart, so scrolling between them makes cells be reused.
// reloadData forces every cell to be bound again, so each must take its state from its own tag.
TEST_F(TopicCollectionViewTest, ReusedCellsShowTheStateOfTheirOwnTag) {
  tapTag(0);
  tapTag(20);
  board->topicCollectionView()->scrollToItemAtIndexPath_atScrollPosition_animated(
      NSIndexPath::indexPathForItem_inSection(0, 0), UICollectionViewScrollPositionTop, false);
  board->topicCollectionView()->reloadData();
  for (NSInteger item = 0; item < 21; ++item) {
    SCOPED_TRACE(item);
    board->topicCollectionView()->scrollToItemAtIndexPath_atScrollPosition_animated(
        NSIndexPath::indexPathForItem_inSection(item, 0), UICollectionViewScrollPositionCenteredVertically, false);
    const auto button = buttonAt(item);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), board->topicArray()[static_cast<std::size_t>(item)]);
    // Only the two tapped tags show as selected; a reused cell must not carry over its previous
    // tag's state.
    EXPECT_EQ(button->isSelected(), item == 0 || item == 20);
    // The button's tag is set to its item index, so a tap can be traced back to the right topic.
    EXPECT_EQ(button->tag(), item);
  }
  // The action is attached once however often a button is reused.
  EXPECT_EQ(buttonAt(20)->actionsForControlEvents(UIControlEventTouchUpInside),
            (std::vector<std::string>{"dig", "pressButton:", "clickTopic:"}));
}

// Typed text is wrapped in "#" as it is: empty text gives "##", spaces are kept, and text matching
// a preset adds a second entry instead of selecting the preset.
TEST_F(TopicCollectionViewTest, CustomTagsAreAddedAlreadyOnAndDuplicatesAreAllowed) {
  const struct {
    const char* typed;
    const char* tag;
  } cases[] = {{"夜景", "#夜景#"}, {"", "##"}, {"人像", "#人像#"}, {" a b ", "# a b #"}};
  // Starts from the 21 presets; each confirmed alert adds exactly one tag.
  std::size_t expected = 21;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    listener->calls.clear();
    addCustom(c.typed);
    ++expected;
    EXPECT_EQ(board->topicCount(), expected);
    EXPECT_EQ(board->topicArray().back(), c.tag);
    EXPECT_EQ(board->selectedTag().back(), "1");
    // A custom tag arrives already on, and the delegate hears only the "custom" call for it, with
    // no "select".
    EXPECT_EQ(listener->calls, std::vector<std::string>{std::string("custom ") + c.tag}) << "no select call";
  }
  EXPECT_FALSE(board->isTopicSelected(0)) << "the preset of the same text keeps its own state";
  // The newest custom tag is the last item, and a tap turns it off like any preset.
  tapTag(static_cast<NSInteger>(expected - 1));
  EXPECT_EQ(board->selectedTag().back(), "0");

  // Index 0 cancels: no tag is added and the count stays where the loop left it.
  addCustom("不要", 0);
  EXPECT_EQ(board->topicCount(), expected) << "cancel adds nothing";
}

}  // namespace
