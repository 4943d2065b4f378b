#include "app/frame/views/FollowToggle.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/base/model/UserObject.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace FollowToggle {

namespace {

bool mentions(const std::string& text, std::string_view words) { return text.find(words) != std::string::npos; }

}  // namespace

FollowingChange FollowingChange::fromNotification(const NSNotification& note) {
  FollowingChange change;
  const std::string list = SafeStringForKey::safeStringForKey(note.object, "user_id_list");
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) change.userIds.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  const Value* follow = findKey(note.object, "follow");
  change.follow = follow && follow->is_boolean() && follow->get<bool>();
  return change;
}

bool FollowingChange::concerns(const std::string& userId) const {
  return std::find(userIds.begin(), userIds.end(), userId) != userIds.end();
}

bool FollowingChange::applyTo(UserObject& user) const {
  if (!concerns(user.user_id.value_or("")) || user.isFollowed == follow) return false;
  user.isFollowed = follow;
  return true;
}

bool FollowingChange::applyTo(const std::vector<std::shared_ptr<UserObject>>& users) const {
  bool changed = false;
  for (const auto& user : users) {
    if (user && applyTo(*user)) changed = true;
  }
  return changed;
}

bool saysAlreadySo(const std::string& refusal, bool follow) {
  // "已取消关注" holds "关注" but means not followed: the unfollow words come first.
  constexpr std::array<std::string_view, 2> notFollowed = {"未关注", "已取消关注"};
  constexpr std::array<std::string_view, 2> followed = {"已关注", "已经关注"};
  const auto any = [&refusal](const auto& words) {
    return std::any_of(words.begin(), words.end(), [&refusal](std::string_view w) { return mentions(refusal, w); });
  };
  if (any(notFollowed)) return !follow;
  return follow && any(followed);
}

void show(UIControl& control, bool following) {
  if (auto* toggle = dynamic_cast<DigButton*>(&control)) {
    toggle->setDigStatus(following ? 1 : 0);
  } else {
    control.setSelected(following);
  }
}

void send(UIControl& control, const std::string& userId, bool follow, Held held) {
  // Nothing has changed until the server says so.
  show(control, !follow);
  // One call at a time for a user, whichever row or screen asks.
  auto ticket = WritesInFlight::begin(WritesInFlight::follow(userId));
  if (!ticket) return;
  WaitingControl::follow(control, WritesInFlight::follow(userId));
  const Value form = {{"token", SignedInAccount::token()}, {"user_id_list", userId}};
  // A row's control may show another user by the time the answer comes: it
  // is held weakly, and takes the new state only while it has the same tag.
  const std::weak_ptr<UIView> weakControl = control.shared_from_this();
  const NSInteger tag = control.tag();
  // How the answer ends: the control and the screen show the state the
  // server holds; `broadcast` when this learnt of a change the server took
  // that nobody has told the other screens of.
  auto settle = [ticket, weakControl, tag, userId, follow, held = std::move(held)](bool holds, bool taken,
                                                                                   bool broadcast) {
    // The user's controls take taps again.
    ticket->end();
    if (const auto shown = std::dynamic_pointer_cast<UIControl>(weakControl.lock())) {
      if (holds && shown->tag() == tag) show(*shown, follow);
    }
    if (!holds) return;
    if (held) held(FollowingChange{{userId}, follow}, taken);
    if (broadcast) PublicMethod::postFollowingChange(userId, follow);
  };
  PublicMethod::followSomeBodyWithParameters_act_responseBlock(
      form, follow ? "add_interest" : "un_interest",
      [userId, follow, settle = std::move(settle)](bool taken, const std::string& text) {
        if (ItemState::failedRequest(taken, text)) {
          // The server may have taken the change before its answer was
          // lost: it says how the user stands, the control waiting
          // meanwhile, and only a change it does not hold failed.
          ItemState::askFollowing(userId, [follow, settle](std::optional<bool> followed) {
            const bool holds = followed && *followed == follow;
            if (!holds) ItemState::sayFailed();
            settle(holds, holds, holds);
          });
          return;
        }
        // A refusal always has a text.
        if (!taken) Alert::showAlert(text);
        settle(taken || saysAlreadySo(text, follow), taken, false);
      });
}

void observe(const std::shared_ptr<void>& observer, std::function<void(const FollowingChange&)> changed) {
  NSNotificationCenter::defaultCenter().addObserver(
      observer, PublicMethod::kFollowingChangedNotification,
      [changed = std::move(changed)](const NSNotification& note) { changed(FollowingChange::fromNotification(note)); });
}

}  // namespace FollowToggle
