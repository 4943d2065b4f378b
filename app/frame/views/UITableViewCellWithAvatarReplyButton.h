#pragma once
// The avatar row with a grey "回复" button at its right; the button only runs
// the action its owner adds.

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithAvatar.h"

class UITableViewCellWithAvatarReplyButton : public UITableViewCellWithAvatar {
 public:
  static std::shared_ptr<UITableViewCellWithAvatarReplyButton> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  // Use the factory: it builds the row.
  explicit UITableViewCellWithAvatarReplyButton(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                std::string reuseIdentifier = {})
      : UITableViewCellWithAvatar(style, std::move(reuseIdentifier)) {}

  // Made on first access, 52 x 28 at the right from the row's middle down.
  std::shared_ptr<UIButton> replyButton();
  void setReplyButton(const std::shared_ptr<UIButton>& button) { replyButton_ = button; }

 private:
  std::shared_ptr<UIButton> replyButton_;
};
