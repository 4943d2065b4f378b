#pragma once
// The like the server holds for the signed-in user of one work, told to
// every screen that shows the work (kLikeChangedNotification): a like
// control's ending (WorkLikes::settle), or a read that settled a like whose
// ending was unknown (ItemState). WorkLikes gives these their screen-side
// names (WorkLikes::LikeChange, WorkLikes::observe ...).
//
//   Likes::tell({Likes::likedWork(*work), true, "4"});
//   Likes::observe(self, [weak](const Likes::LikeChange& change) { ... });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class SquareObject;
struct NSNotification;

namespace Likes {

// A work as its like call names it: its feed id (the call's feed_id), its
// group id (its detail's) and whether it lives in an activity's table.
struct LikedWork {
  std::string feedId;
  std::string groupId;
  bool activityWork = false;
};
// A listed work's names.
LikedWork likedWork(const SquareObject& work);

// The like the server holds: the work, its state, and the server's like
// count when a read of the work gave one.
struct LikeChange {
  LikedWork work;
  bool liked = false;
  std::optional<std::string> count;

  Value toValue() const;
  static LikeChange fromNotification(const NSNotification& note);
  // Whether the change is of this work: in the same kind of table (the
  // square's, or an activity's), the same feed id, else the same group id.
  bool concerns(const LikedWork& shown) const;
  bool concerns(const SquareObject& work) const;
  // Gives a listed work the change: when it shows the other state it takes
  // this one (is_digged) and `showLike` runs, the screen's own update after
  // a like of its own (the count by one through the count rule, the
  // signed-in user into or out of the likers); a count the server gave is
  // then the work's. A work already so keeps its count and likers, so the
  // screen that sent the like never applies it twice. Answers whether the
  // work changed.
  bool applyTo(SquareObject& work, const std::function<void(SquareObject&)>& showLike) const;
  // The same for every work listed (null entries skipped); answers whether any changed.
  bool applyTo(const std::vector<std::shared_ptr<SquareObject>>& works,
               const std::function<void(SquareObject&)>& showLike) const;
};

inline constexpr const char* kLikeChangedNotification = "ZavoLikeDidChangeNotification";

// Posts the change to every screen (main loop).
void tell(const LikeChange& change);

// Calls `changed` with every like change told, for as long as `observer` lives.
void observe(const std::shared_ptr<void>& observer, std::function<void(const LikeChange&)> changed);

}  // namespace Likes
