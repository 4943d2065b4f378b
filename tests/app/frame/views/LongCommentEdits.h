#pragma once
// A comment typed past the comment fields' 140-unit limit, and what a user
// may do with it once the field is open again: shorten it, clear it and type
// anew, or send it as it is. Each edit goes through the field as keys do.
//
//   for (const auto& edit : LongCommentEdits::edits()) {
//     ... type LongCommentEdits::tooLong(), close the keyboard, open the field again
//     ASSERT_TRUE(edit.apply(*field));
//     ... tap "发送": the server gets edit.sent

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UITextInput.h"

namespace LongCommentEdits {

// 141 UTF-16 units: one past the limit.
inline std::string tooLong() {
  std::string text;
  for (int i = 0; i < 47; ++i) text += "拍得好";
  return text;
}

struct Edit {
  const char* name;
  // NO when the field did not take the keys.
  std::function<bool(UITextInput&)> apply;
  // What "发送" then sends.
  std::string sent;
};

inline std::vector<Edit> edits() {
  const std::string text = tooLong();
  return {
      {"shortened", [](UITextInput& field) { return field.deleteBackward(); },
       text.substr(0, text.size() - std::string("好").size())},
      {"cleared and typed anew",
       [](UITextInput& field) {
         return field.setSelection(NSMakeRange(0, 141)) && field.deleteBackward() && field.type("短评");
       },
       "短评"},
      {"sent as it is", [](UITextInput&) { return true; }, text},
  };
}

}  // namespace LongCommentEdits
