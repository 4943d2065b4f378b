/*
 * Implements the text-input fixture and the recording delegate. SetUp puts a field with a
 * RecordingFieldDelegate into a shown window, turns on notification recording and drains whatever
 * was already recorded. takeNotifications and takeNotes drain the record as they read it, and
 * TearDown turns recording off. The delegate logs each change it is asked about. When cap is
 * nonzero it refuses any change whose result would exceed cap units, and writes the cut result
 * into the field itself.
 */
#include "tests/platform/ui/text/TextInputTestSupport.h"

#include "platform/foundation/Text.h"

std::string describeChange(const char* what, NSRange range, const std::string& text) {
  return std::string(what) + " " + std::to_string(range.location) + "+" + std::to_string(range.length) + " \"" +
         text + "\"";
}

bool RecordingFieldDelegate::textField_shouldChangeCharactersInRange_replacementString(UITextField& field,
                                                                                       NSRange range,
                                                                                       const std::string& text) {
  calls.push_back(describeChange("shouldChange", range, text));
  if (cap == 0) return true;
  const std::string current = field.text();
  // The would-be text is the part before the range, then the replacement, then the part after the
  // range. For example, "abc" with 3+0 "defgh" gives "abcdefgh", 8 units. With cap 5 the field is
  // set to "abcde" and the change is refused.
  const std::string result = Text::substringToIndex(current, range.location) + text +
                             Text::substringFromIndex(current, range.location + range.length);
  if (Text::length(result) <= cap) return true;
  field.setText(Text::substringToIndex(result, cap));
  return false;
}

void TextInputTest::SetUp() {
  UITest::SetUp();
  window_ = showWindow();
  field_ = UITextField::initWithFrame(CGRectMake(10, 100, 300, 30));
  fieldDelegate_ = std::make_shared<RecordingFieldDelegate>();
  field_->setDelegate(fieldDelegate_);
  window_->addSubview(field_);
  NSNotificationCenter::defaultCenter().setRecording(true);
  // Draining right after enabling means the first take in a test sees only what the test itself
  // posted.
  NSNotificationCenter::defaultCenter().takeRecorded();
}

void TextInputTest::TearDown() {
  NSNotificationCenter::defaultCenter().setRecording(false);
  // Draining after turning recording off leaves nothing recorded for the next test.
  NSNotificationCenter::defaultCenter().takeRecorded();
  UITest::TearDown();
}

std::vector<NSNotification> TextInputTest::takeNotifications() {
  return NSNotificationCenter::defaultCenter().takeRecorded();
}

std::vector<std::string> TextInputTest::takeNotes() {
  std::vector<std::string> names;
  for (const auto& n : takeNotifications()) names.push_back(n.name);
  return names;
}
