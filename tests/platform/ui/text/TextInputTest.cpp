// Text input as a person does it: typing, pasting, deleting, composing,
// return, and what the delegate and the notification centre hear.

#include <functional>
#include <sstream>

#include "platform/ui/DeviceShell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "tests/platform/ui/text/TextInputTestSupport.h"

namespace {

// Keeps only the delegate calls that begin with "shouldChange" (rfind at 0 tests for a prefix),
// dropping the begin, end and return calls.
std::vector<std::string> changesAsked(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) {
    if (c.rfind("shouldChange", 0) == 0) out.push_back(c);
  }
  return out;
}

long count(const std::vector<std::string>& names, const std::string& name) {
  return std::count(names.begin(), names.end(), name);
}

TEST_F(TextInputTest, EditsAskTheDelegateAndReportOnlyWhatAUserDid) {
  // A cap of 0 means the delegate limits nothing. expectedChangeNotes counts
  // UITextFieldTextDidChangeNotification posts.
  struct Case {
    const char* name;
    std::string initial;
    std::optional<NSRange> selection;
    unsigned long cap;
    std::function<void(UITextField&)> edit;
    std::string expectedText;
    NSRange expectedSelection;
    std::vector<std::string> expectedAsks;
    long expectedChangeNotes;
  };
  // Paste replaces "ell" (1+3) with "EY" and leaves the caret at 3. Deleting the emoji asks for
  // both of its units, 1+2. With cap 3, "c" makes 3 units and is allowed, while "d" would make 4,
  // so the delegate sets "abc" itself and refuses. Only one change note is posted, because the
  // delegate's setText reports nothing. Pasting "defgh" into "abc" with cap 5 would make 8 units,
  // so it is cut to "abcde" with no note.
  const Case cases[] = {
      {"typing is one change per character", "", std::nullopt, 0, [](UITextField& f) { f.type("ab中"); }, "ab中",
       {3, 0}, {"shouldChange 0+0 \"a\"", "shouldChange 1+0 \"b\"", "shouldChange 2+0 \"中\""}, 3},
      {"pasting replaces the selection in one change", "hello", NSRange{1, 3}, 0,
       [](UITextField& f) { f.paste("EY"); }, "hEYo", {3, 0}, {"shouldChange 1+3 \"EY\""}, 1},
      {"deleting backward over an emoji removes both units", "a😀", std::nullopt, 0,
       [](UITextField& f) { f.deleteBackward(); }, "a", {1, 0}, {"shouldChange 1+2 \"\""}, 1},
      {"deleting backward at the start deletes nothing", "ab", NSRange{0, 0}, 0,
       [](UITextField& f) { f.deleteBackward(); }, "ab", {0, 0}, {}, 0},
      // The delegate caps the text at 3 units: the fourth key is refused and
      // the delegate's own setText reports nothing.
      {"a delegate that refuses a change", "ab", std::nullopt, 3, [](UITextField& f) { f.type("cd"); }, "abc",
       {3, 0}, {"shouldChange 2+0 \"c\"", "shouldChange 3+0 \"d\""}, 1},
      {"a refused paste cut by the delegate", "abc", std::nullopt, 5, [](UITextField& f) { f.paste("defgh"); },
       "abcde", {5, 0}, {"shouldChange 3+0 \"defgh\""}, 0},
      {"setting text in code", "ab", std::nullopt, 0, [](UITextField& f) { f.setText("code"); }, "code", {4, 0}, {},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with the field not first responder, the given text and selection, a fresh
    // cap and an empty call log. takeNotes discards the notifications that this setup posted.
    field_->resignFirstResponder();
    field_->setText(c.initial);
    if (c.selection) field_->setSelectedRange(*c.selection);
    fieldDelegate_->cap = c.cap;
    fieldDelegate_->calls.clear();
    takeNotes();

    c.edit(*field_);

    EXPECT_EQ(field_->text(), c.expectedText);
    EXPECT_EQ(field_->selectedRange(), c.expectedSelection);
    EXPECT_EQ(changesAsked(fieldDelegate_->calls), c.expectedAsks);
    EXPECT_EQ(count(takeNotes(), UITextFieldTextDidChangeNotification), c.expectedChangeNotes);
  }
}

TEST_F(TextInputTest, UserChangesSendEditingChangedInOrder) {
  auto log = newLog();
  field_->addTarget_action_forControlEvents(nullptr, "changed", UIControlEventEditingChanged,
                                            [log](UIControl&) { log->push_back("editingChanged"); });
  field_->addTarget_action_forControlEvents(nullptr, "began", UIControlEventEditingDidBegin,
                                            [log](UIControl&) { log->push_back("editingDidBegin"); });
  field_->type("x");
  field_->setText("y");
  // Typing "x" begins editing and sends one editingChanged. The setText("y") from code adds
  // nothing to the log.
  EXPECT_EQ(*log, (std::vector<std::string>{"editingDidBegin", "editingChanged"}));
  EXPECT_EQ(fieldDelegate_->calls,
            (std::vector<std::string>{"shouldBegin", "didBegin", "shouldChange 0+0 \"x\""}));
}

TEST_F(TextInputTest, KeyboardNotificationsCarryTheFrames) {
  struct Expected {
    std::string name;
    CGRect begin, end;
  };
  // Drains the recorded notifications and keeps those whose names start with "UIKeyboard". Each is
  // checked for its begin and end frames, the fixed duration 0.25 and curve 7.
  const auto check = [&](const std::vector<Expected>& expected) {
    std::vector<NSNotification> notes;
    for (auto& n : takeNotifications()) {
      if (n.name.rfind("UIKeyboard", 0) == 0) notes.push_back(std::move(n));
    }
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
      SCOPED_TRACE(expected[i].name);
      EXPECT_EQ(notes[i].name, expected[i].name);
      EXPECT_EQ(NSValue::CGRectValue(notes[i].userInfo[UIKeyboardFrameBeginUserInfoKey]), expected[i].begin);
      EXPECT_EQ(NSValue::CGRectValue(notes[i].userInfo[UIKeyboardFrameEndUserInfoKey]), expected[i].end);
      EXPECT_DOUBLE_EQ(doubleValue(notes[i].userInfo[UIKeyboardAnimationDurationUserInfoKey]), 0.25);
      EXPECT_EQ(integerValue(notes[i].userInfo[UIKeyboardAnimationCurveUserInfoKey]), 7);
    }
  };
  // The screen is 320×568. A hidden 216-high keyboard sits at y 568, and shown it sits at 568 −
  // 216 = 352. A 260-high keyboard shown sits at 308.
  const CGRect hidden216 = CGRectMake(0, 568, 320, 216), shown216 = CGRectMake(0, 352, 320, 216);
  const CGRect shown260 = CGRectMake(0, 308, 320, 260);

  ASSERT_TRUE(field_->becomeFirstResponder());
  // Becoming first responder raises the keyboard. The frame-change notice comes before will-show.
  check({{UIKeyboardWillChangeFrameNotification, hidden216, shown216},
         {UIKeyboardWillShowNotification, hidden216, shown216}});

  // A taller input view takes effect when the input views are reloaded.
  auto board = UIView::initWithFrame(CGRectMake(0, 0, 320, 260));
  field_->setInputView(board);
  // Setting the input view alone posts nothing. reloadInputViews is what resizes the keyboard.
  check({});
  field_->reloadInputViews();
  check({{UIKeyboardWillChangeFrameNotification, shown216, shown260},
         {UIKeyboardWillShowNotification, shown216, shown260}});
  EXPECT_EQ(board->window(), UIKeyboard::shared().window());
  // The input view is hosted in the keyboard's window at its top-left. Converting to nullptr gives
  // window coordinates, which here are the full 320×260.
  EXPECT_EQ(board->convertRect_toView(board->bounds(), nullptr), CGRectMake(0, 0, 320, 260));
  EXPECT_EQ(UIKeyboard::shared().window()->frame(), shown260);

  // Focus moving to another input keeps the keyboard up: no will-hide.
  auto other = UITextField::initWithFrame(CGRectMake(10, 200, 300, 30));
  window_->addSubview(other);
  ASSERT_TRUE(other->becomeFirstResponder());
  EXPECT_FALSE(field_->isFirstResponder());
  EXPECT_EQ(window_->firstResponder(), other);
  // The other field has no input view, so the keyboard goes back to 216 high, reported as a show.
  check({{UIKeyboardWillChangeFrameNotification, shown260, shown216},
         {UIKeyboardWillShowNotification, shown260, shown216}});

  ASSERT_TRUE(other->resignFirstResponder());
  check({{UIKeyboardWillChangeFrameNotification, shown216, hidden216},
         {UIKeyboardWillHideNotification, shown216, hidden216}});
  EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

TEST_F(TextInputTest, AFieldGoneWhileEditingTakesTheKeyboardWithIt) {
  auto passing = UITextField::initWithFrame(CGRectMake(10, 200, 300, 30));
  window_->addSubview(passing);
  passing->becomeFirstResponder();
  // Its window forgets it without a resign, as when the window itself goes.
  window_->setFirstResponder(nullptr);
  passing->removeFromSuperview();
  passing.reset();
  takeNotifications();
  field_->becomeFirstResponder();
  const auto notes = takeNotifications();
  ASSERT_FALSE(notes.empty());
  // The new show starts from the hidden frame, so the keyboard counts as down once the field it
  // served is gone.
  EXPECT_EQ(NSValue::CGRectValue(notes.back().userInfo[UIKeyboardFrameBeginUserInfoKey]),
            CGRectMake(0, 568, 320, 216));
}

TEST_F(TextInputTest, AnInputViewInTheKeyboardTakesTaps) {
  auto board = UIView::initWithFrame(CGRectMake(0, 0, 320, 216));
  auto key = UIButton::buttonWithType(UIButtonType::Custom);
  key->setFrame(CGRectMake(10, 10, 40, 40));
  board->addSubview(key);
  int taps = 0;
  key->addTarget_action_forControlEvents(nullptr, "key", UIControlEventTouchUpInside, [&](UIControl&) { ++taps; });
  field_->setInputView(board);
  field_->becomeFirstResponder();
  // The tap reaches the button inside the input view, which is hosted in the keyboard's window.
  EXPECT_TRUE(Finger::tap(key));
  EXPECT_EQ(taps, 1);
  field_->resignFirstResponder();
  // Resigning takes the input view out of every window.
  EXPECT_EQ(board->window(), nullptr);
}

TEST_F(TextInputTest, ARefusedBeginKeepsTheKeyboardDown) {
  fieldDelegate_->allowBegin = false;
  // With allowBegin false, becoming first responder fails and typing returns false and changes
  // nothing. No will-show is posted.
  EXPECT_FALSE(field_->becomeFirstResponder());
  EXPECT_FALSE(field_->type("x"));
  EXPECT_EQ(field_->text(), "");
  EXPECT_FALSE(field_->isEditing());
  EXPECT_EQ(count(takeNotes(), UIKeyboardWillShowNotification), 0);
  EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

TEST_F(TextInputTest, ARefusedEndKeepsEditingUnlessTheFieldLeavesItsWindow) {
  ASSERT_TRUE(field_->becomeFirstResponder());
  fieldDelegate_->allowEnd = false;
  // A refused end keeps the field editing. Removing it from its window ends editing anyway: didEnd
  // is the last delegate call and one will-hide is posted.
  EXPECT_FALSE(field_->resignFirstResponder());
  EXPECT_TRUE(field_->isEditing());
  takeNotes();
  field_->removeFromSuperview();
  EXPECT_FALSE(field_->isEditing());
  EXPECT_EQ(window_->firstResponder(), nullptr);
  EXPECT_EQ(fieldDelegate_->calls.back(), "didEnd");
  EXPECT_EQ(count(takeNotes(), UIKeyboardWillHideNotification), 1);
}

TEST_F(TextInputTest, CompositionChangesTextWithoutAskingUntilCommitted) {
  UITextInputMode::currentInputMode()->setPrimaryLanguage("zh-Hans");
  EXPECT_EQ(field_->textInputMode()->primaryLanguage(), "zh-Hans");
  field_->setText("a");
  // Each setMarkedText replaces the marked range, so "n" then "ni" gives "ani" marked 1+2.
  // deleteBackward shortens the mark to 1+1.
  ASSERT_TRUE(field_->setMarkedText("n"));
  ASSERT_TRUE(field_->setMarkedText("ni"));
  EXPECT_EQ(field_->text(), "ani");
  EXPECT_EQ(field_->markedTextRange(), NSRange({1, 2}));
  field_->deleteBackward();
  EXPECT_EQ(field_->text(), "an");
  EXPECT_EQ(field_->markedTextRange(), NSRange({1, 1}));
  EXPECT_TRUE(changesAsked(fieldDelegate_->calls).empty());
  // The three text changes from the composition (n, ni and the delete) each post a note, but none
  // of them asks the delegate.
  EXPECT_EQ(count(takeNotes(), UITextFieldTextDidChangeNotification), 3);

  // Choosing the character replaces the whole composition, asked as one change.
  field_->insertTypedText("你");
  EXPECT_EQ(field_->text(), "a你");
  EXPECT_FALSE(field_->markedTextRange());
  EXPECT_EQ(changesAsked(fieldDelegate_->calls), (std::vector<std::string>{"shouldChange 1+1 \"你\""}));

  // Return commits a composition as it stands, and only that.
  field_->setMarkedText("hao");
  fieldDelegate_->calls.clear();
  // Return commits the marked "hao" as it stands. The delegate hears nothing, not even
  // shouldReturn.
  field_->pressReturn();
  EXPECT_EQ(field_->text(), "a你hao");
  EXPECT_FALSE(field_->markedTextRange());
  EXPECT_TRUE(fieldDelegate_->calls.empty());
}

TEST_F(TextInputTest, ReturnEndsEditingOnlyForAFieldWithAnEndOnExitAction) {
  field_->becomeFirstResponder();
  // There is no EditingDidEndOnExit target yet, so return leaves the field editing.
  field_->pressReturn();
  EXPECT_TRUE(field_->isEditing());
  int exits = 0;
  field_->addTarget_action_forControlEvents(nullptr, "done", UIControlEventEditingDidEndOnExit,
                                            [&](UIControl&) { ++exits; });
  fieldDelegate_->allowReturn = false;
  // With shouldReturn refused, the exit action does not fire.
  field_->pressReturn();
  EXPECT_EQ(exits, 0);
  fieldDelegate_->allowReturn = true;
  // The newline acts as return: the exit action fires and editing ends, so 'b' never reaches the
  // text. shouldReturn was asked three times, once for each return at 490, 496 and 499.
  field_->type("a\nb");
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(field_->isEditing());
  EXPECT_EQ(field_->text(), "a");
  EXPECT_EQ(count(fieldDelegate_->calls, "shouldReturn"), 3);
}

TEST_F(TextInputTest, TheClearButtonEmptiesTheFieldAsAUser) {
  field_->setClearButtonMode(UITextFieldViewMode::WhileEditing);
  field_->setText("abc");
  ASSERT_NE(field_->clearButton(), nullptr);
  // In WhileEditing mode the clear button stays hidden until the field edits. layoutIfNeeded
  // places the button so that the tap lands on it.
  EXPECT_TRUE(field_->clearButton()->isHidden());
  Finger::tap(field_);
  ASSERT_TRUE(field_->isEditing());
  EXPECT_FALSE(field_->clearButton()->isHidden());
  window_->layoutIfNeeded();
  takeNotes();
  ASSERT_TRUE(Finger::tap(field_->clearButton()));
  EXPECT_EQ(field_->text(), "");
  // Clearing posts one change note but asks no shouldChange, and the button hides again once the
  // text is empty.
  EXPECT_EQ(count(takeNotes(), UITextFieldTextDidChangeNotification), 1);
  EXPECT_TRUE(changesAsked(fieldDelegate_->calls).empty());
  EXPECT_TRUE(field_->clearButton()->isHidden());
}

TEST_F(TextInputTest, SecureAndPlaceholderFieldsInTheScreenDump) {
  field_->setPlaceholder("密码");
  DumpLine line;
  field_->describeForDump(line);
  // An empty field shows its placeholder in the dump, with the "placeholder" flag.
  EXPECT_EQ(line.text, "密码");
  EXPECT_EQ(line.flags, (std::vector<std::string>{"placeholder"}));
  field_->setSecureTextEntry(true);
  field_->type("a😀");
  line = DumpLine();
  field_->describeForDump(line);
  // Secure entry shows one bullet per character. "a😀" is 3 UTF-16 units but 2 characters, so there
  // are two bullets.
  EXPECT_EQ(line.text, "••");
  EXPECT_EQ(line.flags, (std::vector<std::string>{"editing"}));
}

TEST_F(TextInputTest, TheDeviceShellTypesIntoTheFirstFieldOnScreen) {
  std::istringstream script("type 你好\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  // The shell's "type" command finds the field on screen, makes it edit, and types 2 characters,
  // which means two change asks.
  EXPECT_EQ(shell.run(), 0);
  EXPECT_EQ(field_->text(), "你好");
  EXPECT_TRUE(field_->isEditing());
  EXPECT_NE(out.str().find("UITextField (10,100,300,30) \"你好\" editing"), std::string::npos) << out.str();
  EXPECT_EQ(changesAsked(fieldDelegate_->calls).size(), 2u);
}

TEST_F(TextInputTest, AlertTextFieldsFollowTheStyleAndTakeTheShellsTyping) {
  auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "自定义标签", "", nullptr, std::string("取消"), {"确定"});
  // The default style has no text field. The login style has two, the second of them secure, and
  // the plain style has one.
  EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
  alert->setAlertViewStyle(UIAlertViewStyle::LoginAndPasswordInput);
  ASSERT_NE(alert->textFieldAtIndex(1), nullptr);
  EXPECT_FALSE(alert->textFieldAtIndex(0)->isSecureTextEntry());
  EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
  alert->setAlertViewStyle(UIAlertViewStyle::PlainTextInput);
  EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
  alert->show();

  std::istringstream script("type 人像\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  shell.run();
  // While the alert is shown, the shell types into the alert's field and field_ stays empty.
  EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "人像");
  EXPECT_EQ(field_->text(), "");
  EXPECT_NE(ScreenDump::describeAlerts().find("  field 0 \"人像\"\n"), std::string::npos)
      << ScreenDump::describeAlerts();
  // Dismissing the alert here means later tests start with no alert up.
  ModalAlert::dismissAllForTesting();
}

}  // namespace
