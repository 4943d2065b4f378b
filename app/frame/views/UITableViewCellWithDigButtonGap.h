#pragma once
// The action row as a three-way switch: comment, like and dig remember the
// last one tapped in digStatus (0, 1, 2) and a thin grey base line points up
// under that third of the width. Starts on comment.
//
//   auto bar = UITableViewCellWithDigButtonGap::initWithStyle_reuseIdentifier(Default, "switch");
//   bar->iLikeButton()->addTarget_action_forControlEvents(self, "showLikes", UIControlEventTouchUpInside, ...);
//   // the owner's action reads bar->digStatus()

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithDigButton.h"

class UIControl;

class UITableViewCellWithDigButtonGap : public UITableViewCellWithDigButton {
 public:
  static std::shared_ptr<UITableViewCellWithDigButtonGap> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  // Use the factory: it builds the row.
  explicit UITableViewCellWithDigButtonGap(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                           std::string reuseIdentifier = {})
      : UITableViewCellWithDigButton(style, std::move(reuseIdentifier)) {}

  // digStatus = the tapped button's tag, and a redraw.
  void buttonClicked(UIControl& button);
  // digStatus from the buttons' selection: comment 0, like 1, dig 2, none 3.
  // The two arguments are left untouched.
  void getDigStatus_range(NSInteger* status, NSRange* range);

  // The base line, with its notch under the marked third.
  void drawRect(const CGRect& rect) override;
};
