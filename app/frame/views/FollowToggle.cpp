#include "app/frame/views/FollowToggle.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/base/model/UserObject.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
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
  const auto flag = [&note](const char* key) {
    const Value* value = findKey(note.object, key);
    return value && value->is_boolean() && value->get<bool>();
  };
  change.follow = flag("follow");
  change.taken = flag("taken");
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

void showOn(UIControl& control, const std::string& userId, bool following) {
  show(control, following);
  // Waiting while a follow of the user is out, whichever screen sent it.
  WaitingControl::follow(control, WritesInFlight::follow(userId));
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
  PublicMethod::followSomeBodyWithParameters_act_responseBlock(
      form, follow ? "add_interest" : "un_interest",
      [ticket = std::move(ticket), weakControl, tag, userId, follow, held = std::move(held)](
          bool taken, const std::string& text) mutable {
        ItemState::StateWrite<bool> write;
        write.ticket = std::move(ticket);
        write.saysAlreadySo = !taken && saysAlreadySo(text, follow);
        write.readBack = [userId](std::function<void(std::optional<bool>)> answered) {
          ItemState::askFollowing(userId, std::move(answered));
        };
        write.isAsked = [follow](bool followed) { return followed == follow; };
        write.item = WritesInFlight::follow(userId);
        write.facts = {{"user_id", userId}, {"follow", follow}};
        ItemState::settleWrite<bool>(
            taken, text, std::move(write),
            [weakControl, tag, userId, follow, held](const ItemState::Ending<bool>& ending) {
              if (const auto shown = std::dynamic_pointer_cast<UIControl>(weakControl.lock())) {
                if (ending.held && shown->tag() == tag) show(*shown, follow);
              }
              if (ending.held && held) held(FollowingChange{{userId}, follow, ending.taken});
              // Every screen that shows the user, whatever the ending: the
              // state asked for when the server holds it, else the one before.
              const bool following = ending.read ? *ending.read : (ending.held ? follow : !follow);
              PublicMethod::postFollowingChange(userId, following, ending.taken);
            });
      });
}

void observe(const std::shared_ptr<void>& observer, std::function<void(const FollowingChange&)> changed) {
  NSNotificationCenter::defaultCenter().addObserver(
      observer, PublicMethod::kFollowingChangedNotification,
      [changed = std::move(changed)](const NSNotification& note) { changed(FollowingChange::fromNotification(note)); });
}

}  // namespace FollowToggle
