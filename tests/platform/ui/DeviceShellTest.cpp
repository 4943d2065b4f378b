// The device shell plays a script over the demo screens.

#include <sstream>

#include "UITestSupport.h"
#include "demo/DemoScreens.h"
#include "platform/ui/CAAnimationsRunning.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"

namespace {

class DeviceShellTest : public UITest {};

TEST_F(DeviceShellTest, AScriptTapsThroughTheDemoScreens) {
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

TEST_F(DeviceShellTest, WaitMovesTheClock) {
  auto window = showWindow();
  bool fired = false;
  auto timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(2, false, [&](NSTimer&) { fired = true; });
  std::istringstream script("wait 1.5\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  shell.run();
  EXPECT_FALSE(fired);
  EXPECT_TRUE(shell.execute("wait 0.5"));
  EXPECT_TRUE(fired);
  EXPECT_FALSE(shell.execute("quit"));
}

}  // namespace

// ---- Playing scripts: the exit status, fingers, keys, links, input views.

namespace {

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

class ShellScriptTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    root_ = std::make_shared<UIViewController>();
    window_ = showWindow(root_);
    log_ = newLog();
  }
  void TearDown() override {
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
  play("tap 坏\ntap 好\n");
  EXPECT_TRUE(printed("! no visible, enabled view a finger can reach shows \"坏\"")) << out_.str();
  EXPECT_TRUE(printed("! the script stops at its first problem")) << out_.str();
}

TEST_F(ShellScriptTest, TapPrefersAViewThatTakesTouchesAndNamesTheOthers) {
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
  EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 回复"})) << "the button before a label inside a view with a gesture";

  log_->clear();
  screen().addSubview(makeButton("回复", CGRectMake(200, 460, 100, 44), log_));
  EXPECT_EQ(play("tap 回复\n"), 0);
  EXPECT_TRUE(printed("note: 2 views show \"回复\"")) << out_.str();
}

TEST_F(ShellScriptTest, SettlingFinishesAnimationsSoTheNextTapReachesTheMovedView) {
  // The panel slides up over a button with a touch-blocking animation, as a
  // comment bar does when it opens.
  auto under = makeButton("图片", CGRectMake(0, 400, 320, 100), log_);
  screen().addSubview(under);
  auto panel = UIView::initWithFrame(CGRectMake(0, 568, 320, 100));
  panel->addSubview(makeButton("表情", CGRectMake(0, 0, 320, 100), log_));
  screen().addSubview(panel);
  screen().addSubview(makeButton("评论", CGRectMake(0, 100, 320, 44), log_));
  log_->clear();
  auto open = std::dynamic_pointer_cast<UIButton>(screen().subviews().back());
  open->addTarget_action_forControlEvents(nullptr, "open", UIControlEventTouchUpInside, [panel](UIControl&) {
    UIView::animateWithDuration_animations(0.3, [panel] { panel->setFrame(CGRectMake(0, 400, 320, 100)); });
  });

  EXPECT_EQ(play("tap 评论\ntap 表情\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"tapped 评论", "tapped 表情"})) << out_.str();
  EXPECT_EQ(CAAnimationsRunning::count(), 0);
}

class ReturnRecorder : public UITextFieldDelegate {
 public:
  explicit ReturnRecorder(CallLog log) : log_(std::move(log)) {}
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

  EXPECT_EQ(play("type \"@阿青 \"\ntype \"@林间拍客\"\n"), 0) << out_.str();
  EXPECT_EQ(field->text(), "@阿青 @林间拍客");
  EXPECT_TRUE(printed("keyboard (0,352,320,216) height=216\n")) << "the system keys show as one line\n" << out_.str();

  EXPECT_EQ(play("clear\ntype 胶片摄影😀x\nkey backspace 2\nkey backspace\ntype 影\nkey return\n"), 0) << out_.str();
  EXPECT_EQ(field->text(), "胶片摄影") << "the emoji goes whole";
  EXPECT_EQ(*log_, (std::vector<std::string>{"return with 胶片摄影"}));

  struct Case {
    const char* command;
    const char* problem;
  };
  const Case bad[] = {{"key backspace none", "! key backspace takes a number"},
                      {"key escape", "! key backspace [N] or key return"},
                      {"type", "! type what?"}};
  for (const auto& c : bad) {
    EXPECT_EQ(play(std::string(c.command) + "\n"), 1) << c.command;
    EXPECT_TRUE(printed(c.problem)) << out_.str();
  }
}

TEST_F(ShellScriptTest, LinkTapsTheRangeShowingTheText) {
  auto label = LinkLabel::initWithFrame(CGRectMake(10, 200, 300, 40));
  label->setNumberOfLines(0);
  NSMutableAttributedString text("看 #胶片# 和 @阿青 的作品", {{NSFontAttributeName, UIFont::systemFontOfSize(14)},
                                                             {NSForegroundColorAttributeName, UIColor::blackColor()}});
  text.addAttribute_value_range(NSForegroundColorAttributeName, UIColor::blueColor(), {2, 4});
  text.addAttribute_value_range(NSForegroundColorAttributeName, UIColor::blueColor(), {9, 3});
  label->setAttributedText(text);
  label->setLinkDetectionSkipColor(UIColor::blackColor());
  label->setAutomaticLinkDetectionEnabled(true);
  label->setUserInteractionEnabled(true);
  label->setSelectionHandler([log = log_](NSRange, const std::string& link) { log->push_back("link " + link); });
  screen().addSubview(label);

  EXPECT_EQ(play("link #胶片#\nlink @阿青\n"), 0) << out_.str();
  EXPECT_EQ(*log_, (std::vector<std::string>{"link #胶片#", "link @阿青"}));
  EXPECT_EQ(play("link #人像#\n"), 1);
  EXPECT_TRUE(printed("! no label or text view on screen has a link showing \"#人像#\"")) << out_.str();
}

TEST_F(ShellScriptTest, AnInputViewIsPrintedWithItsKeysAndTakesTaps) {
  auto field = UITextField::initWithFrame(CGRectMake(10, 100, 300, 30));
  auto board = UIView::initWithFrame(CGRectMake(0, 0, 320, 180));
  std::weak_ptr<UITextField> weakField = field;
  auto key = makeButton("#胶片#", CGRectMake(10, 10, 100, 40), log_);
  key->addTarget_action_forControlEvents(nullptr, "insert", UIControlEventTouchUpInside, [weakField](UIControl&) {
    if (auto f = weakField.lock()) f->insertText("#胶片#");
  });
  board->addSubview(key);
  field->setInputView(board);
  screen().addSubview(field);
  screen().addSubview(makeButton("#胶片#", CGRectMake(10, 300, 100, 40), log_));

  EXPECT_EQ(play("tap #2\ntap #胶片#\n"), 0) << out_.str();
  EXPECT_TRUE(printed("keyboard (0,388,320,180) height=180 input view:\n  #4 UIView (0,0,320,180)\n    #5 UIButton "
                      "(10,10,100,40) \"#胶片#\"\n"))
      << out_.str();
  EXPECT_EQ(field->text(), "#胶片#") << "the board's key is the top-most";
  EXPECT_TRUE(printed("note: 2 views show \"#胶片#\" (#3, #5): tap #5, the top-most")) << out_.str();
  EXPECT_EQ(play("tap #5\n"), 0);
  EXPECT_EQ(field->text(), "#胶片##胶片#");
}

}  // namespace
