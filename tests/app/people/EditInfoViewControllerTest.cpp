// The one-field editor of the nickname or the intro: its form per kind,
// the limits while typing (also while a Chinese syllable is composed),
// saving, and leaving without saving.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "app/frame/AppShell.h"
#include "app/people/EditInfoViewController.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputMode.h"
#include "platform/ui/UITextView.h"
#include "tests/app/people/ProfileTestSupport.h"

namespace {

class EditInfoViewControllerTest : public ProfileTest {
 protected:
  // English input is set so that typing commits at once instead of composing. A blank screen is
  // pushed underneath, so leaving the editor has somewhere to return to.
  void SetUp() override {
    ProfileTest::SetUp();
    UITextInputMode::currentInputMode()->setPrimaryLanguage("en-US");
    navigation->setNavigationBarHidden(false);
    // The profile editor below it.
    navigation->pushViewController_animated(std::make_shared<UIViewController>(), false);
  }
  // A test switches to Chinese input, so English is set back before the base teardown.
  void TearDown() override {
    UITextInputMode::currentInputMode()->setPrimaryLanguage("en-US");
    ProfileTest::TearDown();
  }
  // Hands the text to the field of its kind: setName for the nickname, setDescr otherwise.
  std::shared_ptr<EditInfoViewController> open(EditInfoType type, const std::string& text) {
    auto editor = EditInfoViewController::initWithChangeType(type);
    if (type == EditInfoTypeName) {
      editor->setName(text);
    } else {
      editor->setDescr(text);
    }
    push(editor);
    return editor;
  }
  // A finger on the input, which then takes the keys.
  static void focus(const std::shared_ptr<UIView>& input) {
    // Taps the input and checks it holds the keyboard, so the typing that follows reaches it.
    ASSERT_TRUE(Finger::tap(input)) << Finger::lastError();
    ASSERT_TRUE(input->isFirstResponder()) << "the finger did not reach the input";
  }
  // Everything selected, then the delete key.
  static void clearByKeys(UITextInput& input) {
    // A range from 0 up to the largest unsigned long covers text of any length.
    ASSERT_TRUE(input.setSelection(NSMakeRange(0, std::numeric_limits<unsigned long>::max())));
    // The delete key is pressed only when the input has text.
    if (input.hasText()) {
      ASSERT_TRUE(input.deleteBackward());
    }
    ASSERT_FALSE(input.hasText());
  }
};

TEST_F(EditInfoViewControllerTest, EachKindsInputLiesBelowTheBarWhereAFingerReachesIt) {
  for (const EditInfoType type : {EditInfoTypeName, EditInfoTypeDescr}) {
    SCOPED_TRACE(type);
    const auto editor = open(type, "");
    const std::shared_ptr<UIView> input = type == EditInfoTypeName ? std::static_pointer_cast<UIView>(editor->NameTf())
                                                                   : std::static_pointer_cast<UIView>(editor->descrTv());
    // The screen keeps out from under the bar: its view starts at the bar's bottom.
    EXPECT_EQ(editor->view()->frame(), CGRectMake(0, 64, 320, 504));
    // A nil target view converts the rect to window coordinates.
    const CGRect onScreen = input->convertRect_toView(input->bounds(), nullptr);
    EXPECT_GE(onScreen.origin.y, 64) << "nothing of the input under the navigation bar";
    focus(input);
    // Each kind is popped before the next one is opened, so every pass starts from the blank
    // screen.
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
}

TEST_F(EditInfoViewControllerTest, EachKindShowsItsOwnFormWithTheTextHandedIn) {
  struct Case {
    EditInfoType type;
    bool nickname;
  };
  for (const Case c : {Case{EditInfoTypeName, true}, Case{EditInfoTypeDescr, false}}) {
    SCOPED_TRACE(c.type);
    // Page events are cleared each pass, so the last event recorded is this editor's.
    MobClick::resetForTesting();
    const auto editor = open(c.type, "一段话");
    EXPECT_EQ(editor->navigationItem()->title(), "修改资料");
    EXPECT_EQ(editor->navigationItem()->leftBarButtonItem()->title(), "返回");
    EXPECT_EQ(editor->navigationItem()->rightBarButtonItem()->title(), "保存");
    EXPECT_EQ(editor->view()->backgroundColor(), UIColor::rgb255(239, 239, 244));
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{editor->nameLabel(), editor->NameTf(), editor->ncNubLab()})
      EXPECT_EQ(view->isHidden(), !c.nickname);
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{editor->descrTv(), editor->numbLabel(), editor->noneLab()})
      EXPECT_EQ(view->isHidden(), c.nickname);
    EXPECT_EQ(c.nickname ? editor->NameTf()->text() : editor->descrTv()->text(), "一段话");
    // The counter reads "0" on the nickname form even when the field has text. On the intro form
    // it counts the three characters handed in.
    EXPECT_EQ(editor->numbLabel()->text(), c.nickname ? "0" : "3");
    EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, "编辑详细页面"}));
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
}

TEST_F(EditInfoViewControllerTest, NicknameIsCutAtFourteenOnceNothingIsComposed) {
  const auto editor = open(EditInfoTypeName, "");
  const auto field = editor->NameTf();
  focus(field);
  // Fifteen letters are cut to fourteen, with one toast.
  ASSERT_TRUE(field->type(std::string(15, 'a')));
  EXPECT_EQ(field->text(), std::string(14, 'a'));
  EXPECT_EQ(takeToasts(), std::vector<std::string>{EditInfoViewController::kNameTooLong});

  UITextInputMode::currentInputMode()->setPrimaryLanguage("zh-Hans");
  clearByKeys(*field);
  // Fourteen Chinese characters fit, so the limit counts characters: these take 42 bytes in UTF-8.
  ASSERT_TRUE(field->type("一二三四五六七八九十一二三四"));
  EXPECT_TRUE(takeToasts().empty()) << "fourteen fit";
  // Composing "wu" goes past fourteen without being cut or toasted.
  ASSERT_TRUE(field->setMarkedText("wu"));
  EXPECT_EQ(field->text(), "一二三四五六七八九十一二三四wu");
  EXPECT_TRUE(takeToasts().empty());
  // Committing the fifteenth character cuts the text back to fourteen and shows the toast.
  ASSERT_TRUE(field->insertTypedText("五"));
  EXPECT_EQ(field->text(), "一二三四五六七八九十一二三四");
  EXPECT_EQ(takeToasts(), std::vector<std::string>{EditInfoViewController::kNameTooLong});
}

TEST_F(EditInfoViewControllerTest, IntroIsCutAtSeventyAndTheCounterFollows) {
  const auto editor = open(EditInfoTypeDescr, "");
  const auto intro = editor->descrTv();
  focus(intro);
  ASSERT_TRUE(intro->type(std::string(70, 'b')));
  EXPECT_EQ(intro->text(), std::string(70, 'b'));
  EXPECT_EQ(editor->numbLabel()->text(), "70");
  EXPECT_TRUE(takeToasts().empty());
  // A 71st character is refused whole: the text and the counter stay at 70.
  ASSERT_TRUE(intro->type("c"));
  EXPECT_EQ(intro->text(), std::string(70, 'b'));
  EXPECT_EQ(editor->numbLabel()->text(), "70");
  EXPECT_EQ(takeToasts(), std::vector<std::string>{EditInfoViewController::kDescrTooLong});

  clearByKeys(*intro);
  // A 100-letter paste is cut to its first 70.
  ASSERT_TRUE(intro->paste(std::string(100, 'd')));
  EXPECT_EQ(intro->text(), std::string(70, 'd'));
  EXPECT_EQ(editor->numbLabel()->text(), "70");
  // The toast of the cut is discarded, so the next part starts with none.
  takeToasts();

  // An emoji counts two units; one that would be cut in two goes whole.
  clearByKeys(*intro);
  // 69 letters plus an emoji of two units would make 71, so the emoji is dropped whole rather than
  // split.
  ASSERT_TRUE(intro->type(std::string(69, 'e') + "😀"));
  EXPECT_EQ(intro->text(), std::string(69, 'e'));
  takeToasts();
}

TEST_F(EditInfoViewControllerTest, SavingPostsTheChangeAndLeaves) {
  struct Case {
    EditInfoType type;
    const char* field;
  };
  for (const Case c : {Case{EditInfoTypeName, "user_name"}, Case{EditInfoTypeDescr, "descry"}}) {
    SCOPED_TRACE(c.field);
    // Requests from the previous pass are cleared, so sent() holds only this save.
    server.reset();
    const auto editor = open(c.type, "旧的");
    const std::shared_ptr<UIView> input = c.type == EditInfoTypeName
                                              ? std::static_pointer_cast<UIView>(editor->NameTf())
                                              : std::static_pointer_cast<UIView>(editor->descrTv());
    focus(input);
    // Both kinds of input also take keys through UITextInput.
    auto& keys = *dynamic_cast<UITextInput*>(input.get());
    clearByKeys(keys);
    ASSERT_TRUE(keys.type("新的文字"));
    // changesucceed posts add up across passes, so only the increase is checked.
    const auto before = posted("changesucceed").size();
    server.reply("SjUserCenter", "edit_profile", success(Value::object()));
    ASSERT_TRUE(Finger::tap("保存"));
    // The save item is disabled as soon as it is tapped, before the reply arrives.
    EXPECT_FALSE(editor->saveItem()->isEnabled());
    waitForReplies();
    EXPECT_EQ(sent("SjUserCenter", "edit_profile", c.field), std::vector<std::string>{"新的文字"});
    EXPECT_EQ(sent("SjUserCenter", "edit_profile", "access_token"), std::vector<std::string>{kToken});
    EXPECT_EQ(posted("changesucceed").size(), before + 1);
    // A successful save pops the editor.
    EXPECT_NE(top(), editor);
  }
}

TEST_F(EditInfoViewControllerTest, ARefusedSaveKeepsTheTextAndTheButton) {
  // Opened from the row, the field starts empty and an empty name is sent as it is.
  const auto editor = open(EditInfoTypeName, "");
  server.reply("SjUserCenter", "edit_profile", refusal("昵称不能为空"));
  ASSERT_TRUE(Finger::tap("保存"));
  waitForReplies();
  // The empty field is sent as it is, not replaced by any text.
  EXPECT_EQ(sent("SjUserCenter", "edit_profile", "user_name"), std::vector<std::string>{""});
  EXPECT_EQ(takeToasts(), std::vector<std::string>{"昵称不能为空"});
  EXPECT_EQ(top(), editor);
  EXPECT_TRUE(editor->saveItem()->isEnabled());
  EXPECT_TRUE(posted("changesucceed").empty());

  // A status 500 reply keeps the typed name and the editor, and enables saving again.
  server.reply("SjUserCenter", "edit_profile", Reply::status(500));
  focus(editor->NameTf());
  ASSERT_TRUE(editor->NameTf()->type("小明"));
  ASSERT_TRUE(Finger::tap("保存"));
  waitForReplies();
  EXPECT_EQ(top(), editor);
  EXPECT_EQ(editor->NameTf()->text(), "小明");
  EXPECT_TRUE(editor->saveItem()->isEnabled());
  // The layer's toast only, never an empty one of the screen's.
  EXPECT_EQ(takeToasts(), (std::vector<std::string>{"网络连接失败!"}));
}

TEST_F(EditInfoViewControllerTest, LeavingAlwaysAsksFirst) {
  const auto editor = open(EditInfoTypeDescr, "原来的简介");
  focus(editor->descrTv());
  ASSERT_TRUE(editor->descrTv()->type("!"));
  ASSERT_TRUE(Finger::tap("返回"));
  RunLoopTesting::advance(0.5);
  EXPECT_FALSE(editor->descrTv()->isFirstResponder()) << "the keyboard goes before the question";
  // Leaving asks first even after one typed character; cancelling keeps the text and the editor.
  ASSERT_TRUE(Finger::findViewShowingText("放弃编辑?"));
  ASSERT_TRUE(Finger::tap("取消"));
  RunLoopTesting::advance(1);
  EXPECT_EQ(top(), editor);
  EXPECT_EQ(editor->descrTv()->text(), "原来的简介!");

  ASSERT_TRUE(Finger::tap("返回"));
  RunLoopTesting::advance(0.5);
  // Confirming leaves without any save request.
  ASSERT_TRUE(Finger::tap("确定"));
  RunLoopTesting::advance(1);
  EXPECT_NE(top(), editor);
  EXPECT_TRUE(server.requests("SjUserCenter", "edit_profile").empty());
}

// The shell lists the leaving question with the alerts, its buttons numbered
// as `alert N` presses them, as a finger does.
TEST_F(EditInfoViewControllerTest, TheShellListsTheLeavingQuestionAndAnswersItByNumber) {
  const auto editor = open(EditInfoTypeName, "小明");
  // Cancel, then a button that does not exist, then confirm, then an answer with no alert showing;
  // keep-going lets both bad commands run, and run() still returns 1.
  std::istringstream script("tap 小明\ntype 呀\nback\nalert 0\nback\nalert 2\nalert 1\nalert 0\n");
  std::ostringstream out;
  AppShell shell(script, out, false);
  shell.setKeepGoing(true);
  EXPECT_EQ(shell.run(), 1) << out.str();
  const std::string printed = out.str();
  // Returns the output from the first "> command" prompt at or after `from` up to the next prompt,
  // or empty text when that command was never echoed.
  const auto screenAfter = [&printed](const std::string& command, std::size_t from = 0) {
    const auto at = printed.find("> " + command + "\n", from);
    if (at == std::string::npos) return std::string();
    const auto next = printed.find("\n> ", at + 1);
    return printed.substr(at, next == std::string::npos ? std::string::npos : next - at);
  };

  // The first "back" prints the question with its two numbered buttons.
  const std::string asked = screenAfter("back");
  EXPECT_NE(asked.find("\nZavoAlertView \"放弃编辑?\"\n  [0] \"取消\"\n  [1] \"确定\"\n"), std::string::npos) << asked;
  const std::string stays = screenAfter("alert 0");
  EXPECT_EQ(stays.find("放弃编辑?"), std::string::npos) << stays;
  EXPECT_NE(stays.find("\"小明呀\""), std::string::npos) << "the text kept\n" << stays;
  // The bad button number is reported along with the buttons that exist.
  EXPECT_NE(screenAfter("alert 2").find("! the ZavoAlertView has no button 2 (it has 0 \"取消\", 1 \"确定\")"),
            std::string::npos)
      << printed;
  EXPECT_EQ(screenAfter("alert 1").find("放弃编辑?"), std::string::npos) << printed;
  EXPECT_NE(top(), editor) << "确定 leaves\n" << printed;
  EXPECT_TRUE(server.requests("SjUserCenter", "edit_profile").empty()) << "nothing saved";
  // The search starts at "alert 1", so it finds the final "alert 0", which has no alert to answer.
  EXPECT_NE(screenAfter("alert 0", printed.find("> alert 1\n")).find("! no alert or panel is showing"),
            std::string::npos)
      << printed;
}

}  // namespace
