#pragma once
// What a text field asks and tells its delegate. Every operation is optional:
// the defaults answer as the platform does for a delegate that leaves it out.

#include <string>

#include "platform/foundation/Geometry.h"

class UITextField;

class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(UITextField&) { return true; }
  virtual void textFieldDidBeginEditing(UITextField&) {}
  virtual bool textFieldShouldEndEditing(UITextField&) { return true; }
  virtual void textFieldDidEndEditing(UITextField&) {}
  // `range` in UTF-16 units of the current text.
  virtual bool textField_shouldChangeCharactersInRange_replacementString(UITextField&, NSRange /*range*/,
                                                                         const std::string& /*string*/) {
    return true;
  }
  virtual bool textFieldShouldClear(UITextField&) { return true; }
  virtual bool textFieldShouldReturn(UITextField&) { return true; }
};
