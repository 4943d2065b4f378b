#pragma once
// The one way every follow control of the app (the user lists' toggles, the
// "+关注" buttons of feeds and user rows, a profile's follow button) asks the
// server to follow or unfollow a user, through SjUser/add_interest or
// un_interest:
//
// - while the request is out the control shows the state it had before the
//   tap and takes no taps (a toggle that flipped itself on the tap is put
//   back at once; WaitingControl); one call at a time for a user: every
//   other follow control of the user (a list's row, another screen, one
//   drawn before the call began or while it is out: each screen draws them
//   with showOn) waits too, showing what it shows, and a tap that reaches
//   one asks nothing (WritesInFlight);
// - the control shows the new state only once the server holds it: it took
//   the change, or its refusal says the user already is in that state;
// - any other refusal leaves the earlier state, with the server's text,
//   else "关注失败" / "取消关注失败";
// - a request that failed may have been carried out before its answer was
//   lost: the control keeps waiting while the user's state is read again
//   (ItemState::askFollowing), then shows the state the server holds, as if
//   it had answered; otherwise (not done, or the read failed too) the
//   earlier state stays, with "网络连接失败!";
// - the answer ends through ItemState::settleWrite, as a like's does: the
//   user's controls take taps again, the screen's records follow through
//   `held`, and whatever the ending every screen hears what the server
//   holds through PublicMethod::kFollowingChangedNotification (read with
//   FollowingChange, observed with observe()).
//
//   FollowToggle::showOn(*button, userId, user.isFollowed);     // drawing the row
//   FollowToggle::send(*button, userId, button->digStatus() == 1,
//                      FollowToggle::applyingTo(weak, &Screen::applyFollowing));

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIControl;
class UserObject;
struct NSNotification;

namespace FollowToggle {

// Whom the signed-in user now follows (or no longer follows): what the
// broadcast tells, and what a screen puts into its records.
struct FollowingChange {
  std::vector<std::string> userIds;
  bool follow = false;
  // The server made the change through the call that ended; false when it
  // held the state already (refused as already so) or did nothing (refused,
  // not done after a lost answer): counts shown elsewhere stay as they are.
  bool taken = true;

  static FollowingChange fromNotification(const NSNotification& note);
  bool concerns(const std::string& userId) const;
  // Gives `user` the new state when the change concerns them; answers
  // whether their state changed.
  bool applyTo(UserObject& user) const;
  // The same for every user listed (null entries are skipped); answers
  // whether any changed.
  bool applyTo(const std::vector<std::shared_ptr<UserObject>>& users) const;
  // The same for the user of every entry listed (a work, a liker, a friend:
  // anything with a `user`; null entries and users are skipped).
  template <typename Entries>
  bool applyToUsersOf(const Entries& entries) const {
    bool changed = false;
    for (const auto& entry : entries) {
      if (entry && entry->user && applyTo(*entry->user)) changed = true;
    }
    return changed;
  }
};

// Whether a refusal's text says the user already is in the asked state:
// already followed ("已关注", "已经关注") for a follow, not followed ("未关注",
// "已取消关注") for an unfollow. The sample server takes a follow of someone
// followed (and an unfollow of someone not followed) as done; a server that
// refuses it instead says so in these words.
bool saysAlreadySo(const std::string& refusal, bool follow);

// Shows `following` on a follow control: a DigButton's digStatus (and with
// it its selected state), any other control's selected state.
void show(UIControl& control, bool following);

// Draws `following` on a user's follow control (show) and binds it to the
// user: it waits while a follow or unfollow of the user is out, whichever
// screen sent it, and takes taps again when that call ends. Every drawing of
// a follow control goes through here.
void showOn(UIControl& control, const std::string& userId, bool following);

// Runs once the server holds `change` (the user followed or unfollowed as
// asked); its `taken` is false when the refusal said the user already was so
// (true when the server took it, though its answer was lost).
using Held = std::function<void(const FollowingChange& change)>;

// Asks for `follow` (true: follow, false: unfollow) of `userId` from
// `control`, as described above. `held` may be empty.
void send(UIControl& control, const std::string& userId, bool follow, Held held);

// The usual `held`: the screen, while it lives, puts the change into its
// records with `apply` (its applyFollowing).
template <typename Screen>
Held applyingTo(std::weak_ptr<Screen> screen, void (Screen::*apply)(const FollowingChange&)) {
  return [screen = std::move(screen), apply](const FollowingChange& change) {
    if (const auto live = screen.lock()) (*live.*apply)(change);
  };
}

// Calls `changed` with how the server holds a user after every follow or
// unfollow call's ending (taken, refused, failed, read back), for as long as
// `observer` lives. A screen whose records already show it changes nothing.
void observe(const std::shared_ptr<void>& observer, std::function<void(const FollowingChange&)> changed);

}  // namespace FollowToggle
