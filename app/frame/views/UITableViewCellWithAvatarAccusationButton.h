#pragma once
// The avatar row with a report button at its right (" 举报", " 已举报" once
// tapped). The tap toggles the button, then runs the owner's own action.
//
//   cell->AccusationButton()->addTarget_action_forControlEvents(self, "accuse:", UIControlEventTouchUpInside, ...);

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithAvatar.h"

class UITableViewCellWithAvatarAccusationButton : public UITableViewCellWithAvatar {
 public:
  static std::shared_ptr<UITableViewCellWithAvatarAccusationButton> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  // Use the factory: it builds the row.
  explicit UITableViewCellWithAvatarAccusationButton(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                     std::string reuseIdentifier = {})
      : UITableViewCellWithAvatar(style, std::move(reuseIdentifier)) {}

  // Made on first access, 60 x 20 at the right from the row's middle down.
  std::shared_ptr<DigButton> AccusationButton();
  void setAccusationButton(const std::shared_ptr<DigButton>& button) { accusationButton_ = button; }

 private:
  std::shared_ptr<DigButton> accusationButton_;
};
