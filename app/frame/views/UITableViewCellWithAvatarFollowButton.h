#pragma once
// The avatar row with a follow button at its right ("+关注" in green,
// "取消关注" in grey when selected). A tap toggles the button before the
// owner's own action runs; the owner does the follow and sets digStatus for
// each row.
//
//   cell->followButton()->setDigStatus(user.isFollow ? 1 : 0);
//   cell->followButton()->addTarget_action_forControlEvents(self, "follow:", UIControlEventTouchUpInside, ...);

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithAvatar.h"

class UITableViewCellWithAvatarFollowButton : public UITableViewCellWithAvatar {
 public:
  static std::shared_ptr<UITableViewCellWithAvatarFollowButton> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  // Use the factory: it builds the row.
  explicit UITableViewCellWithAvatarFollowButton(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                 std::string reuseIdentifier = {})
      : UITableViewCellWithAvatar(style, std::move(reuseIdentifier)) {}

  // Made on first access, 60 x 25 at the right, centred on a 44-point row.
  std::shared_ptr<DigButton> followButton() override;
};
