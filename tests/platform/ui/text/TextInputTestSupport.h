#pragma once
// A window with a text field, a delegate that records what it is asked, and
// the notifications posted meanwhile.

#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputMode.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/platform/ui/text/TextTestSupport.h"

class RecordingFieldDelegate : public UITextFieldDelegate {
 public:
  std::vector<std::string> calls;
  bool allowBegin = true;
  bool allowEnd = true;
  bool allowReturn = true;
  // Refuses a change whose result is longer, putting the first units in instead.
  unsigned long cap = 0;

  bool textFieldShouldBeginEditing(UITextField&) override {
    calls.push_back("shouldBegin");
    return allowBegin;
  }
  void textFieldDidBeginEditing(UITextField&) override { calls.push_back("didBegin"); }
  bool textFieldShouldEndEditing(UITextField&) override {
    calls.push_back("shouldEnd");
    return allowEnd;
  }
  void textFieldDidEndEditing(UITextField&) override { calls.push_back("didEnd"); }
  bool textField_shouldChangeCharactersInRange_replacementString(UITextField& field, NSRange range,
                                                                 const std::string& text) override;
  bool textFieldShouldReturn(UITextField&) override {
    calls.push_back("shouldReturn");
    return allowReturn;
  }
};

// "shouldChange LOCATION+LENGTH "TEXT"" as the recording delegates note a change.
std::string describeChange(const char* what, NSRange range, const std::string& text);

class TextInputTest : public UITest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Names of the notifications posted since the last call, oldest first.
  std::vector<std::string> takeNotes();
  std::vector<NSNotification> takeNotifications();

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UITextField> field_;
  std::shared_ptr<RecordingFieldDelegate> fieldDelegate_;
};
