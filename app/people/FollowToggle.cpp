/*
 * Carries out the follow or unfollow that a tapped toggle asks for, and reads follow broadcasts.
 * send gives the user the new state at once and disables the toggle. On the reply it re-enables
 * the toggle; a refusal restores the user and, if still fitting, the toggle, and only then is done
 * called. followAndHide builds on send to hide the toggle after an accepted follow.
 * FollowingChange parses a broadcast's comma-separated id list and follow flag and applies it to
 * users.
 */
#include "app/people/FollowToggle.h"

#include <algorithm>

#include "app/base/model/UserObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/DigButton.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace FollowToggle {

void send(DigButton& toggle, const std::shared_ptr<UserObject>& user, std::function<void(bool accepted)> done) {
  if (!user) return;
  // The toggle has already flipped itself, so any non-zero status means follow was asked.
  const bool follow = toggle.digStatus() != 0;
  // The earlier state is kept so that a refusal can put it back.
  const bool before = user->isFollowed;
  user->isFollowed = follow;
  toggle.setEnabled(false);
  const Value form = {{"token", SignedInAccount::token()}, {"user_id_list", user->user_id.value_or("")}};
  // The row may be drawn for another user before the answer: the toggle is
  // held weakly and put back only while it still shows this user's state.
  const std::weak_ptr<DigButton> weakToggle = std::static_pointer_cast<DigButton>(toggle.shared_from_this());
  // The tag is captured so the reply can tell whether the toggle has since been redrawn for
  // another row.
  const NSInteger tag = toggle.tag();
  PublicMethod::followSomeBodyWithParameters_act_responseBlock(
      form, follow ? "add_interest" : "un_interest",
      [user, follow, before, weakToggle, tag, done = std::move(done)](bool accepted, const std::string& text) {
        const auto shown = weakToggle.lock();
        if (shown) shown->setEnabled(true);
        if (!accepted) {
          user->isFollowed = before;
          // The toggle is flipped back only while its tag is unchanged and it still shows the
          // asked state. For example, a toggle retagged from 4 to 7 is left alone.
          if (shown && shown->tag() == tag && (shown->digStatus() != 0) == follow) shown->setDigStatus(follow ? 0 : 1);
          if (!text.empty()) Alert::showAlert(text);
        }
        if (done) done(accepted);
      });
}

void followAndHide(DigButton& toggle, const std::shared_ptr<UserObject>& user) {
  const std::weak_ptr<UIView> weakToggle = toggle.shared_from_this();
  // The toggle is hidden only after acceptance, and only while its tag is unchanged, so a toggle
  // reused for another user stays visible.
  const NSInteger tag = toggle.tag();
  send(toggle, user, [weakToggle, tag](bool accepted) {
    const auto shown = weakToggle.lock();
    if (accepted && shown && shown->tag() == tag) shown->setHidden(true);
  });
}

FollowingChange FollowingChange::fromNotification(const NSNotification& note) {
  FollowingChange change;
  const std::string list = SafeStringForKey::safeStringForKey(note.object, "user_id_list");
  std::size_t start = 0;
  while (start < list.size()) {
    // A missing comma yields npos, which min clamps to the size so the last piece ends the loop.
    // For example, "12,,34" gives "12" and "34", because the empty piece fails comma > start.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) change.userIds.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  const Value* follow = findKey(note.object, "follow");
  // follow is true only for a boolean true; a missing key or any other type counts as unfollow.
  change.follow = follow && follow->is_boolean() && follow->get<bool>();
  return change;
}

bool FollowingChange::concerns(const std::string& userId) const {
  return std::find(userIds.begin(), userIds.end(), userId) != userIds.end();
}

bool FollowingChange::applyTo(UserObject& user) const {
  // Returns false when the user is not named or already has the state, so callers reload only on a
  // real change.
  if (!concerns(user.user_id.value_or("")) || user.isFollowed == follow) return false;
  user.isFollowed = follow;
  return true;
}

}  // namespace FollowToggle
