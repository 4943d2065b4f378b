#pragma once
// What the follow toggle of a user row does once tapped (the toggle has
// already flipped itself): the user takes the toggle's new state at once, so a
// row drawn meanwhile shows it, and the toggle stays disabled while
// SjUser/add_interest (now selected) or un_interest is out. An accepted answer
// keeps the new state; any other puts the user and the toggle back as they were
// and says why: the server's text on a refusal (a failed request has shown the
// server-call layer's toast). The screens of the user lists share it:
//
//   FollowToggle::send(*button, user, [weak](bool accepted) { ... });

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DigButton;
class UserObject;
struct NSNotification;

namespace FollowToggle {

// `done` (may be empty) runs after the toggle and the user are settled.
void send(DigButton& toggle, const std::shared_ptr<UserObject>& user, std::function<void(bool accepted)> done = {});

// Following only (the users page, find friends): the toggle goes once the
// follow is taken; one not taken leaves it to be tried again.
void followAndHide(DigButton& toggle, const std::shared_ptr<UserObject>& user);

// What PublicMethod::kFollowingChangedNotification tells: whom the signed-in
// user now follows (or no longer follows).
struct FollowingChange {
  std::vector<std::string> userIds;
  bool follow = false;

  static FollowingChange fromNotification(const NSNotification& note);
  bool concerns(const std::string& userId) const;
  // Gives `user` the new state when the change concerns them; answers
  // whether their state changed.
  bool applyTo(UserObject& user) const;
};

}  // namespace FollowToggle
