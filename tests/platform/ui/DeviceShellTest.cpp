// The device shell plays a script over the demo screens.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "UITestSupport.h"
#include "demo/DemoScreens.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/ImageDecoders.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CAAnimationsRunning.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/TestPipe.h"

namespace {

class DeviceShellTest : public UITest {};

// keepGoing lets the script play past the failing "fly" line, so run() ends with status 1 and the
// whole output is checked against the golden file.
TEST_F(DeviceShellTest, AScriptTapsThroughTheDemoScreens) {
  // The demo's tab pictures are made available for as long as `images` lives.
  TestImages images({"tab_square", "tab_square_sel", "tab_message"});
  auto window = showWindow(makeDemoApp());
  std::istringstream script(
      "# log in, look at both tabs, delete after the alert, go back\n"
      "tap 登录\n"
      "tab 1\n"
      "tab 0\n"
      "tap 删除\n"
      "tap 登录\n"
      "alert 1\n"
      "tap #99\n"
      "type 你好\n"
      "back\n"
      "wait 0.5\n"
      "fly\n"
      "quit\n"
      "tap 登录\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  shell.setKeepGoing(true);
  EXPECT_EQ(1, shell.run()) << "the script holds a command that fails";
  expectMatchesGolden("shell_demo.txt", out.str());
}

// Under the manual clock, `wait` moves time by exactly the seconds given: 1.5 s falls short of the
// 2 s timer, and a further 0.5 s reaches it.
TEST_F(DeviceShellTest, WaitMovesTheClock) {
  auto window = showWindow();
  bool fired = false;
  // `timer` holds the returned pointer for the whole test.
  auto timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(2, false, [&](NSTimer&) { fired = true; });
  std::istringstream script("wait 1.5\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  shell.run();
  EXPECT_FALSE(fired);
  EXPECT_TRUE(shell.execute("wait 0.5"));
  EXPECT_TRUE(fired);
  // execute answers false for quit, the command that ends the run, and true for a command after
  // which the shell goes on.
  EXPECT_FALSE(shell.execute("quit"));
}

}  // namespace

// ---- Playing scripts: the exit status, fingers, keys, links, input views.

namespace {

// The button logs "tapped " plus its title when tapped; an empty title logs just "tapped ", which
// several tests expect.
std::shared_ptr<UIButton> makeButton(const std::string& title, const CGRect& frame, CallLog log) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setTitle_forState(title, UIControlStateNormal);
  button->setFrame(frame);
  button->addTarget_action_forControlEvents(nullptr, "tapped", UIControlEventTouchUpInside,
                                            [log, title](UIControl&) { log->push_back("tapped " + title); });
  return button;
}

std::shared_ptr<UILabel> makeLabel(const std::string& text, const CGRect& frame) {
  auto label = UILabel::initWithFrame(frame);
  label->setText(text);
  return label;
}

// Each test gets a view controller shown in a window, its view as the screen, and a fresh call
// log.
class ShellScriptTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    root_ = std::make_shared<UIViewController>();
    window_ = showWindow(root_);
    log_ = newLog();
  }
  void TearDown() override {
    // The keyboard is shared across tests, so its focus and shown state are reset before the next
    // test starts.
    UIKeyboard::shared().resetForTesting();
    UITest::TearDown();
  }
  UIView& screen() { return *root_->view(); }
  // Plays the script; answers the exit status, with the output in out_.
  int play(const std::string& script, bool keepGoing = false) {
    std::istringstream in(script);
    out_.str("");
    DeviceShell shell(in, out_, false);
    shell.setKeepGoing(keepGoing);
    return shell.run();
  }
  bool printed(const std::string& text) const { return out_.str().find(text) != std::string::npos; }
  // A poll every 10 s, as the app polls while it lives on: the label
  // "polls N" on screen shows `count`, the polls so far.
  std::shared_ptr<NSTimer> pollEveryTenSeconds(int& count) {
    auto polls = makeLabel("polls 0", CGRectMake(20, 100, 200, 20));
    screen().addSubview(polls);
    return NSTimer::scheduledTimerWithTimeInterval_repeats_block(10, true, [&count, polls](NSTimer&) {
      polls->setText("polls " + std::to_string(++count));
    });
  }

  std::shared_ptr<UIViewController> root_;
  std::shared_ptr<UIWindow> window_;
  CallLog log_;
  std::ostringstream out_;
};

TEST_F(ShellScriptTest, AProblemMakesTheStatusOneAndStopsTheScriptUnlessItKeepsGoing) {
  screen().addSubview(makeButton("好", CGRectMake(20, 100, 100, 44), log_));
  struct Case {
    const char* name;
    std::string script;
    bool keepGoing;
    int status;
    std::vector<std::string> taps;
  };
  // "坏" names no view, "fly" is no command and "soon" is no number; each is a problem that makes
  // the status 1.
  const Case cases[] = {
      {"clean script", "tap 好\ntap 好\n", false, 0, {"tapped 好", "tapped 好"}},
      {"stops at the problem", "tap 好\ntap 坏\ntap 好\n", false, 1, {"tapped 好"}},
      {"keeps going", "tap 好\nfly\ntap 好\n", true, 1, {"tapped 好", "tapped 好"}},
      {"a bad argument is a problem", "wait soon\n", false, 1, {}},
  };
  for (const auto& c : cases) {
    log_->clear();
    EXPECT_EQ(play(c.script, c.keepGoing), c.status) << c.name << "\n" << out_.str();
    EXPECT_EQ(*log_, c.taps) << c.name;
  }
  // The problem line names the missing text, and the stop line follows it.
  play("tap 坏\ntap 好\n");
  EXPECT_TRUE(printed("! no visible, enabled view a finger can reach shows \"坏\"")) << out_.str();
  EXPECT_TRUE(printed("! the script stops at its first problem")) << out_.str();
}

TEST_F(ShellScriptTest, TapPrefersAViewThatTakesTouchesAndRefusesATextShownInSeveralPlaces) {
  // The button lies under a title label showing the same text, drawn later.
  screen().addSubview(makeButton("登录", CGRectMake(20, 300, 280, 44), log_));
  screen().addSubview(makeLabel("登录", CGRectMake(60, 20, 200, 44)));
  auto cellLike = UIView::initWithFrame(CGRectMake(20, 400, 280, 44));
  cellLike->addGestureRecognizer(UITapGestureRecognizer::initWithTarget_action(
      nullptr, "open", [log = log_](UIGestureRecognizer&) { log->push_back("opened"); }));
  cellLike->addSubview(makeLabel("回复", CGRectMake(0, 0, 100, 44)));
  screen().addSubview(cellLike);
  screen().addSubview(makeButton("回复", CGRectMake(20, 460, 100, 44), log_));

  EXPECT_EQ(play("tap 登录\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 登录"})) << "the button, not the title";
  EXPECT_FALSE(printed("note:")) << "a single view takes touches";

  log_->clear();
  EXPECT_EQ(play("tap 回复\n"), 0) << out_.str();
  // A button showing the text wins over a label inside a view with a tap gesture.
  EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 回复"})) << "the button before a label inside a view with a gesture";

  log_->clear();
  // The tree numbers are #0 window, #1 screen, #2 button, #3 label, #4 cellLike, #5 its label, #6
  // first 回复 button, #7 this one; the listed points are button centres: (20+50, 460+22) = 70,482
  // and (200+50, 460+22) = 250,482.
  screen().addSubview(makeButton("回复", CGRectMake(200, 460, 100, 44), log_));
  EXPECT_EQ(play("tap 回复\n"), 1) << out_.str();
  EXPECT_TRUE(log_->empty()) << "neither is guessed";
  EXPECT_TRUE(printed("! 2 places a finger reaches show \"回复\"; tap #N chooses one:\n"
                      "!   #6 UIButton \"回复\" at 70,482\n"
                      "!   #7 UIButton \"回复\" at 250,482\n"))
      << out_.str();
}

TEST_F(ShellScriptTest, SettlingFinishesAnimationsSoTheNextTapReachesTheMovedView) {
  // The panel slides up over a button with a touch-blocking animation, as a
  // comment bar does when it opens.
  auto under = makeButton("图片", CGRectMake(0, 400, 320, 100), log_);
  screen().addSubview(under);
  // The panel starts at y 568, the bottom edge of the 568-point-tall screen, so it is off screen
  // until the animation brings it up.
  auto panel = UIView::initWithFrame(CGRectMake(0, 568, 320, 100));
  panel->addSubview(makeButton("表情", CGRectMake(0, 0, 320, 100), log_));
  screen().addSubview(panel);
  screen().addSubview(makeButton("评论", CGRectMake(0, 100, 320, 44), log_));
  log_->clear();
  // subviews().back() is the 评论 button added just above.
  auto open = std::dynamic_pointer_cast<UIButton>(screen().subviews().back());
  open->addTarget_action_forControlEvents(nullptr, "open", UIControlEventTouchUpInside, [panel](UIControl&) {
    // The 0.3 s animation moves the panel to y 400; the shell has to finish it before the next
    // line, or 表情 would still lie off screen.
    UIView::animateWithDuration_animations(0.3, [panel] { panel->setFrame(CGRectMake(0, 400, 320, 100)); });
  });

  EXPECT_EQ(play("tap 评论\ntap 表情\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 评论", "tapped 表情"})) << out_.str();
  // After the run no animation is left running.
  EXPECT_EQ(CAAnimationsRunning::count(), 0);
}

class ReturnRecorder : public UITextFieldDelegate {
 public:
  explicit ReturnRecorder(CallLog log) : log_(std::move(log)) {}
  // Logs the field's text at the moment return is pressed and lets the return go ahead.
  bool textFieldShouldReturn(UITextField& field) override {
    log_->push_back("return with " + field.text());
    return true;
  }

 private:
  CallLog log_;
};

TEST_F(ShellScriptTest, KeysCorrectClearAndReturnAndQuotesKeepBlanks) {
  auto field = UITextField::initWithFrame(CGRectMake(10, 100, 300, 30));
  auto recorder = std::make_shared<ReturnRecorder>(log_);
  field->setDelegate(recorder);
  screen().addSubview(field);

  // Quotes keep the trailing blank of the first argument, so the two pieces join as "@阿青 @林间拍客";
  // the keyboard line follows from 568 − 216 = 352.
  EXPECT_EQ(play("type \"@阿青 \"\ntype \"@林间拍客\"\n"), 0) << out_.str();
  EXPECT_EQ(field->text(), "@阿青 @林间拍客");
  EXPECT_TRUE(printed("keyboard (0,352,320,216) height=216\n")) << "the system keys show as one line\n" << out_.str();

  // Trace: "胶片摄影😀x" minus 2 removes x and the whole emoji, minus 1 removes 影, and typing 影 gives
  // back "胶片摄影", which return hands to the delegate.
  EXPECT_EQ(play("clear\ntype 胶片摄影😀x\nkey backspace 2\nkey backspace\ntype 影\nkey return\n"), 0) << out_.str();
  EXPECT_EQ(field->text(), "胶片摄影") << "the emoji goes whole";
  EXPECT_EQ(*log_, (std::vector<std::string>{"return with 胶片摄影"}));

  struct Case {
    const char* command;
    const char* problem;
  };
  // A count that is no number, an unknown key name and `type` with no text are each a problem,
  // with the message given.
  const Case bad[] = {{"key backspace none", "! key backspace takes a number"},
                      {"key escape", "! key backspace [N] or key return"},
                      {"type", "! type what?"}};
  for (const auto& c : bad) {
    EXPECT_EQ(play(std::string(c.command) + "\n"), 1) << c.command;
    EXPECT_TRUE(printed(c.problem)) << out_.str();
  }
}

TEST_F(ShellScriptTest, TypeWithNothingFocusedTapsTheFirstEmptyInputWhereAFingerReachesIt) {
  // As on a chat screen: messages in read-only text views above, a field
  // that is switched off, one covered by a panel, and the input bar's text
  // view at the bottom.
  auto message = UITextView::initWithFrame(CGRectMake(10, 70, 300, 40));
  message->setText("你好，夜色活动欢迎参加");
  message->setEditable(false);
  screen().addSubview(message);
  auto off = UITextField::initWithFrame(CGRectMake(10, 120, 300, 30));
  off->setEnabled(false);
  screen().addSubview(off);
  auto covered = UITextField::initWithFrame(CGRectMake(10, 170, 300, 30));
  screen().addSubview(covered);
  auto panel = UIView::initWithFrame(CGRectMake(0, 160, 320, 60));
  panel->setBackgroundColor(UIColor::whiteColor());
  screen().addSubview(panel);
  auto bar = UIView::initWithFrame(CGRectMake(0, 523, 320, 45));
  auto input = UITextView::initWithFrame(CGRectMake(8, 6, 252, 33));
  bar->addSubview(input);
  screen().addSubview(bar);

  // Trace: the read-only message, the disabled field and the field covered by the panel (y 160 to
  // 220 over y 170 to 200) are all passed over, so the bar's empty text view is focused; the
  // quoted second line appends to it.
  EXPECT_EQ(play("type 你好\ntype \" 小明\"\n"), 0) << out_.str();
  EXPECT_EQ(input->text(), "你好 小明");
  EXPECT_TRUE(input->isFirstResponder());
  // The editing input is printed in its bar's coordinates, (8,6,252,33).
  EXPECT_TRUE(printed("UITextView (8,6,252,33) \"你好\" editing\n")) << out_.str();
  EXPECT_EQ(message->text(), "你好，夜色活动欢迎参加");
  EXPECT_EQ(off->text(), "");
  EXPECT_EQ(covered->text(), "");

  // Keys need the focus, as keys need the keyboard: nothing is tapped for
  // them, and typing taps no input that already shows something.
  input->resignFirstResponder();
  for (const char* command : {"key backspace 3", "key return", "clear"}) {
    EXPECT_EQ(play(std::string(command) + "\n"), 1) << out_.str();
    EXPECT_TRUE(printed("! nothing is focused, so no keyboard shows: tap the input to type into first (#7 \"你好 小明\")\n"))
        << out_.str();
  }
  // The only reachable input already shows text, so `type` taps nothing and the input stays
  // unfocused.
  EXPECT_EQ(play("type 啊\n"), 1) << out_.str();
  EXPECT_TRUE(printed("! nothing is focused and no empty input waits for text: tap the input to type into first"))
      << out_.str();
  EXPECT_EQ(input->text(), "你好 小明");
  EXPECT_FALSE(input->isFirstResponder());
  // Once #7 is focused, three backspaces take off " 小明", the blank and two characters, leaving
  // "你好".
  EXPECT_EQ(play("tap #7\nkey backspace 3\n"), 0) << out_.str();
  EXPECT_EQ(input->text(), "你好");

  // Without the bar, every input left is read-only, disabled or covered.
  bar->removeFromSuperview();
  EXPECT_EQ(play("type 你好\n"), 1) << out_.str();
  EXPECT_TRUE(printed("! nothing on screen takes text\n")) << out_.str();
  EXPECT_EQ(message->text(), "你好，夜色活动欢迎参加");
}

// At a terminal the app lives on while the prompt waits: here a poll every
// 10 s, and the person types after 35 s (a line in two pieces), then leaves.
TEST_F(ShellScriptTest, AtATerminalTheAppLivesOnWhileThePromptWaits) {
  int count = 0;
  const auto poll = pollEveryTenSeconds(count);
  TestPipe terminal;
  ASSERT_TRUE(terminal.isOpen());
  // Half a line comes at 34 s; the shell must not act on "scr" before the rest arrives at 35 s.
  DispatchQueue::main()->after(34, [&] { terminal.write("scr"); });
  DispatchQueue::main()->after(35, [&] {
    terminal.write("een\n");
    // Closing the write end ends the input, and the run returns with status 0.
    terminal.closeWriteEnd();
  });
  // The clock is the manual one; the 10 s poll fires at 10, 20 and 30 s while the prompt waits, so
  // `count` is 3 and the clock stops at exactly 35.
  const NSTimeInterval start = Clock::now();
  DeviceShell shell(terminal.readEnd(), out_);
  EXPECT_EQ(shell.run(), 0) << out_.str();
  EXPECT_EQ(count, 3) << "the poll went on at the prompt";
  EXPECT_DOUBLE_EQ(Clock::now() - start, 35) << "the line was taken as it came";
  const std::string out = out_.str();
  // Output before the first prompt is the first screen; what follows is the screen after the typed
  // line.
  const auto prompt = out.find("> ");
  ASSERT_NE(prompt, std::string::npos) << out;
  EXPECT_NE(out.substr(0, prompt).find("\"polls 0\""), std::string::npos) << "the first screen\n" << out;
  EXPECT_NE(out.substr(prompt).find("\"polls 3\""), std::string::npos) << "the screen after the line\n" << out;
  EXPECT_EQ(out.find("> screen"), std::string::npos) << "a typed line is not echoed";
  poll->invalidate();

  // A script's lines play one after another: no time passes between them.
  count = 0;
  // The same repeating poll as above, but counted only, so the run below can show that a script
  // spends no time.
  const auto again = NSTimer::scheduledTimerWithTimeInterval_repeats_block(10, true, [&](NSTimer&) { ++count; });
  const NSTimeInterval before = Clock::now();
  EXPECT_EQ(play("screen\nscreen\n"), 0);
  EXPECT_EQ(count, 0);
  EXPECT_DOUBLE_EQ(Clock::now(), before);
  again->invalidate();
}

// Lines a program writes (a pipe, a FIFO) come when it writes them, and the
// app lives on meanwhile as at a terminal; the shell echoes each as a script
// does, with no prompt, and stops at the first problem.
TEST_F(ShellScriptTest, LinesAProgramWritesAreEchoedAndTheAppLivesOnUntilTheyCome) {
  int count = 0;
  const auto poll = pollEveryTenSeconds(count);
  TestPipe program;
  ASSERT_TRUE(program.isOpen());
  // Lines come at 25 s and 35 s: polls at 10 and 20 s come before the first line, so its screen
  // shows "polls 2"; the poll at 30 s makes the count 3 before `bogus` ends the run.
  DispatchQueue::main()->after(25, [&] { program.write("screen\n"); });
  DispatchQueue::main()->after(35, [&] { program.write("bogus\nscreen\n"); });
  DeviceShell shell(program.readEnd(), out_, DeviceShell::Writer::Program);
  EXPECT_EQ(shell.run(), 1) << out_.str();
  EXPECT_EQ(count, 3) << "the poll went on while no line came";
  const std::string out = out_.str();
  // rfind with position 0 checks only whether the output starts with a prompt.
  EXPECT_EQ(out.rfind("> ", 0), std::string::npos) << "no prompt before the first screen\n" << out;
  const auto first = out.find("> screen\n");
  ASSERT_NE(first, std::string::npos) << "echoed\n" << out;
  EXPECT_NE(out.find("\"polls 2\"", first), std::string::npos) << out;
  EXPECT_NE(out.find("> bogus\n! unknown command \"bogus\" (try help)\n"
                     "! the script stops at its first problem (keep going to play on)\n"),
            std::string::npos)
      << out;
  // Searching from first + 1 shows that the `screen` after `bogus` was never played.
  EXPECT_EQ(out.find("> screen\n", first + 1), std::string::npos) << "nothing after the problem is played\n" << out;
  poll->invalidate();
}

// What keeps the shell waiting for its next line is anything but a regular
// file: a file is read as a script as it stands, a terminal is a person's.
TEST(DeviceShellInputTest, AnythingButARegularFileIsALiveInput) {
  using Writer = DeviceShell::Writer;
  TempFolder folder;
  // A regular file is the one case that gives no writer; it is read as a script as it stands.
  const int file = ::open(folder.write("script.txt", "screen\n").c_str(), O_RDONLY | O_CLOEXEC);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  TestPipe pipe;
  const std::string fifoPath = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
  // O_NONBLOCK lets the FIFO open for reading without waiting for a writer.
  const int fifo = ::open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int sockets[2] = {-1, -1};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  // A pseudo-terminal pair: the master is opened, granted and unlocked, and the slave opened by
  // its name is the terminal end a person types into.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const int typed = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
  struct Case {
    const char* name;
    int fd;
    std::optional<Writer> writer;
  };
  const Case cases[] = {
      {"a regular file", file, std::nullopt},      {"a pipe", pipe.readEnd(), Writer::Program},
      {"a FIFO", fifo, Writer::Program},           {"a socket", sockets[0], Writer::Program},
      {"/dev/null", nothing, Writer::Program},     {"a terminal", typed, Writer::Person},
  };
  for (const auto& c : cases) {
    ASSERT_GE(c.fd, 0) << c.name;
    EXPECT_EQ(DeviceShell::liveWriterOf(c.fd), c.writer) << c.name;
  }
  // Every descriptor opened here is closed, both socket ends and both terminal ends included; the
  // pipe closes with its TestPipe.
  for (const int fd : {file, nothing, fifo, sockets[0], sockets[1], typed, terminal}) ::close(fd);
}

// As on the sign-up screen: a field showing the picked country opens the
// country list when touched instead of taking text.
class PickerOpener : public UITextFieldDelegate {
 public:
  explicit PickerOpener(CallLog log) : log_(std::move(log)) {}
  // Refuses to start editing and logs that the picker opened instead.
  bool textFieldShouldBeginEditing(UITextField&) override {
    log_->push_back("picker opened");
    return false;
  }

 private:
  CallLog log_;
};

TEST_F(ShellScriptTest, TypeNeverTapsAFieldThatShowsAChoice) {
  auto country = UITextField::initWithFrame(CGRectMake(20, 84, 280, 44));
  country->setText("0086  |  中国");
  const auto opener = std::make_shared<PickerOpener>(log_);
  country->setDelegate(opener);
  screen().addSubview(country);

  // The country field shows text, so it is not an empty input; the problem line points at it as #2
  // with its text.
  EXPECT_EQ(play("type 13900001111\n"), 1) << out_.str();
  EXPECT_TRUE(printed("! nothing is focused and no empty input waits for text: tap the input to type into first "
                      "(#2 \"0086  |  中国\")\n"))
      << out_.str();
  // `key return` with nothing focused is a problem and taps nothing, so the picker never opens.
  EXPECT_EQ(play("key return\n"), 1) << out_.str();
  EXPECT_TRUE(log_->empty()) << "the picker stays shut";

  auto phone = UITextField::initWithFrame(CGRectMake(20, 136, 280, 44));
  phone->setPlaceholder("手机号");
  screen().addSubview(phone);
  // The phone field shows only a placeholder and counts as empty, so `type` taps and focuses it.
  EXPECT_EQ(play("type 13900001111\n"), 0) << out_.str();
  EXPECT_EQ(phone->text(), "13900001111") << "the empty field below takes it";
  EXPECT_EQ(country->text(), "0086  |  中国");
  EXPECT_TRUE(log_->empty());

  // An empty field cannot tell: the tap is a person's, and the shell says
  // plainly that it brought no keys.
  country->setText("");
  ASSERT_TRUE(phone->resignFirstResponder());
  EXPECT_EQ(play("type 1\n"), 1) << out_.str();
  EXPECT_TRUE(printed("! #2 UITextField took the tap but not the keys\n")) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"picker opened"}));
  EXPECT_EQ(phone->text(), "13900001111");
}

// The keyboard, for a text field or a search bar, covers the bottom of the
// screen: what lies under it is out of a finger's reach until it goes.
TEST_F(ShellScriptTest, WhatLiesUnderTheKeyboardCannotBeTapped) {
  auto field = UITextField::initWithFrame(CGRectMake(10, 100, 300, 30));
  auto bar = UISearchBar::initWithFrame(CGRectMake(0, 140, 320, 44));
  screen().addSubview(field);
  screen().addSubview(bar);
  // The button's span, y 400 to 444, lies inside the keyboard's, y 352 to 568.
  screen().addSubview(makeButton("好", CGRectMake(20, 400, 100, 44), log_));
  // Tree numbers: #2 field, #3 search bar, #4 button.
  const struct {
    const char* name;
    const char* focus;
    std::shared_ptr<UIResponder> input;
  } cases[] = {{"a text field", "tap #2", field}, {"a search bar", "tap #3", bar}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_->clear();
    EXPECT_EQ(play(std::string(c.focus) + "\n"), 0) << out_.str();
    EXPECT_TRUE(c.input->isFirstResponder());
    EXPECT_TRUE(printed("keyboard (0,352,320,216) height=216\n")) << out_.str();
    // The keyboard blocks the button whether it is named by text or by number.
    for (const char* tap : {"tap 好", "tap #4"}) {
      EXPECT_EQ(play(std::string(tap) + "\n"), 1) << out_.str();
      EXPECT_TRUE(printed("! #4 UIButton \"好\" is under the keyboard: a finger cannot reach it while the keyboard shows"))
          << out_.str();
    }
    EXPECT_TRUE(log_->empty());
    // Once focus goes, the keyboard goes with it and the button is reachable again.
    ASSERT_TRUE(c.input->resignFirstResponder());
    EXPECT_EQ(play("tap 好\n"), 0) << out_.str();
    EXPECT_FALSE(printed("keyboard (")) << "the keyboard went with the focus\n" << out_.str();
    EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 好"}));
  }
}

TEST_F(ShellScriptTest, LinkTapsTheRangeShowingTheText) {
  auto label = LinkLabel::initWithFrame(CGRectMake(10, 200, 300, 40));
  label->setNumberOfLines(0);
  NSMutableAttributedString text("看 #胶片# 和 @阿青 的作品", {{NSFontAttributeName, UIFont::systemFontOfSize(14)},
                                                             {NSForegroundColorAttributeName, UIColor::blackColor()}});
  // Character ranges: {2, 4} is "#胶片#" (看, blank, then # at 2 to # at 5) and {9, 3} is "@阿青" (@ at
  // 9).
  text.addAttribute_value_range(NSForegroundColorAttributeName, UIColor::blueColor(), {2, 4});
  text.addAttribute_value_range(NSForegroundColorAttributeName, UIColor::blueColor(), {9, 3});
  label->setAttributedText(text);
  // The two blue ranges are the texts `link` is expected to find; the rest of the text is black.
  label->setLinkDetectionSkipColor(UIColor::blackColor());
  label->setAutomaticLinkDetectionEnabled(true);
  label->setUserInteractionEnabled(true);
  label->setSelectionHandler([log = log_](NSRange, const std::string& link) { log->push_back("link " + link); });
  screen().addSubview(label);

  EXPECT_EQ(play("link #胶片#\nlink @阿青\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"link #胶片#", "link @阿青"}));
  // No link shows "#人像#", so the status is 1 and the label names what was missing.
  EXPECT_EQ(play("link #人像#\n"), 1);
  EXPECT_TRUE(printed("! no label or text view on screen has a link showing \"#人像#\"")) << out_.str();
}

TEST_F(ShellScriptTest, AnInputViewIsPrintedWithItsKeysAndTakesTaps) {
  auto field = UITextField::initWithFrame(CGRectMake(10, 100, 300, 30));
  auto board = UIView::initWithFrame(CGRectMake(0, 0, 320, 180));
  // The key's action holds the field weakly, so the field's own input view does not keep the field
  // alive through that action.
  std::weak_ptr<UITextField> weakField = field;
  auto key = makeButton("#胶片#", CGRectMake(10, 10, 100, 40), log_);
  key->addTarget_action_forControlEvents(nullptr, "insert", UIControlEventTouchUpInside, [weakField](UIControl&) {
    if (auto f = weakField.lock()) f->insertText("#胶片#");
  });
  board->addSubview(key);
  field->setInputView(board);
  screen().addSubview(field);
  screen().addSubview(makeButton("#胶片#", CGRectMake(10, 300, 100, 40), log_));

  // Tree numbers: #2 field, #3 screen button, #4 board, #5 key; the board is 180 tall, so the
  // keyboard starts at 568 − 180 = 388; "#胶片#" shows in two places, so the second line fails.
  EXPECT_EQ(play("tap #2\ntap #胶片#\n"), 1) << out_.str();
  EXPECT_TRUE(printed("keyboard (0,388,320,180) height=180 input view:\n  #4 UIView (0,0,320,180)\n    #5 UIButton "
                      "(10,10,100,40) \"#胶片#\"\n"))
      << out_.str();
  EXPECT_EQ(field->text(), "") << "the screen's button and the board's key are two places";
  // The key's point is given inside the board, (10+50, 10+20) = 60,30; the screen button's point
  // is 60,320.
  EXPECT_TRUE(printed("!   #3 UIButton \"#胶片#\" at 60,320\n!   #5 UIButton \"#胶片#\" on the keyboard's board at 60,30\n"))
      << out_.str();
  // Focus stays from the earlier run, so each tap on key #5 inserts the text once more.
  EXPECT_EQ(play("tap #5\ntap #5\n"), 0);
  EXPECT_EQ(field->text(), "#胶片##胶片#");

  // Brief, the board is a line or two after the keyboard's; `screen` lists
  // its keys under the same numbers.
  EXPECT_EQ(play("brief on\ntap #5\nscreen\n"), 0) << out_.str();
  const std::string out = out_.str();
  const auto tap = out.find("> tap #5\n"), screen = out.find("> screen\n");
  ASSERT_LT(tap, screen) << out;
  const std::string afterTap = out.substr(tap, screen - tap);
  // In brief form the board is summed up in two lines after the keyboard line and no key is
  // printed with its frame; `screen` still prints the board in full under the same numbers.
  EXPECT_NE(afterTap.find("keyboard (0,388,320,180) height=180\nboard #4 UIView: 1 key #5: \"#胶片#\"\n"
                          "  tap a key by its text or #N; `screen` lists every key\n"),
            std::string::npos)
      << afterTap;
  EXPECT_EQ(afterTap.find("(10,10,100,40)"), std::string::npos) << "no key in full\n" << afterTap;
  EXPECT_NE(out.substr(screen).find("input view:\n  #4 UIView (0,0,320,180)\n    #5 UIButton (10,10,100,40) \"#胶片#\"\n"),
            std::string::npos)
      << out.substr(screen);
  EXPECT_EQ(field->text(), "#胶片##胶片##胶片#");
}

// A paged board of many keys (an emoji board) sums up in two lines.
TEST_F(ShellScriptTest, TheBriefFormSumsUpAPagedBoard) {
  auto field = UITextField::initWithFrame(CGRectMake(10, 100, 300, 30));
  auto board = UIView::initWithFrame(CGRectMake(0, 0, 320, 216));
  auto pages = UIScrollView::initWithFrame(CGRectMake(0, 0, 320, 150));
  pages->setPagingEnabled(true);
  pages->setContentSize(CGSizeMake(960, 150));
  // Ten keys laid out 30 points apart from x 10, all on the first page of the scroll view.
  const std::vector<std::string> faces = {"😄", "😁", "😂", "🤣", "😃", "😉", "😊", "😍", "😘", "😋"};
  for (std::size_t i = 0; i < faces.size(); ++i)
    pages->addSubview(makeButton(faces[i], CGRectMake(10 + 30 * static_cast<CGFloat>(i), 20, 28, 28), log_));
  board->addSubview(pages);
  auto dots = std::make_shared<UIPageControl>(CGRectMake(0, 150, 320, 30));
  dots->setNumberOfPages(3);
  board->addSubview(dots);
  field->setInputView(board);
  screen().addSubview(field);

  // A board that comes up is a new line, marked as new lines are.
  EXPECT_EQ(play("brief on\ntap #2\n"), 0) << out_.str();
  EXPECT_TRUE(printed("keyboard (0,352,320,216) height=216\n"
                      "* board #3 UIView: 10 keys #5 to #14: \"😄\" \"😁\" \"😂\" \"🤣\" \"😃\" \"😉\" \"😊\" \"😍\" ...\n"
                      "  page 1/3 (swipe #4 left or right turns it); tap a key by its text or #N; `screen` lists every key\n"))
      << out_.str();
  // The same board after a key is not; `screen` lists it in full and the
  // next summary is unmarked, as nothing changed. Another page is a change.
  out_.str("");
  // Focus is kept from the first run, so `tap 😂` presses a key; re-tapping #2 leaves the board
  // unchanged and unmarked, while the swipe turns the page and marks it again.
  EXPECT_EQ(play("brief on\ntap 😂\nscreen\ntap #2\nswipe #4 left\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 😂"}));
  const std::string out = out_.str();
  const auto swipe = out.find("> swipe #4 left\n");
  ASSERT_NE(swipe, std::string::npos) << out;
  EXPECT_EQ(out.substr(0, swipe).find("* board"), std::string::npos) << out;
  EXPECT_NE(out.substr(0, swipe).find("> tap #2\n"), std::string::npos) << out;
  EXPECT_NE(out.substr(out.find("> tap #2\n")).find("height=216\nboard #3 UIView: 10 keys"), std::string::npos) << out;
  EXPECT_NE(out.substr(swipe).find("height=216\n* board #3 UIView:"), std::string::npos) << out.substr(swipe);
}

}  // namespace

// ---- What `tap` finds, `back` on a presented screen, `wait`, shown texts,
// the brief form, settling for pictures.

namespace {

// A view a finger opens, as an avatar or a poster is.
class OpenableView : public UIView {
 public:
  using UIView::UIView;
};

TEST_F(ShellScriptTest, TapFindsATextWithoutItsBlanksByItsOnlyStartByPictureOrByKind) {
  TestImages images({"search_icon"});
  screen().addSubview(makeButton(" 评论", CGRectMake(20, 80, 120, 40), log_));
  screen().addSubview(makeButton("下一步(3)", CGRectMake(20, 140, 120, 40), log_));
  screen().addSubview(makeButton("下载中", CGRectMake(20, 200, 120, 40), log_));
  auto icon = makeButton("", CGRectMake(20, 260, 44, 44), log_);
  icon->setImage_forState(UIImage::imageNamed("search_icon.png"), UIControlStateNormal);
  screen().addSubview(icon);
  auto avatar = std::make_shared<OpenableView>(CGRectMake(200, 260, 50, 50));
  avatar->addGestureRecognizer(UITapGestureRecognizer::initWithTarget_action(
      nullptr, "open", [log = log_](UIGestureRecognizer&) { log->push_back("opened avatar"); }));
  screen().addSubview(avatar);

  struct Case {
    std::string command;
    std::string tapped;  // empty: a problem
    std::string printed;
  };
  // Tree numbers: #2 " 评论", #3 下一步(3), #4 下载中, #5 icon, #6 avatar; blanks around a text are
  // ignored, a prefix shared by one text picks it with a note, a prefix shared by two is a
  // problem, and image= matches with or without ".png".
  const Case cases[] = {
      {"tap 评论", "tapped  评论", "note: tap #2 UIButton \" 评论\"\n"},
      {"tap \"评论 \"", "tapped  评论", "note: tap #2 UIButton \" 评论\"\n"},
      {"tap 下一步", "tapped 下一步(3)",
       "note: nothing shows exactly \"下一步\"; tap #3 UIButton \"下一步(3)\", whose text starts with it\n"},
      {"tap 下", "",
       "! nothing shows exactly \"下\" and several texts start with it (#3 UIButton \"下一步(3)\", #4 UIButton "
       "\"下载中\"): tap the whole text or #N\n"},
      {"tap image=search_icon", "tapped ", ""},
      {"tap image=search_icon.png", "tapped ", ""},
      {"tap kind=OpenableView", "opened avatar", ""},
      {"tap image=refresh", "", "! no visible, enabled view a finger can reach shows the picture \"refresh\"\n"},
      {"tap kind=UISlider", "", "! no visible, enabled view a finger can reach is a UISlider\n"},
  };
  for (const auto& c : cases) {
    log_->clear();
    const int status = play(c.command + "\n");
    // An empty `tapped` marks a case that must fail and log nothing.
    EXPECT_EQ(status, c.tapped.empty() ? 1 : 0) << c.command << "\n" << out_.str();
    EXPECT_EQ(*log_, c.tapped.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tapped}) << c.command;
    if (!c.printed.empty()) {
      EXPECT_TRUE(printed("> " + c.command + "\n" + c.printed)) << c.command << "\n" << out_.str();
    }
  }
  // Naming the text exactly, blank included, needs no note.
  play("tap \" 评论\"\n");
  EXPECT_FALSE(printed("note:")) << "the exact text needs no note\n" << out_.str();
}

TEST_F(ShellScriptTest, APictureThatTakesNoTouchesPassesTheTapToTheControlBeneathIt) {
  // As a tab bar's raised centre button: a picture drawn over the bar's
  // button, beside the bar rather than inside it.
  TestImages images({"cameralayer", "zavo", "badge"});
  // Tree numbers: #2 bar, #3 bar button, #4 ring, #5 zavo icon, #6 disabled button, #7 badge; the
  // ring (133 to 187, 509 to 563) lies over the bar button (128 to 192, 519 to 568).
  auto bar = UIView::initWithFrame(CGRectMake(0, 519, 320, 49));
  bar->addSubview(makeButton("", CGRectMake(128, 0, 64, 49), log_));
  screen().addSubview(bar);
  auto ring = UIImageView::initWithFrame(CGRectMake(133, 509, 54, 54));
  ring->setImage(UIImage::imageNamed("cameralayer"));
  auto icon = UIImageView::initWithFrame(CGRectMake(2.5, 7.5, 49, 49));
  icon->setImage(UIImage::imageNamed("zavo"));
  ring->addSubview(icon);
  screen().addSubview(ring);
  // A picture over a button that is switched off is no way to a control.
  auto off = makeButton("", CGRectMake(10, 100, 40, 40), log_);
  off->setEnabled(false);
  screen().addSubview(off);
  auto badge = UIImageView::initWithFrame(CGRectMake(10, 100, 40, 40));
  badge->setImage(UIImage::imageNamed("badge"));
  screen().addSubview(badge);

  struct Case {
    std::string command;
    std::string printed;
  };
  // Neither picture takes touches, so a tap on either reaches the bar button beneath and logs
  // "tapped ".
  const Case cases[] = {
      {"tap image=zavo",
       "note: #5 UIImageView image=zavo lets touches through; the finger lands on #3 UIButton\n"},
      {"tap image=cameralayer", "note: #4 UIImageView image=cameralayer lets touches through"},
  };
  for (const auto& c : cases) {
    log_->clear();
    EXPECT_EQ(play(c.command + "\n"), 0) << c.command << "\n" << out_.str();
    EXPECT_EQ(*log_, std::vector<std::string>{"tapped "}) << c.command;
    EXPECT_TRUE(printed("> " + c.command + "\n" + c.printed)) << c.command << "\n" << out_.str();
  }

  // The brief form shows the picture a finger aims at.
  play("brief on\n");
  const std::string brief = out_.str().substr(out_.str().find("> brief on\n"));
  EXPECT_NE(brief.find("#4 UIImageView image=cameralayer\n"), std::string::npos) << brief;
  EXPECT_EQ(brief.find("image=badge"), std::string::npos) << brief;

  // Covered by a panel, the picture is out of a finger's reach.
  auto panel = UIView::initWithFrame(CGRectMake(0, 400, 320, 168));
  screen().addSubview(panel);
  log_->clear();
  EXPECT_EQ(play("tap image=zavo\n"), 1) << out_.str();
  EXPECT_TRUE(log_->empty());
}

TEST_F(ShellScriptTest, ALabelInACellPassesTheTapToThatCellButNeverToANeighbourLyingOverIt) {
  // As in a gallery: each item's text lies under a see-through layer of the
  // item, and the second item lies over the bottom of the first.
  const auto item = [&](const std::string& title, CGFloat y) {
    auto cell = UICollectionViewCell::initWithFrame(CGRectMake(0, y, 320, 200));
    cell->addGestureRecognizer(UITapGestureRecognizer::initWithTarget_action(
        nullptr, "open", [log = log_, title](UIGestureRecognizer&) { log->push_back("opened " + title); }));
    cell->contentView()->addSubview(makeLabel(title, CGRectMake(10, 150, 300, 40)));
    cell->contentView()->addSubview(UIView::initWithFrame(CGRectMake(0, 0, 320, 200)));
    screen().addSubview(cell);
  };
  item("海岸线", 100);
  item("山野晨光", 240);

  // The second label is reachable, and the tap opens the cell it belongs to.
  EXPECT_EQ(play("tap 山野晨光\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"opened 山野晨光"}));
  log_->clear();
  EXPECT_EQ(play("tap 海岸线\n"), 1) << "its text lies under the other item\n" << out_.str();
  EXPECT_TRUE(printed("! no visible, enabled view a finger can reach shows \"海岸线\"")) << out_.str();
  EXPECT_TRUE(log_->empty()) << "the item over it was not opened";
}

TEST_F(ShellScriptTest, BackClosesAPresentedScreenThroughItsOwnCloseOrCancelButton) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<UIViewController>()> make;
    bool closes;
    // What `back` taps, named in a note as in a navigation stack.
    std::string tapped;
  };
  // The close button dismisses through a weak pointer, so its action does not keep the presented
  // screen alive; an empty title makes a screen with no way out.
  const auto screenWith = [this](const std::string& title) {
    auto shown = std::make_shared<UIViewController>();
    if (!title.empty()) {
      auto close = makeButton(title, CGRectMake(260, 20, 60, 44), log_);
      std::weak_ptr<UIViewController> weak = shown;
      close->addTarget_action_forControlEvents(nullptr, "close", UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->dismissViewControllerAnimated_completion(true);
      });
      shown->view()->addSubview(close);
    }
    shown->view()->addSubview(makeLabel("用户反馈", CGRectMake(0, 20, 200, 44)));
    return shown;
  };
  const Case cases[] = {
      {"a close button", [&] { return screenWith("关闭"); }, true, "UIButton \"关闭\""},
      {"a cancel item in its navigation bar",
       [&] {
         auto inner = std::make_shared<UIViewController>();
         auto nav = UINavigationController::initWithRootViewController(inner);
         std::weak_ptr<UINavigationController> weak = nav;
         inner->navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
             "取消", UIBarButtonItemStyle::Plain, nullptr, "cancel", [weak](UIBarButtonItem&) {
               if (auto n = weak.lock()) n->dismissViewControllerAnimated_completion(true);
             }));
         return std::static_pointer_cast<UIViewController>(nav);
       },
       true, "UIBarButtonItem \"取消\""},
      {"no way out", [&] { return screenWith(""); }, false, ""},
  };
  for (const auto& c : cases) {
    // pump() lets the presentation finish before `back` looks at the screen.
    root_->presentViewController_animated_completion(c.make(), false);
    pump();
    const int status = play("back\n");
    EXPECT_EQ(status, c.closes ? 0 : 1) << c.name << "\n" << out_.str();
    EXPECT_EQ(root_->presentedViewController() == nullptr, c.closes) << c.name;
    // The note reads "back taps #N" and then the tapped control; for "no way out" neither the note
    // nor a close may appear.
    EXPECT_EQ(std::regex_search(out_.str(), std::regex("note: back taps #\\d+ " + c.tapped + "\n")), c.closes)
        << c.name << "\n" << out_.str();
    if (!c.closes) {
      EXPECT_TRUE(printed("! this screen shows over the others and has no close or cancel button a finger can reach"))
          << out_.str();
      // With no way out, the test dismisses the screen itself so the next case starts from the
      // root alone.
      root_->dismissViewControllerAnimated_completion(false);
      pump();
    }
  }
  // With nothing presented and no stack, `back` has nowhere to go.
  EXPECT_EQ(play("back\n"), 1);
  EXPECT_TRUE(printed("! there is no screen to go back to")) << out_.str();
}

// In a navigation stack `back` takes the way back the screen shows, as a
// finger does: the bar's back button, a left item in its place (whose action
// may ask first and stay), or, with the bar hidden, the screen's own back
// button. It never pops past a screen that shows no way back.
TEST_F(ShellScriptTest, BackInAStackTakesTheWayBackTheScreenShows) {
  TestImages images({"arrowleft"});
  struct Case {
    const char* name;
    std::function<void(UIViewController&, UINavigationController&)> dress;
    bool leaves;
    int status;
    std::string printed;
    std::vector<std::string> taps;
  };
  // The item logs its tap, and pops the screen only when `pops` is set and the screen is still in
  // a navigation stack.
  const auto leftItem = [this](UIViewController& screen, const std::string& title, bool pops) {
    std::weak_ptr<UIViewController> weak = screen.shared_from_this();
    screen.navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
        title, UIBarButtonItemStyle::Plain, nullptr, "leave", [this, weak, title, pops](UIBarButtonItem&) {
          log_->push_back("tapped " + title);
          const auto shown = weak.lock();
          if (pops && shown && shown->navigationController())
            shown->navigationController()->popViewControllerAnimated(true);
        }));
  };
  const Case cases[] = {
      {"the bar's back button", [](UIViewController&, UINavigationController&) {}, true, 0, "", {}},
      {"a left item that asks first",
       [&](UIViewController& screen, UINavigationController&) { leftItem(screen, "返回", false); }, false, 0,
       "note: back taps #", {"tapped 返回"}},
      {"a left cancel item that leaves",
       [&](UIViewController& screen, UINavigationController&) { leftItem(screen, "取消", true); }, true, 0,
       "note: back taps #", {"tapped 取消"}},
      {"its own left arrow while the bar is hidden",
       [this](UIViewController& screen, UINavigationController& nav) {
         // With the bar hidden, only the arrow button added to the screen's view offers a way
         // back.
         nav.setNavigationBarHidden(true);
         auto arrow = UIButton::buttonWithType(UIButtonType::Custom);
         arrow->setFrame(CGRectMake(8, 25, 45, 30));
         arrow->setImage_forState(UIImage::imageNamed("arrowleft"), UIControlStateNormal);
         std::weak_ptr<UINavigationController> weak = std::static_pointer_cast<UINavigationController>(nav.shared_from_this());
         arrow->addTarget_action_forControlEvents(nullptr, "back", UIControlEventTouchUpInside, [this, weak](UIControl&) {
           log_->push_back("tapped arrow");
           if (auto n = weak.lock()) n->popViewControllerAnimated(true);
         });
         screen.view()->addSubview(arrow);
       },
       true, 0, "UIButton image=arrowleft", {"tapped arrow"}},
      {"a left item that goes elsewhere",
       [this](UIViewController& screen, UINavigationController&) {
         screen.navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithBarButtonSystemItem_target_action(
             UIBarButtonSystemItem::Search, nullptr, "search",
             [this](UIBarButtonItem&) { log_->push_back("searched"); }));
       },
       false, 1, "! this screen shows no back button, and its left item (#", {}},
      {"a hidden back button",
       [](UIViewController& screen, UINavigationController&) { screen.navigationItem()->setHidesBackButton(true); },
       false, 1, "! this screen hides its back button: there is no way back a finger can take", {}},
      {"a hidden bar and no button of its own",
       [](UIViewController&, UINavigationController& nav) { nav.setNavigationBarHidden(true); }, false, 1,
       "! the navigation bar is hidden, and this screen shows no back button of its own a finger can reach", {}},
  };
  for (const auto& c : cases) {
    auto first = std::make_shared<UIViewController>();
    // Each case builds a fresh stack of two screens, dresses the second, and lets pump() settle it
    // before `back`.
    auto nav = UINavigationController::initWithRootViewController(first);
    window_->setRootViewController(nav);
    auto second = std::make_shared<UIViewController>();
    second->view()->addSubview(makeLabel("第二页", CGRectMake(20, 200, 200, 30)));
    nav->pushViewController_animated(second, false);
    c.dress(*second, *nav);
    pump();
    log_->clear();
    const int status = play("back\n");
    EXPECT_EQ(status, c.status) << c.name << "\n" << out_.str();
    // `leaves` says whether the first screen is on top after `back`.
    EXPECT_EQ(nav->topViewController() == first, c.leaves) << c.name << "\n" << out_.str();
    EXPECT_EQ(*log_, c.taps) << c.name;
    EXPECT_TRUE(printed(c.printed)) << c.name << "\n" << out_.str();
  }
}

TEST_F(ShellScriptTest, WaitTakesAFiniteNumberOfSecondsUpToADay) {
  // Rejected: not-a-number, either infinity, a negative, one second past a day, 1e400 (which
  // overflows to infinity), a number with trailing letters, and no number at all.
  for (const char* bad : {"nan", "inf", "-inf", "-1", "86401", "1e400", "2s", ""}) {
    EXPECT_EQ(play(std::string("wait ") + bad + "\n"), 1) << bad;
    EXPECT_TRUE(printed("! wait takes a number of seconds from 0 to 86400 (a day): wait 2")) << bad << out_.str();
  }
  const NSTimeInterval before = Clock::now();
  // Both ends of the range are taken, and the manual clock moves by exactly a day.
  EXPECT_EQ(play("wait 0\nwait 86400\n"), 0) << out_.str();
  EXPECT_DOUBLE_EQ(Clock::now() - before, 86400);
}

TEST_F(ShellScriptTest, TextsThatShowedForAMomentOpenTheNextScreenOnceEachEvenWhenGone) {
  auto save = makeButton("保存", CGRectMake(20, 100, 100, 44), log_);
  std::weak_ptr<UIWindow> weakWindow = window_;
  save->addTarget_action_forControlEvents(nullptr, "save", UIControlEventTouchUpInside, [weakWindow](UIControl&) {
    // A toast that is gone before the screen prints, then the overlay's note.
    if (auto w = weakWindow.lock()) w->recordShownText("toast", "网络连接失败!");
    // The toast is recorded and gone before the screen prints; the overlay's status is shown after
    // it.
    ProgressHUD::showInfoWithStatus("已保存");
  });
  screen().addSubview(save);

  EXPECT_EQ(play("tap 保存\nwait 10\n"), 0) << out_.str();
  // Both shown texts print after the tap, toast first, before the tree; the `wait` that follows
  // prints the tree without them.
  EXPECT_TRUE(printed("> tap 保存\ntoast \"网络连接失败!\"\nhud \"已保存\"\n#0 UIWindow")) << out_.str();
  EXPECT_TRUE(printed("> wait 10\n#0 UIWindow")) << "each shows once\n" << out_.str();
}

// A call a screen puts off for a moment (a tab's table reloaded 0.3 s later)
// runs before the screen prints, the clock passing to it, under either
// clock: the printed screen is what a finger sees. Repeating timers and what
// is put off for longer are left to time.
TEST_F(ShellScriptTest, TheScreenPrintedIsTheOneACallPutOffForAMomentLeadsTo) {
  struct Case {
    const char* name;
    // Puts off `show` as the screen does.
    std::function<void(std::function<void()> show)> putOff;
    bool shown;
    NSTimeInterval clockPassed;
  };
  std::shared_ptr<NSTimer> repeating;
  // The 0.3 s timer, the 0.2 s block and the 0.5 s call that puts off another 0.5 s are chased,
  // moving the clock by 0.3, 0.2 and 1.0; the 2 s call and the repeating timer are not.
  const Case cases[] = {
      {"a one-shot timer of 0.3 s",
       [](auto show) { NSTimer::scheduledTimerWithTimeInterval_repeats_block(0.3, false, [show](NSTimer&) { show(); }); },
       true, 0.3},
      {"a delayed block of 0.2 s", [](auto show) { DispatchQueue::main()->after(0.2, show); }, true, 0.2},
      {"a short call that puts off another",
       [](auto show) { DispatchQueue::main()->after(0.5, [show] { DispatchQueue::main()->after(0.5, show); }); }, true,
       1.0},
      {"a call put off for 2 s", [](auto show) { DispatchQueue::main()->after(2, show); }, false, 0},
      {"a timer that repeats every 0.5 s",
       [&repeating](auto show) {
         repeating = NSTimer::scheduledTimerWithTimeInterval_repeats_block(0.5, true, [show](NSTimer&) { show(); });
       },
       false, 0},
  };
  for (const bool manualClock : {true, false}) {
    for (const auto& c : cases) {
      // A person's wait is not skipped at the system clock either: only the
      // calls that are chased take time there.
      if (!manualClock && !c.shown) continue;
      if (!manualClock) Clock::useSystemClock();
      auto list = makeLabel("作品", CGRectMake(20, 60, 200, 30));
      auto tab = makeButton("参与者", CGRectMake(20, 100, 100, 44), log_);
      tab->addTarget_action_forControlEvents(nullptr, "choose", UIControlEventTouchUpInside, [&c, list](UIControl&) {
        c.putOff([list] { list->setText("参与者列表"); });
      });
      screen().addSubview(list);
      screen().addSubview(tab);
      const NSTimeInterval before = Clock::now();
      EXPECT_EQ(play("tap 参与者\n"), 0) << c.name << "\n" << out_.str();
      EXPECT_EQ(printed("\"参与者列表\""), c.shown) << c.name << (manualClock ? "" : " (system clock)") << "\n" << out_.str();
      // Under the manual clock the time passed must equal the chased delay; under the system clock
      // it must be at least that, less a millisecond.
      if (manualClock)
        EXPECT_NEAR(Clock::now() - before, c.clockPassed, 1e-6) << c.name;
      else
        EXPECT_GE(Clock::now() - before, c.clockPassed - 1e-3) << c.name;
      // The run loop is reset so any call this case left put off cannot fire in the next one.
      if (repeating) repeating->invalidate();
      repeating.reset();
      RunLoopTesting::reset();
      list->removeFromSuperview();
      tab->removeFromSuperview();
      if (!manualClock) Clock::useManualClock();
    }
  }
}

// One call to a server, as the network thread hands its reply over: from a
// thread of its own, onto the main queue, once the test lets it go.
class OneCall {
 public:
  ~OneCall() {
    {
      const std::lock_guard lock(mutex_);
      // A reply never let go is never handed over.
      abandoned_ = !released_;
      released_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // Sends the call; `onReply` runs on the main queue when its reply lands.
  void send(std::function<void()> onReply) {
    // `out_` is true from the send until the reply has run on the main queue.
    out_ = true;
    thread_ = std::thread([this, onReply = std::move(onReply)] {
      std::unique_lock lock(mutex_);
      // The reply thread blocks until letGo or the destructor sets `released_`.
      changed_.wait(lock, [this] { return released_; });
      if (abandoned_) return;
      DispatchQueue::main()->async([this, onReply] {
        onReply();
        out_ = false;
      });
      // `queued_` signals handOver that the reply block is on the main queue.
      queued_ = true;
      changed_.notify_all();
    });
  }
  void letGo() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Lets the reply go and waits until it is on the main queue.
  void handOver() {
    letGo();
    std::unique_lock lock(mutex_);
    // Returns once the reply is queued; it has not run yet, so out() still answers true.
    changed_.wait(lock, [this] { return queued_; });
  }
  // Sent and its reply not yet run.
  bool out() const { return out_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  bool abandoned_ = false;
  bool queued_ = false;
  std::atomic<bool> out_{false};
};

// Waits for the call's reply as the app's shell waits for its requests, at
// most `replyWait` seconds after each command. With `handOverOnLook` the
// reply reaches the main queue the moment the shell asks about it: the
// latest a reply can land before the print, as its wait runs out.
class OneCallShell : public DeviceShell {
 public:
  OneCallShell(std::istream& in, std::ostream& out, OneCall& call) : DeviceShell(in, out, false), call_(call) {}
  double replyWait = 0;
  bool handOverOnLook = false;

 protected:
  bool awaitingReplies() const override {
    // With handOverOnLook, asking whether a reply is awaited queues it first, so it lands as the
    // shell stops waiting.
    if (handOverOnLook && call_.out()) call_.handOver();
    return call_.out();
  }
  double replyWaitSeconds() const override { return replyWait; }

 private:
  OneCall& call_;
};

// A screen that tells when it starts to go.
class LeavingScreen : public UIViewController {
 public:
  std::function<void()> onLeave;
  void viewWillDisappear(bool animated) override {
    UIViewController::viewWillDisappear(animated);
    if (onLeave) onLeave();
  }
};

// A count that redraws itself in its layout pass, as a row does.
class CountView : public UIView {
 public:
  // The constructor lays out once, so the label starts at "3人赞过".
  explicit CountView(const CGRect& frame) : UIView(frame) {
    label_ = UILabel::initWithFrame(bounds());
    addSubview(label_);
    layoutSubviews();
  }
  void setCount(int count) {
    // Only marks layout as needed; the label changes at the next layout pass, which must come
    // before the screen prints.
    count_ = count;
    setNeedsLayout();
  }
  void layoutSubviews() override { label_->setText(std::to_string(count_) + "人赞过"); }

 private:
  std::shared_ptr<UILabel> label_;
  int count_ = 3;
};

TEST_F(ShellScriptTest, AReplyThatLandsWhileACommandRunsShowsInItsScreenAsScreenShowsItNext) {
  struct Case {
    const char* name;
    // Seconds the shell waits for the reply after `back`.
    double replyWait;
    bool handOverOnLook;
  };
  const Case cases[] = {
      {"the reply lands while the shell waits for it", 30, false},
      {"the reply lands as the shell stops waiting for it", 0, true},
  };
  static const std::string kLiked = "like.changed";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The square under a person's page, both showing the work's like; a
    // slow like from the page, then the way back to the square.
    auto square = std::make_shared<UIViewController>();
    // The title has blanks around "3", which `tap 3` still matches; the square's copy lies under
    // the page, so only the page's like is reachable.
    auto squareLike = makeButton("  3   ", CGRectMake(20, 100, 120, 44), log_);
    auto likers = std::make_shared<CountView>(CGRectMake(20, 160, 200, 30));
    square->view()->addSubview(squareLike);
    square->view()->addSubview(likers);
    auto nav = UINavigationController::initWithRootViewController(square);
    window_->setRootViewController(nav);
    auto page = std::make_shared<LeavingScreen>();
    auto pageLike = makeButton("  3   ", CGRectMake(20, 300, 120, 44), log_);
    page->view()->addSubview(pageLike);
    nav->pushViewController_animated(page, false);
    pump();

    // The square hears the server's answer: the count redraws in its next
    // layout pass, and the button takes taps again on the main queue's next
    // turn, as a wait given back does.
    std::weak_ptr<UIButton> weakSquareLike = squareLike;
    std::weak_ptr<CountView> weakLikers = likers;
    // The reply's notification updates the square's button and count, and enables the button one
    // main-queue turn later.
    NSNotificationCenter::defaultCenter().addObserver(square, kLiked, [weakSquareLike, weakLikers](const NSNotification&) {
      const auto like = weakSquareLike.lock();
      const auto count = weakLikers.lock();
      if (!like || !count) return;
      like->setTitle_forState("  4   ", UIControlStateNormal);
      like->setSelected(true);
      count->setCount(4);
      DispatchQueue::main()->async([weakSquareLike] {
        if (const auto shown = weakSquareLike.lock()) shown->setEnabled(true);
      });
    });
    OneCall call;
    std::weak_ptr<UIButton> weakPageLike = pageLike;
    pageLike->addTarget_action_forControlEvents(nullptr, "like", UIControlEventTouchUpInside,
                                                [&call, weakPageLike, weakSquareLike](UIControl&) {
                                                  if (const auto like = weakPageLike.lock()) {
                                                    like->setTitle_forState("  4   ", UIControlStateNormal);
                                                    like->setSelected(true);
                                                  }
                                                  // Tapping like disables the square's button until
                                                  // the reply comes.
                                                  if (const auto other = weakSquareLike.lock()) other->setEnabled(false);
                                                  call.send([] {
                                                    NSNotificationCenter::defaultCenter().postNotificationName(kLiked);
                                                  });
                                                });

    std::istringstream in;
    out_.str("");
    OneCallShell shell(in, out_, call);
    const auto run = [&](const std::string& command) {
      out_.str("");
      shell.execute(command);
      // The screen alone, without the command's own lines.
      const std::string printed = out_.str();
      const auto tree = printed.find("#0 ");
      // Cuts the output at the tree's first line "#0 ", dropping the command's own lines.
      return tree == std::string::npos ? printed : printed.substr(tree);
    };
    // The server is slow: the like's own wait runs out.
    ASSERT_NE(run("tap 3").find("\"  4   \" selected"), std::string::npos) << out_.str();
    ASSERT_TRUE(call.out());
    shell.replyWait = c.replyWait;
    // In the first case the reply is let go as the page starts to leave and the shell waits up to
    // 30 s; in the second it waits 0 s and the reply is handed over when the shell asks.
    if (c.handOverOnLook) {
      shell.handOverOnLook = true;
    } else {
      // The server answers as the finger goes back.
      page->onLeave = [&call] { call.letGo(); };
    }
    const std::string afterBack = run("back");
    EXPECT_EQ(shell.problemCount(), 0) << afterBack;
    EXPECT_FALSE(call.out()) << afterBack;
    // The square's line ends at "selected", so the button is printed as taking taps again.
    EXPECT_NE(afterBack.find("UIButton (20,100,120,44) \"  4   \" selected\n"), std::string::npos)
        << "the square as the answer left it, taking taps\n"
        << afterBack;
    EXPECT_NE(afterBack.find("\"4人赞过\""), std::string::npos) << "the count redrawn\n" << afterBack;
    // A screen printed after the command matches, so nothing was left to change after the print.
    EXPECT_EQ(run("screen"), afterBack) << "the screen the next command meets";
    RunLoopTesting::reset();
  }
}

TEST_F(ShellScriptTest, TheBriefFormShowsTextsAndControlsUnderTheTreesNumbersAndMarksWhatChanged) {
  auto count = makeLabel("0 件作品", CGRectMake(20, 60, 200, 30));
  auto add = makeButton("添加", CGRectMake(20, 100, 100, 44), log_);
  add->addTarget_action_forControlEvents(nullptr, "add", UIControlEventTouchUpInside,
                                         [count](UIControl&) { count->setText("1 件作品"); });
  screen().addSubview(UIView::initWithFrame(CGRectMake(0, 0, 320, 40)));
  screen().addSubview(count);
  screen().addSubview(add);
  auto gone = makeLabel("新手提示", CGRectMake(20, 160, 200, 30));
  screen().addSubview(gone);
  add->addTarget_action_forControlEvents(nullptr, "hide", UIControlEventTouchUpInside,
                                         [gone](UIControl&) { gone->removeFromSuperview(); });

  EXPECT_EQ(play("brief on\ntap 添加\ntap #4\n"), 0) << out_.str();
  // Tree numbers: #1 screen, #2 plain view, #3 count, #4 添加, #5 hint; the plain view has no line
  // but keeps its number.
  EXPECT_TRUE(printed("> brief on\n"
                      "  #1 UIView screen=UIViewController\n"
                      "    #3 UILabel \"0 件作品\"\n"
                      "    #4 UIButton \"添加\"\n"
                      "    #5 UILabel \"新手提示\"\n\n"))
      << "the plain view #2 has no line; the numbers are the tree's\n" << out_.str();
  // The changed label is marked "*", and the removed one is listed under "gone:".
  EXPECT_TRUE(printed("> tap 添加\n"
                      "  #1 UIView screen=UIViewController\n"
                      "*   #3 UILabel \"1 件作品\"\n"
                      "    #4 UIButton \"添加\"\n"
                      "gone: \"新手提示\"\n\n"))
      << out_.str();
  // Nothing changed on the second tap, so no line carries a mark.
  EXPECT_TRUE(printed("> tap #4\n  #1 UIView screen=UIViewController\n    #3 UILabel \"1 件作品\"\n")) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 添加", "tapped 添加"}));
}

// Answers every picture from a thread of its own a moment later, as the
// network does.
class LateTransport {
 public:
  ~LateTransport() {
    for (auto& t : threads_) t.join();
  }
  // Each request starts a thread that replies 50 ms later with a 2×2 PNG (16 bytes, 4 per pixel);
  // the lock guards `threads_`, since requests may come from other threads.
  ImageDownloader::Transport function() {
    return [this](const std::string&, const HTTPHeaderFields&, ImageDownloader::Completion done) {
      const std::lock_guard lock(mutex_);
      threads_.emplace_back([done = std::move(done)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done(UIImagePNGRepresentation(UIImage::imageWithPixels(2, 2, CGPixelFormat::RGBA8Premultiplied, Bytes(16, 0x80))),
             std::nullopt);
      });
    };
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

// A shell that waits for pictures as the app's does for replies.
class WaitingShell : public DeviceShell {
 public:
  using DeviceShell::DeviceShell;

 protected:
  double replyWaitSeconds() const override { return 30; }
};

TEST_F(ShellScriptTest, TheScreenPrintsOnceThePicturesItAskedForHaveArrivedSoNumbersHold) {
  LateTransport transport;
  TempFolder folder;
  ImageCachePolicy policy;
  policy.diskPath = folder.path();
  UIImageView::setImageManager(
      ImageManager::create(ImageCache::create(policy, ImageDecoders::withBuiltIns()), ImageDownloader::create(transport.function())));
  // Each picture shows when it comes, pushing the views after it down the list.
  auto open = makeButton("打开", CGRectMake(20, 400, 100, 44), log_);
  std::weak_ptr<UIView> weakScreen = root_->view();
  open->addTarget_action_forControlEvents(nullptr, "open", UIControlEventTouchUpInside, [weakScreen](UIControl&) {
    const auto screen = weakScreen.lock();
    // Each picture is inserted at index 0 and stays see-through until its reply, so the last made
    // (x 140) ends up first; the numbers hold only if the screen prints once all three have
    // arrived.
    for (int i = 0; i < 3; ++i) {
      auto picture = UIImageView::initWithFrame(CGRectMake(20 + 60 * i, 100, 50, 50));
      picture->setAlpha(0);
      std::weak_ptr<UIImageView> weak = picture;
      picture->setImageWithURL_completed("https://img.zavo.example/" + std::to_string(i) + ".jpg",
                                         [weak](std::shared_ptr<UIImage>, const NSError*, ImageCacheType, const std::string&) {
                                           if (auto p = weak.lock()) p->setAlpha(1);
                                         });
      screen->insertSubview_atIndex(picture, 0);
    }
  });
  screen().addSubview(open);

  std::istringstream in("tap 打开\n");
  out_.str("");
  WaitingShell shell(in, out_, false);
  EXPECT_EQ(shell.run(), 0);
  // The cache's own queue finishes storing before its folder goes.
  pump();
  // The image manager is shared, so it is cleared before the transport and folder go.
  UIImageView::setImageManager(nullptr);
  // Tree numbers: #2 at x 140, #3 at 80, #4 at 20, all showing pixels, then #5 the button.
  EXPECT_TRUE(printed("> tap 打开\n#0 UIWindow (0,0,320,568)\n  #1 UIView (0,0,320,568) screen=UIViewController\n"
                      "    #2 UIImageView (140,100,50,50) image=(pixels)\n"
                      "    #3 UIImageView (80,100,50,50) image=(pixels)\n"
                      "    #4 UIImageView (20,100,50,50) image=(pixels)\n"
                      "    #5 UIButton (20,400,100,44) \"打开\"\n"))
      << out_.str();
}

}  // namespace
