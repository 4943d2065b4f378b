// The device shell acts on what a person names only when it names one
// target, reaches what a finger reaches (a view covered by another is not
// tapped through it, and `back` closes what lies over the screen with its
// own tap), strokes across the view it is given, takes keys in a focused
// search bar and never prints a control character raw.

#include <cmath>
#include <sstream>

#include "UITestSupport.h"
#include "lists/ListTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ShellTargetsTests {

namespace {

// The CallLog handle is copied into the action, so every press appends `said` to the same list the
// test reads.
std::shared_ptr<UIButton> button(const std::string& title, const CGRect& frame, const CallLog& log,
                                 const std::string& said) {
  auto b = UIButton::buttonWithType(UIButtonType::Custom);
  b->setTitle_forState(title, UIControlStateNormal);
  b->setFrame(frame);
  // A null target with a handler: the press runs the lambda on touch-up inside.
  b->addTarget_action_forControlEvents(nullptr, "pressed", UIControlEventTouchUpInside,
                                       [log, said](UIControl&) { log->push_back(said); });
  return b;
}

std::shared_ptr<UILabel> label(const std::string& text, const CGRect& frame) {
  auto l = UILabel::initWithFrame(frame);
  l->setText(text);
  return l;
}

// The comment notices: each row holds the commenter's name and a 回复
// button that replies under that row's work.
class NoticeSource : public RowSource {
 public:
  explicit NoticeSource(CallLog log) : log_(std::move(log)) {}
  // Reuses the base cell but removes any button a reused cell still holds before adding this row's
  // 回复, so a cell never carries two.
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    auto cell = RowSource::tableView_cellForRowAtIndexPath(table, p);
    // Only buttons are removed; the base cell's other subviews stay, so the row text beside the
    // button survives reuse.
    for (const auto& old : cell->contentView()->subviews())
      if (std::dynamic_pointer_cast<UIButton>(old)) old->removeFromSuperview();
    cell->contentView()->addSubview(button("回复", CGRectMake(250, 7, 60, 30), log_, "reply under " + row(p).name));
    return cell;
  }

 private:
  CallLog log_;
};

// Conversations: every row can be deleted with a left swipe and its 删除.
class DeletableNotices : public NoticeSource, public UITableViewEditingDataSource {
 public:
  // The base is built first from a copy of `log`, and only then is `log` moved into log_, so both
  // hold the same list.
  explicit DeletableNotices(CallLog log) : NoticeSource(log), log_(std::move(log)) {}
  // Records the delete, shrinks the model and only then deletes the table row, so the row count
  // the table reads back already agrees.
  void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& table, UITableViewCellEditingStyle,
                                                      const NSIndexPath& p) override {
    log_->push_back("delete " + row(p).name);
    // Only section 0 exists in these tests; p.row indexes into it.
    sections[0].erase(sections[0].begin() + p.row);
    table.deleteRowsAtIndexPaths_withRowAnimation({p}, UITableViewRowAnimation::Fade);
  }

 private:
  CallLog log_;
};

// People found by a search: each row shows an avatar, which opens the
// person (a control laid over the picture), the name, which takes no tap,
// a 关注 button switched off, and a 私信 button; a tap on the row itself
// only deselects it again.
class PeopleSource : public RowSource {
 public:
  explicit PeopleSource(CallLog log) : log_(std::move(log)) {}
  // Dequeues directly and clears every subview, so a reused cell is rebuilt from nothing; the add
  // order below (avatar, its opener, name, 关注, 私信) fixes the dump numbers the test derives from
  // the name, at -2 and +2.
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", p);
    for (const auto& old : cell->contentView()->subviews()) old->removeFromSuperview();
    const std::string name = row(p).name;
    auto avatar = UIImageView::initWithFrame(CGRectMake(5, 2, 40, 40));
    avatar->setImage(UIImage::imageNamed("avatar"));
    // Without this the image view would pass no touches to the opener laid over it.
    avatar->setUserInteractionEnabled(true);
    // The opener spans the avatar's whole bounds, so any tap on the picture lands on it.
    auto opener = std::make_shared<UIControl>(avatar->bounds());
    opener->addTarget_action_forControlEvents(nullptr, "open", UIControlEventTouchUpInside,
                                              [log = log_, name](UIControl&) { log->push_back("open " + name); });
    avatar->addSubview(opener);
    cell->contentView()->addSubview(avatar);
    cell->contentView()->addSubview(label(name, CGRectMake(55, 0, 120, 44)));
    auto follow = button("关注", CGRectMake(180, 7, 60, 30), log_, "follow " + name);
    // Disabled, so the note on what in a row takes taps leaves it out and names only the avatar
    // and 私信.
    follow->setEnabled(false);
    cell->contentView()->addSubview(follow);
    cell->contentView()->addSubview(button("私信", CGRectMake(250, 7, 60, 30), log_, "write to " + name));
    return cell;
  }
  void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    // The row tap ends with no row selected, which is why tapping a name counts as changing
    // nothing.
    table.deselectRowAtIndexPath_animated(p, true);
  }

 private:
  CallLog log_;
};

// Each test gets a fresh root controller shown in a window and a fresh log; screen() is the root's
// view, where tests add what they build.
class ShellTargetsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    root_ = std::make_shared<UIViewController>();
    window_ = showWindow(root_);
    log_ = newLog();
  }
  void TearDown() override {
    // Clears keyboard state left by a focused input before the base teardown runs.
    UIKeyboard::shared().resetForTesting();
    UITest::TearDown();
  }
  UIView& screen() { return *root_->view(); }
  // Each call builds a new shell reading `script` and writing to out_, and returns what run gives;
  // tests expect 0 when every command worked and 1 when one was refused.
  int play(const std::string& script) {
    std::istringstream in(script);
    // Emptied first, so printed and numberOf see only this run's output.
    out_.str("");
    DeviceShell shell(in, out_, false);
    shell.setKeepGoing(true);
    return shell.run();
  }
  bool printed(const std::string& text) const { return out_.str().find(text) != std::string::npos; }
  // The number the screen printed last for the line holding `text`.
  int numberOf(const std::string& text) const {
    // For example, in output holding `#7 UILabel (55,0,120,44) "阿青"`, text `"阿青"` gives 7; -1 when
    // the text or a '#' before it is missing.
    const std::string all = out_.str();
    const auto at = all.rfind(text);
    if (at == std::string::npos) return -1;
    // The nearest '#' before the text starts that line's number in the dump.
    const auto hash = all.rfind('#', at);
    // atoi stops at the first non-digit, so only the number itself is read.
    return hash == std::string::npos ? -1 : std::atoi(all.c_str() + hash + 1);
  }

  std::shared_ptr<UIViewController> root_;
  std::shared_ptr<UIWindow> window_;
  CallLog log_;
  std::ostringstream out_;
};

// Two rows each show a reachable 回复, so each verb is refused without a press, listing every
// candidate with its number, row and the row's text; a number then picks one.
TEST_F(ShellTargetsTest, ANameShownInSeveralRowsIsRefusedWithEachRowAndANumberChoosesOne) {
  auto source = std::make_shared<NoticeSource>(log_);
  source->sections = RowSource::named({{"老周的胶片", "阿青"}});
  screen().addSubview(makeTable(source, CGRectMake(0, 64, 320, 400)));
  pump();

  // Every finger verb must refuse the same ambiguity, and its refusal names the verb in its #N
  // hint.
  for (const char* verb : {"tap", "double-tap", "long-press"}) {
    EXPECT_EQ(play(std::string(verb) + " 回复\n"), 1) << verb << "\n" << out_.str();
    EXPECT_TRUE(log_->empty()) << verb << ": nothing was pressed";
    EXPECT_TRUE(printed(std::string("! 2 places a finger reaches show \"回复\"; ") + verb + " #N chooses one:\n"))
        << out_.str();
    EXPECT_TRUE(printed("!   #6 UIButton \"回复\" in row 0.0 beside \"老周的胶片\"\n")) << out_.str();
    EXPECT_TRUE(printed("!   #10 UIButton \"回复\" in row 0.1 beside \"阿青\"\n")) << out_.str();
  }
  // #10 is the number the refusal printed for row 0.1.
  EXPECT_EQ(play("tap #10\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"reply under 阿青"}));
}

TEST_F(ShellTargetsTest, ViewsWhereTheFingerLandsOnOneControlAreOneTarget) {
  // A caption drawn over its own button, a title elsewhere that takes no
  // touches, and a picture named twice inside one control.
  screen().addSubview(button("", CGRectMake(20, 300, 280, 44), log_, "sent"));
  // The caption takes no touches and covers the button's frame exactly, so a finger on it lands on
  // the button: one target, not two.
  auto caption = label("发送", CGRectMake(20, 300, 280, 44));
  caption->setUserInteractionEnabled(false);
  screen().addSubview(caption);
  // A second 发送 elsewhere; the test expects no refusal, so it is not counted as a place a finger
  // reaches.
  screen().addSubview(label("发送", CGRectMake(60, 20, 200, 44)));
  auto pair = button("", CGRectMake(20, 400, 100, 44), log_, "paired");
  screen().addSubview(pair);
  // Two labels both reading 配对 inside one button both resolve to that button, so tapping the text
  // is not ambiguous.
  for (CGFloat x : {10, 60}) {
    auto half = label("配对", CGRectMake(x, 0, 40, 44));
    half->setUserInteractionEnabled(false);
    pair->addSubview(half);
  }
  EXPECT_EQ(play("tap 发送\ntap 配对\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"sent", "paired"}));
  // Neither tap printed an ambiguity refusal.
  EXPECT_FALSE(printed("places a finger reaches")) << out_.str();
}

TEST_F(ShellTargetsTest, ACoveredViewIsNotTappedThroughWhatLiesOverItAndBackClosesThatWithItsTap) {
  screen().addSubview(button("赞", CGRectMake(20, 300, 100, 44), log_, "liked"));
  // As the photo browser: a view over the window, whose page closes it with
  // a single tap (a double tap zooms).
  auto browser = UIView::initWithFrame(window_->bounds());
  // The page fills the window, so the browser covers the 赞 button completely.
  auto page = UIScrollView::initWithFrame(window_->bounds());
  // A weak pointer lets the close handler remove the browser without owning it; the handler does
  // nothing once it is gone.
  std::weak_ptr<UIView> weakBrowser = browser;
  auto doubleTap = UITapGestureRecognizer::initWithTarget_action(nullptr, "zoom", [](UIGestureRecognizer&) {});
  doubleTap->setNumberOfTapsRequired(2);
  auto singleTap = UITapGestureRecognizer::initWithTarget_action(nullptr, "close", [weakBrowser](UIGestureRecognizer&) {
    if (auto b = weakBrowser.lock()) b->removeFromSuperview();
  });
  // The single tap waits for the double tap to fail, so the tap that back sends must close the
  // browser rather than zoom it.
  singleTap->requireGestureRecognizerToFail(doubleTap);
  page->addGestureRecognizer(doubleTap);
  page->addGestureRecognizer(singleTap);
  browser->addSubview(page);
  window_->addSubview(browser);
  // The test drops its own reference, so the browser is held only through the window's view tree.
  browser.reset();

  // #2 is the 赞 button; being covered, it is refused with exit 1, and neither the button nor the
  // page is touched.
  EXPECT_EQ(play("tap #2\n"), 1) << out_.str();
  EXPECT_TRUE(log_->empty());
  EXPECT_TRUE(printed("! #2 UIButton \"赞\" is covered there: a finger would land on #4 UIScrollView in #3 UIView; "
                      "nothing was touched (back closes what lies over the screen)\n"))
      << out_.str();
  // Two subviews: the root controller's view and the browser.
  EXPECT_EQ(window_->subviews().size(), 2u) << "the browser is still open";
  // The brief dump still lists the browser and its page, as what lies over the screen.
  EXPECT_EQ(play("brief on\n"), 0);
  EXPECT_TRUE(printed("\n  #3 UIView\n    #4 UIScrollView\n")) << "the brief form shows what lies over the screen\n"
                                                              << out_.str();

  // back taps the page once, closing the browser, and only then can 赞 be reached.
  EXPECT_EQ(play("back\ntap 赞\n"), 0) << out_.str();
  EXPECT_TRUE(printed("> back\nnote: back taps #4 UIScrollView in #3 UIView, which closes with a tap\n")) << out_.str();
  EXPECT_EQ(window_->subviews().size(), 1u) << "closed by its own tap";
  EXPECT_EQ(*log_, (std::vector<std::string>{"liked"}));

  // Nothing over the screen: back goes back as it did.
  EXPECT_EQ(play("back\n"), 1);
  // With nothing laid over the screen and no stack to pop, back is refused.
  EXPECT_TRUE(printed("! there is no screen to go back to")) << out_.str();
}

// A tap that lands where no control takes it and changes nothing a person
// could tell (the screen, a toast, a request) says so, and inside a row
// names what in that row does take a tap; a tap that changes something, or
// that a control takes, says nothing more.
TEST_F(ShellTargetsTest, ATapThatLandsWhereNothingTakesItSaysSoAndNamesWhatInItsRowDoes) {
  // The avatar image must exist before the table lays out its rows.
  TestImages images({"avatar"});
  auto source = std::make_shared<PeopleSource>(log_);
  source->sections = RowSource::named({{"阿青", "老周的胶片"}});
  auto table = makeTable(source, CGRectMake(0, 64, 320, 400));
  screen().addSubview(table);
  // A title outside the table, which the test expects to take no tap.
  screen().addSubview(label("搜索", CGRectMake(60, 20, 200, 44)));
  // A label a tap turns into another: its tap changes what shows.
  auto counter = label("点我", CGRectMake(20, 500, 100, 44));
  // Turned on so that the tap recognizer added next receives touches.
  counter->setUserInteractionEnabled(true);
  // Its tap changes the label's text, which counts as a visible change, so no note may follow.
  counter->addGestureRecognizer(UITapGestureRecognizer::initWithTarget_action(
      nullptr, "count", [weak = std::weak_ptr<UILabel>(counter)](UIGestureRecognizer&) {
        if (auto shown = weak.lock()) shown->setText("点过了");
      }));
  screen().addSubview(counter);
  // A label whose tap acts three seconds later, past what the shell waits for.
  auto later = label("稍后", CGRectMake(200, 500, 100, 44));
  // Turned on for the same reason as the counter above.
  later->setUserInteractionEnabled(true);
  // Holds the three-second timer after the handler returns; captured by reference, it lives to the
  // end of the test.
  std::shared_ptr<NSTimer> pending;
  later->addGestureRecognizer(UITapGestureRecognizer::initWithTarget_action(
      nullptr, "later", [weak = std::weak_ptr<UILabel>(later), &pending](UIGestureRecognizer&) {
        pending = NSTimer::scheduledTimerWithTimeInterval_repeats_block(3, false, [weak](NSTimer&) {
          if (auto shown = weak.lock()) shown->setText("好了");
        });
      }));
  screen().addSubview(later);
  // Lays out the table before the screen command prints the dump that the expectations below read
  // their numbers from.
  pump();
  // The expected notes are built from this dump, so they follow whatever numbering it gave.
  play("screen\n");
  // In each row: the avatar, the control laid over it, the name, 关注 and 私信.
  const auto number = [this](const std::string& person, int after) {
    // Offsets from the name's number: if 阿青's label is #7, its avatar is #5 and its 私信 is #9.
    return "#" + std::to_string(numberOf("UILabel (55,0,120,44) \"" + person + "\"") + after);
  };
  // Checks the offsets against the dump before the cases depend on them.
  for (const char* person : {"阿青", "老周的胶片"}) {
    ASSERT_TRUE(printed(number(person, -2) + " UIImageView (5,2,40,40) image=avatar")) << out_.str();
    ASSERT_TRUE(printed(number(person, 2) + " UIButton (250,7,60,30) \"私信\"")) << out_.str();
  }
  // The note a name tap must print: it names the label tapped and, for its row, only what takes
  // taps there.
  const auto nothingInRow = [&](const std::string& person, const std::string& row) {
    return "note: nothing here takes a tap (the tap on " + number(person, 0) + " UILabel \"" + person +
           "\" changed nothing); in its row " + row + ", " + number(person, -2) + " UIImageView image=avatar and " +
           number(person, 2) + " UIButton \"私信\" take taps\n";
  };

  // Each case names a command, the note expected right after its echo, and the log it must leave.
  const struct {
    const char* what;
    std::string command;
    // The note it prints; "" for none.
    std::string note;
    std::vector<std::string> log;
  } cases[] = {
      {"a name in a row, by its number", "tap " + number("阿青", 0), nothingInRow("阿青", "0.0"), {}},
      {"a name in a row, by its text", "tap 老周的胶片", nothingInRow("老周的胶片", "0.1"), {}},
      {"a title outside any row", "tap 搜索",
       "note: nothing here takes a tap (the tap on #" + std::to_string(numberOf("\"搜索\"")) +
           " UILabel \"搜索\" changed nothing)\n",
       {}},
      {"the avatar the note names", "tap " + number("阿青", -2), "", {"open 阿青"}},
      {"a control whose press shows nothing", "tap " + number("阿青", 2), "", {"write to 阿青"}},
      {"a label whose tap changes what it shows", "tap 点我", "", {}},
      {"a label whose tap acts a moment later", "tap 稍后", "", {}},
  };
  // The log is cleared per case, so each case sees only its own presses.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_->clear();
    EXPECT_EQ(play(c.command + "\n"), 0) << out_.str();
    EXPECT_EQ(*log_, c.log);
    // An empty note means none may appear anywhere in that run's output.
    if (c.note.empty())
      EXPECT_FALSE(printed("nothing here takes a tap")) << out_.str();
    else
      EXPECT_TRUE(printed("> " + c.command + "\n" + c.note)) << out_.str();
  }
  // The counter's tap did run, so its case printed no note because its text changed, not because
  // the tap missed.
  EXPECT_EQ(counter->text(), "点过了");
}

TEST_F(ShellTargetsTest, LinkIgnoresTheBlanksOfTheLinksTextAndChoosesAmongViewsByNumber) {
  // Builds a comment whose first nameLength characters are blue and the rest black, with black
  // passed as the skip colour, so the blue run is detected as the link.
  const auto comment = [&](const std::string& text, unsigned long nameLength, CGFloat y) {
    auto l = LinkLabel::initWithFrame(CGRectMake(10, y, 300, 40));
    NSMutableAttributedString shown(text, {{NSFontAttributeName, UIFont::systemFontOfSize(14)},
                                           {NSForegroundColorAttributeName, UIColor::blackColor()}});
    // For 老周的胶片 the length 6 is the five characters of the name plus the blank after it, so the
    // link text delivered ends in that blank.
    shown.addAttribute_value_range(NSForegroundColorAttributeName, UIColor::blueColor(), {0, nameLength});
    l->setAttributedText(shown);
    l->setLinkDetectionSkipColor(UIColor::blackColor());
    l->setAutomaticLinkDetectionEnabled(true);
    l->setUserInteractionEnabled(true);
    // Logs the link text and the label's y, so the test can tell the two 阿青 comments apart.
    l->setSelectionHandler([log = log_, y](NSRange, const std::string& link) {
      log->push_back("link \"" + link + "\" at " + std::to_string(static_cast<int>(y)));
    });
    screen().addSubview(l);
  };
  // The name link takes the blank after it.
  comment("老周的胶片 : 第二张构图很棒", 6, 100);
  comment("阿青 : 好看", 3, 200);
  comment("阿青 : 谢谢", 3, 300);

  // The name alone finds the link even though its text ends in a blank.
  EXPECT_EQ(play("link 老周的胶片\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"link \"老周的胶片 \" at 100"}));
  log_->clear();
  // Two comments show a 阿青 link, so link is refused and nothing is logged.
  EXPECT_EQ(play("link 阿青\n"), 1) << out_.str();
  EXPECT_TRUE(log_->empty());
  // Each candidate is shown with its centre: 10 + 300/2 = 160 across, and y + 40/2 down, giving
  // 220 and 320.
  EXPECT_TRUE(printed("! 2 places a finger reaches show \"阿青\"; link #N 阿青 chooses one:\n"
                      "!   #3 LinkLabel \"阿青 : 好看\" at 160,220\n"
                      "!   #4 LinkLabel \"阿青 : 谢谢\" at 160,320\n"))
      << out_.str();
  // A view number picks which label's link to follow.
  EXPECT_EQ(play("link #4 阿青\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"link \"阿青 \" at 300"}));
  // #2 is the first comment, whose only link is 老周的胶片.
  EXPECT_EQ(play("link #2 阿青\n"), 1);
  EXPECT_TRUE(printed("! view #2 has no link showing \"阿青\"")) << out_.str();
}

TEST_F(ShellTargetsTest, SwipeStrokesAcrossTheViewItIsGivenOnTheKeyboardsBoard) {
  // A board of three pages shown in place of the keys, as the emoji board is.
  auto field = UITextField::initWithFrame(CGRectMake(10, 100, 300, 30));
  // Stands in for the keys while the field is focused.
  auto board = UIView::initWithFrame(CGRectMake(0, 0, 320, 216));
  auto pages = UIScrollView::initWithFrame(CGRectMake(0, 0, 320, 150));
  pages->setPagingEnabled(true);
  // 960 wide with paging on makes three 320-wide pages.
  pages->setContentSize(CGSizeMake(960, 150));
  pages->addSubview(label("😄", CGRectMake(15, 20, 35, 35)));
  board->addSubview(pages);
  // Shown in place of the keyboard once the field becomes first responder.
  field->setInputView(board);
  screen().addSubview(field);

  // tap #2 focuses the field; the unaimed swipe crosses the screen's middle, which is not on the
  // board, so the pages stay at offset 0.
  EXPECT_EQ(play("tap #2\nswipe left\n"), 0) << out_.str();
  EXPECT_EQ(pages->contentOffset().x, 0) << "the screen's middle is not on the board";
  // Read from the dump printed once the board showed, so the number is whatever it was given.
  const int number = numberOf("UIScrollView (0,0,320,150)");
  EXPECT_EQ(play("swipe #" + std::to_string(number) + " left\n"), 0) << out_.str();
  EXPECT_EQ(pages->contentOffset().x, 320) << out_.str();
  // Left moves to the third page at 640, and right on the only UIScrollView brings it back to 320.
  EXPECT_EQ(play("swipe #" + std::to_string(number) + " left\nswipe kind=UIScrollView right\n"), 0) << out_.str();
  EXPECT_EQ(pages->contentOffset().x, 320) << "to the third page and back";

  // A missing direction, a missing direction after a view, and an unknown direction each give the
  // same usage line.
  for (const char* bad : {"swipe", "swipe #2", "swipe #2 sideways"}) {
    EXPECT_EQ(play(std::string(bad) + "\n"), 1) << bad;
    EXPECT_TRUE(printed("! swipe left, right, up or down, across the screen or across a view")) << bad << out_.str();
  }
}

TEST_F(ShellTargetsTest, SwipeOnARowDragsAcrossThatRowAndItsDeleteButtonTakesATap) {
  auto source = std::make_shared<DeletableNotices>(log_);
  source->sections = RowSource::named({{"老周的胶片", "阿青", "林间拍客"}});
  auto table = makeTable(source, CGRectMake(0, 64, 320, 400));
  screen().addSubview(table);
  pump();

  // A row can be named by its text; the left swipe opens delete confirmation on row 0.1.
  EXPECT_EQ(play("swipe 阿青 left\n"), 0) << out_.str();
  EXPECT_EQ(table->indexPathForDeleteConfirmation(), NSIndexPath({0, 1}));
  // The confirmation button sits at the cell's right edge: 320 - 74 = 246.
  EXPECT_TRUE(printed("UIButton (246,0,74,44) \"删除\"")) << out_.str();
  EXPECT_EQ(play("tap 删除\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"delete 阿青"}));
  // Returns the output from the last echo of `command` on; if it was never echoed, rfind gives
  // npos, min turns it into size(), and the result is empty.
  const auto shownAfter = [&](const std::string& command) {
    const std::string all = out_.str();
    // Without min, substr on npos would throw.
    return all.substr(std::min(all.rfind("> " + command), all.size()));
  };
  EXPECT_EQ(shownAfter("tap 删除").find("阿青"), std::string::npos) << "the row is gone from the screen";

  // By number; then a tap on another row only puts the button away.
  const int number = numberOf("\"林间拍客\"");
  // After 阿青's row was removed, 林间拍客 moved up to row 0.1.
  EXPECT_EQ(play("swipe #" + std::to_string(number) + " left\n"), 0) << out_.str();
  EXPECT_EQ(table->indexPathForDeleteConfirmation(), NSIndexPath({0, 1}));
  // A tap on another row only puts the confirmation away; it selects nothing and deletes nothing.
  EXPECT_EQ(play("tap 老周的胶片\n"), 0) << out_.str();
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());
  EXPECT_EQ(shownAfter("tap 老周的胶片").find("删除"), std::string::npos) << out_.str();
  // selectedRows staying empty shows the row tap was taken by closing the confirmation.
  EXPECT_TRUE(source->selectedRows.empty()) << "that tap chose no row";
  EXPECT_EQ(*log_, (std::vector<std::string>{"delete 阿青"}));
}

class SearchRecorder : public UISearchBarDelegate {
 public:
  explicit SearchRecorder(CallLog log) : log_(std::move(log)) {}
  // Logs the bar's text when return is pressed.
  void searchBarSearchButtonClicked(UISearchBar& bar) override { log_->push_back("search " + bar.text()); }
  // Logs every text change, including the empty text after a clear.
  void searchBar_textDidChange(UISearchBar&, const std::string& text) override { log_->push_back("text " + text); }

 private:
  CallLog log_;
};

TEST_F(ShellTargetsTest, KeysAndClearReachAFocusedSearchBar) {
  auto bar = UISearchBar::initWithFrame(CGRectMake(0, 64, 320, 44));
  auto recorder = std::make_shared<SearchRecorder>(log_);
  bar->setDelegate(recorder);
  screen().addSubview(bar);

  // type enters zzz86 with no tap here, and two backspaces remove the 8 and 6, leaving zzz.
  EXPECT_EQ(play("type zzz86\nkey backspace 2\n"), 0) << out_.str();
  EXPECT_EQ(bar->text(), "zzz");
  EXPECT_TRUE(printed("UISearchBar (0,64,320,44) \"zzz\" focused\n")) << out_.str();
  EXPECT_EQ(play("clear\ntype 阿青\nkey return\n"), 0) << out_.str();
  EXPECT_EQ(bar->text(), "阿青");
  EXPECT_EQ(log_->back(), "search 阿青");
  // The bare "text " entry is the change to an empty text that clear sent.
  EXPECT_NE(std::find(log_->begin(), log_->end(), "text "), log_->end()) << "cleared as its clear button does";

  // The brief dump printed after clear keeps the bar, now empty.
  EXPECT_EQ(play("brief on\nclear\n"), 0);
  EXPECT_TRUE(printed("> clear\n  #1 UIView screen=UIViewController\n*   #2 UISearchBar focused\n"))
      << "the brief form keeps the emptied bar\n" << out_.str();

  // Not focused: no keyboard shows, so the keys reach nothing until a tap
  // focuses the bar.
  bar->resignFirstResponder();
  // Set without a focused keyboard, so clear below has something it must leave alone.
  bar->setText("阿青");
  // Refused with exit 1, and the message points at the input to tap, with its number and text.
  EXPECT_EQ(play("clear\n"), 1) << out_.str();
  EXPECT_TRUE(printed("! nothing is focused, so no keyboard shows: tap the input to type into first (#2 \"阿青\")\n"))
      << out_.str();
  EXPECT_EQ(bar->text(), "阿青");
  // The tap focuses the bar, so clear now reaches it and empties it.
  EXPECT_EQ(play("tap #2\nclear\n"), 0) << out_.str();
  EXPECT_EQ(bar->text(), "");
  EXPECT_TRUE(bar->isFirstResponder());
}

TEST_F(ShellTargetsTest, ControlCharactersAreEchoedAndReportedEscaped) {
  screen().addSubview(UITextField::initWithFrame(CGRectMake(10, 100, 300, 30)));
  // Two lines: a type whose text holds ESC, and a line with ESC and BEL that is no command, which
  // makes the run return 1.
  EXPECT_EQ(play("type \x1b[31m红\n\x1b]0;title\x07\n"), 1) << out_.str();
  EXPECT_EQ(out_.str().find('\x1b'), std::string::npos) << "no raw ESC reaches the terminal";
  EXPECT_EQ(out_.str().find('\x07'), std::string::npos);
  EXPECT_TRUE(printed("> type \\x1b[31m红\n")) << out_.str();
  EXPECT_TRUE(printed("\"\\x1b[31m红\" editing")) << "the dump of the same text\n" << out_.str();
  // The unknown command is echoed and reported with the same escaping.
  EXPECT_TRUE(printed("> \\x1b]0;title\\x07\n! unknown command \"\\x1b]0;title\\x07\"")) << out_.str();
}

TEST_F(ShellTargetsTest, PinchTakesAFinitePositiveScaleOnly) {
  auto photo = UIScrollView::initWithFrame(CGRectMake(0, 0, 320, 400));
  photo->setMinimumZoomScale(1);
  photo->setMaximumZoomScale(2);
  screen().addSubview(photo);
  // Rejects NaN, both infinities, a value too large for a double, zero, a negative, trailing
  // letters and an empty scale.
  for (const char* scale : {"nan", "inf", "-inf", "1e400", "0", "-2", "2x", ""}) {
    EXPECT_EQ(play(std::string("pinch #2 ") + scale + "\n"), 1) << scale;
    EXPECT_TRUE(printed("! pinch takes a view and a scale above 0: pinch #N 2 (below 1 zooms out)")) << scale << out_.str();
  }
  // No rejected pinch changed the zoom.
  EXPECT_EQ(photo->zoomScale(), 1);
}

}  // namespace

}  // namespace ShellTargetsTests
