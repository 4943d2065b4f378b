// The chat screen kit: rows drawn and finished by the screen, sending, older
// messages when the user drags to the top, avatar taps, and avatars loaded
// through the image cache.

#include "ServiceTestSupport.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/services/MessageTableViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace {

// Drives the chat screen kit through ChatScreen, a subclass whose overridden hooks append a line
// to calls each time the kit calls them, and the fixture drains that log with takeCalls.
// loadsOlder and timelineEveryRow let a test switch the kit's older-messages and timestamp
// decisions, and the screen always asks the kit not to jump to the bottom while the user scrolls.
// The fixture makes a fresh screen the root of a visible full-screen window so the table lays out
// and draws real rows. Tests feed messages through setMessages, addMessage or insertOldMessages,
// then read cells, offsets and the logged hooks to check row layout by side, sending, loading
// older messages at the top, offsets during a drag, bubble sizing and avatar taps and downloads.
class ChatScreen : public MessageTableViewController {
 public:
  std::vector<std::string> calls;
  bool loadsOlder = true;
  bool timelineEveryRow = false;

  void didSendText_fromSender_onDate(const std::string& text, const std::string& sender, NSTimeInterval date) override {
    calls.push_back("send " + text + " from " + sender + " at " + std::to_string(static_cast<long>(date)));
  }
  bool shouldDisplayTimestampForRowAtIndexPath(const NSIndexPath& path) override {
    return timelineEveryRow || path.row == 0;
  }
  void configureCell_atIndexPath(MessageTableViewCell& cell, const NSIndexPath& path) override {
    cell.userNameLabel()->setText("row " + std::to_string(path.row));
    calls.push_back("configure " + std::to_string(path.row));
  }
  bool shouldLoadMoreMessagesScrollToTop() override { return loadsOlder; }
  void loadMoreMessagesScrollTotop() override {
    calls.push_back("older");
    setLoadingMoreMessage(true);
  }
  bool shouldPreventScrollToBottomWhileUserScrolling() override { return true; }
  void didSelectedAvatarOnMessage_atIndexPath(const std::shared_ptr<ChatMessage>& message,
                                              const NSIndexPath& path) override {
    calls.push_back("avatar " + message->text() + " row " + std::to_string(path.row));
  }
};

// Builds a message with an empty sender at the given time and puts it on the given side.
std::shared_ptr<ChatMessage> message(const std::string& text, BubbleMessageType side, NSTimeInterval at) {
  auto m = ChatMessage::initWithText_sender_timestamp(text, "", at);
  m->setBubbleMessageType(side);
  return m;
}

// True when inner lies wholly inside outer, touching edges allowed; it checks that a bubble's text
// is not clipped by its bubble or row.
bool holds(const CGRect& outer, const CGRect& inner) {
  return CGRectGetMinX(inner) >= CGRectGetMinX(outer) && CGRectGetMinY(inner) >= CGRectGetMinY(outer) &&
         CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

// Makes count messages one minute apart from start, sending on even rows and receiving on odd
// ones, each text naming its index; conversation(3, 1000) gives times 1000, 1060 and 1120 with row
// 0 sent and row 1 received.
std::vector<std::shared_ptr<ChatMessage>> conversation(int count, NSTimeInterval start) {
  std::vector<std::shared_ptr<ChatMessage>> list;
  for (int i = 0; i < count; ++i)
    list.push_back(message("第" + std::to_string(i) + "条", i % 2 ? BubbleMessageTypeReceiving : BubbleMessageTypeSending,
                           start + 60 * i));
  return list;
}

class ChatKitTest : public ServiceTest {
 protected:
  // Putting the screen in a key window loads its table; draining the run loop lets that first
  // layout finish before the test begins.
  void SetUp() override {
    ServiceTest::SetUp();
    screen = std::make_shared<ChatScreen>();
    window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    window->setRootViewController(screen);
    RunLoopTesting::runUntilIdle();
  }
  void TearDown() override {
    // The window is released before the shared tear-down drains the run loop and resets the
    // application.
    window.reset();
    ServiceTest::TearDown();
  }
  // Returns what the screen has logged and empties the log, so each check sees only calls made
  // since the previous take.
  std::vector<std::string> takeCalls() { return std::exchange(screen->calls, {}); }

  std::shared_ptr<ChatScreen> screen;
  std::shared_ptr<UIWindow> window;
};

TEST_F(ChatKitTest, RowsSitOnTheirSideAndTheScreenFinishesEachDrawnRow) {
  screen->setMessages(conversation(3, 1000));
  auto table = screen->messageTableView();
  table->layoutIfNeeded();
  // Layout configures each of the three rows once, in row order.
  EXPECT_EQ((std::vector<std::string>{"configure 0", "configure 1", "configure 2"}), takeCalls());

  const auto out = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
  const auto in = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(out && in);
  const CGFloat width = table->bounds().size.width;
  // Row 0 is sent, so its avatar sits at the right edge, width minus margin minus avatar side; row
  // 1 is received and its avatar sits one margin in from the left.
  EXPECT_EQ(width - MessageTableViewCell::kMargin - MessageTableViewCell::kAvatarSide, out->avatarButton()->frame().origin.x);
  EXPECT_EQ(MessageTableViewCell::kMargin, in->avatarButton()->frame().origin.x);
  EXPECT_EQ("第0条", out->bubbleTextView()->text());
  EXPECT_EQ("row 1", in->userNameLabel()->text());
  // shouldDisplayTimestamp answers yes only for row 0 here, so only that row shows its time line.
  EXPECT_FALSE(out->timestampLabel()->isHidden());
  EXPECT_TRUE(in->timestampLabel()->isHidden());
  // The time line adds its height to the row.
  EXPECT_EQ(MessageTableViewCell::kTimestampHeight,
            table->rectForRowAtIndexPath({0, 0}).size.height - table->rectForRowAtIndexPath({0, 2}).size.height);
  // The window's dump must contain the last row's text, showing that row was drawn.
  const std::string dump = ScreenDump::describe(window);
  EXPECT_NE(std::string::npos, dump.find("第2条")) << dump;
}

// Whitespace-only text sends nothing; otherwise the hook gets the trimmed text, the sender set
// earlier and the current time, which the manual clock keeps equal to Clock::now() in the check.
TEST_F(ChatKitTest, SendingHandsTheTrimmedTextOnceAndFinishingClearsTheBar) {
  auto input = screen->messageInputView();
  screen->setMessageSender("me");
  input->inputTextView()->setText("  ");
  ASSERT_TRUE(Finger::tap("发送"));
  EXPECT_TRUE(takeCalls().empty());

  input->inputTextView()->setText(" 你好 ");
  ASSERT_TRUE(Finger::tap("发送"));
  EXPECT_EQ((std::vector<std::string>{"send 你好 from me at " + std::to_string(static_cast<long>(Clock::now()))}),
            takeCalls());
  screen->addMessage(message("你好", BubbleMessageTypeSending, Clock::now()));
  // Finishing clears the input bar, and the screen holds only the one message the test added, so
  // sending itself added none.
  screen->finishSendMessageWithBubbleMessageType(BubbleMessageTypeSending);
  EXPECT_EQ("", input->inputTextView()->text());
  EXPECT_EQ(1u, screen->messages().size());
}

TEST_F(ChatKitTest, DraggingToTheTopAsksForOlderMessagesOnceWhileLoading) {
  screen->setMessages(conversation(30, 100000));
  screen->scrollToBottomAnimated(false);
  auto table = screen->messageTableView();
  RunLoopTesting::runUntilIdle();
  // Drops the configure calls from the initial layout.
  takeCalls();

  // Code that scrolls is not the user.
  table->setContentOffset(CGPointMake(0, 0));
  EXPECT_TRUE(takeCalls().empty());

  // scrollTo acts as the user: going down and back reaches the top twice, yet older messages are
  // asked once, because the hook turns loadingMoreMessage on and no second request comes while it
  // stays on.
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, 200)));
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, 0)));
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, 0)));
  std::vector<std::string> olderCalls;
  for (const auto& c : takeCalls())
    if (c == "older") olderCalls.push_back(c);
  EXPECT_EQ(1u, olderCalls.size());
  EXPECT_TRUE(screen->loadingMoreMessage());
  // While loading, the table shows a header view.
  EXPECT_NE(nullptr, table->tableHeaderView());

  // Older messages go above; the rows on screen stay put.
  const auto firstBefore = screen->messages().front();
  // yBefore is row 0's position relative to the visible top; after five older messages go in, the
  // same message is row 5 and must sit at the same place on screen.
  const CGFloat yBefore = table->rectForRowAtIndexPath({0, 0}).origin.y - table->contentOffset().y;
  screen->insertOldMessages(conversation(5, 1000));
  screen->setLoadingMoreMessage(false);
  EXPECT_EQ(35u, screen->messages().size());
  EXPECT_EQ(firstBefore, screen->messages()[5]);
  EXPECT_DOUBLE_EQ(yBefore, table->rectForRowAtIndexPath({0, 5}).origin.y - table->contentOffset().y);

  // With the hook refusing, reaching the top asks for nothing.
  screen->loadsOlder = false;
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, 0)));
  for (const auto& c : takeCalls()) EXPECT_NE("older", c);
}

TEST_F(ChatKitTest, AMessageAddedWhileTheUserScrollsLeavesTheTableWhereItIs) {
  screen->setMessages(conversation(30, 100000));
  auto table = screen->messageTableView();
  RunLoopTesting::runUntilIdle();
  // Between will-begin and did-end dragging the user counts as scrolling, and since the screen
  // asks the kit not to jump then, an added message leaves the offset alone; after the drag ends
  // the next message moves the table down.
  screen->scrollViewWillBeginDragging(*table);
  const CGPoint before = table->contentOffset();
  screen->addMessage(message("新", BubbleMessageTypeReceiving, 200000));
  EXPECT_EQ(before.y, table->contentOffset().y);
  screen->scrollViewDidEndDragging_willDecelerate(*table, false);
  screen->addMessage(message("又一条", BubbleMessageTypeReceiving, 200060));
  RunLoopTesting::runUntilIdle();
  EXPECT_GT(table->contentOffset().y, before.y);
}

TEST_F(ChatKitTest, EveryBubbleHoldsItsWholeTextAndAStrokeOnALongOneMovesTheChatToItsTop) {
  std::string longest;  // the server's longest message: 1,000 units of words, digits and emoji
  while (Text::length(longest) < 1000) longest += "很长的一条私信 with words 12345 😀";
  // The loop overshoots 1000 units, so the text is cut back to exactly its first 1000 units.
  longest = std::string(Text::prefixWithinUnits(longest, 1000));
  auto messages = conversation(20, 1000);
  // The extra texts cover empty, one character, a trailing newline, only newlines, two lines,
  // emoji and many short words, all on the receiving side.
  for (const std::string text : {"", "一", "结尾换行\n", "两行\n第二行", "\n\n", "😀😀😀", "a b c d e f g h"})
    messages.push_back(message(text, BubbleMessageTypeReceiving, 5000));
  messages.push_back(message(longest, BubbleMessageTypeSending, 6000));
  screen->setMessages(messages);
  screen->scrollToBottomAnimated(false);
  RunLoopTesting::runUntilIdle();
  auto table = screen->messageTableView();

  // From the last row upward, each row is scrolled into view and laid out, and its cell must show
  // the message's exact text without scrolling inside the text view.
  for (long row = static_cast<long>(messages.size()) - 1; row >= 0; --row) {
    SCOPED_TRACE("row " + std::to_string(row));
    table->scrollToRowAtIndexPath_atScrollPosition_animated({0, row}, UITableViewScrollPosition::None, false);
    table->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell);
    const auto text = cell->bubbleTextView();
    EXPECT_EQ(messages[static_cast<std::size_t>(row)]->text(), text->text());
    // All its lines show in the text view, and the text view in its bubble and row.
    EXPECT_LE(text->contentSize().height, text->bounds().size.height);
    EXPECT_FALSE(text->movesAlong(UIScrollView::Axis::Vertical));
    EXPECT_TRUE(holds(text->superview()->bounds(), text->frame()));
    EXPECT_TRUE(holds(cell->contentView()->bounds(), text->superview()->frame()));
  }

  screen->scrollToBottomAnimated(false);
  RunLoopTesting::runUntilIdle();
  takeCalls();
  const auto last = std::dynamic_pointer_cast<MessageTableViewCell>(
      table->cellForRowAtIndexPath({0, static_cast<long>(messages.size()) - 1}));
  ASSERT_TRUE(last);
  CGPoint from;
  ASSERT_TRUE(Finger::touchPoint(last->bubbleTextView(), from));
  // A long drag that starts on the last bubble must move the table, not the text view, all the way
  // to its top, where the first row shows and the kit asks for older messages.
  EXPECT_EQ(table, Finger::drag(from, CGPointMake(from.x, from.y + 100000), window)) << Finger::lastError();
  EXPECT_EQ(table->minimumContentOffset().y, table->contentOffset().y);
  EXPECT_NE(nullptr, table->cellForRowAtIndexPath({0, 0})) << "the first message shows";
  const auto calls = takeCalls();
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "older")) << "older messages are asked at the top";
}

TEST_F(ChatKitTest, AnAvatarTapReportsTheMessageAndItsRow) {
  screen->setMessages(conversation(2, 1000));
  auto table = screen->messageTableView();
  table->layoutIfNeeded();
  takeCalls();
  auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(Finger::tap(cell->avatarButton())) << Finger::lastError();
  // Tapping row 1's avatar reports that row's message and index.
  EXPECT_EQ((std::vector<std::string>{"avatar 第1条 row 1"}), takeCalls());
}

TEST_F(ChatKitTest, AvatarsComeThroughTheImageCacheOverThePlaceholder) {
  // The data root goes into the test folder so cached images land there, and the loopback server
  // answers the avatar path with a 12 by 12 PNG.
  Settings settings = Settings::shared();
  const Settings saved = settings;
  settings.dataRoot = (folder / "root").string();
  Settings::set(settings);
  LoopbackServer server;
  const Bytes png = UIImagePNGRepresentation(
      UIImage::imageWithPixels(12, 12, CGPixelFormat::RGB8, Bytes(12 * 12 * 3, 0x33)));
  server.serve("/avatar/7.png!168x168.webp", png, "image/png");

  auto placeholder = UIImage::imageWithPixels(2, 2, CGPixelFormat::RGB8, Bytes(12, 0xff));
  auto incoming = message("hi", BubbleMessageTypeReceiving, 1000);
  incoming->setAvatar(placeholder);
  incoming->setAvatarUrl(server.imageHost() + "/avatar/7.png!168x168.webp");
  screen->setMessages({incoming});
  auto table = screen->messageTableView();
  table->layoutIfNeeded();
  auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  // The 2 by 2 placeholder shows first; the downloaded 12 by 12 image replaces it later.
  EXPECT_EQ(placeholder, cell->avatarButton()->currentImage());
  // waitUntil keeps turning the run loop until the image changes or the patience time runs out.
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return cell->avatarButton()->currentImage() != placeholder; }, kPatienceSeconds));
  EXPECT_EQ(CGSizeMake(12, 12), cell->avatarButton()->currentImage()->size());
  Settings::set(saved);
}

}  // namespace
