#pragma once
// How the screens hear that an activity has changed: the state the server
// now gives for it (the activity page asks after every pull-down and join, a
// gallery list after a work is published into one of its activities, a read
// settles a join whose ending was unknown) or a join taken on a gallery
// tile. No screen changes a record another one shows: every screen that
// keeps a record of the activity takes the new state into its own record
// (HuoDongObject::takeStateOf, which keeps the participants and works that
// record has).
//
// And how a participant stands in an activity (the organiser's pass or
// reject, as the server holds it), for every participants list that shows
// them.
//
//   ActivityChange::post(*activity);                                 // the screen that learnt it
//   if (ActivityChange::applyTo(note, dataArray_)) gallery->reloadData();  // every other holder

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/model/HuoDongObject.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace ActivityChange {

inline constexpr const char* kActivityChangedNotification = "ZavoActivityChangedNotification";

// Posts a copy of `activity` as the notification's sender (on the main queue,
// as screens do).
void post(const HuoDongObject& activity);
// Reads the activity `activityId` as the server holds it now
// (SjActivity/actInfo) and posts it; nothing when the read fails or answers
// without that activity.
void readAndPost(const std::string& activityId);
// The activity a notification carries; nullptr when it carries none.
std::shared_ptr<const HuoDongObject> activityOf(const NSNotification& note);
// Takes the notification's activity into every record of `records` with its
// id; whether any record changed.
bool applyTo(const NSNotification& note, const std::vector<std::shared_ptr<HuoDongObject>>& records);

// ---- A participant's review

inline constexpr const char* kParticipantChangedNotification = "ZavoParticipantChangedNotification";

// How the server holds participant `userId` of activity `activityId`.
struct ParticipantChange {
  std::string activityId;
  std::string userId;
  ParticipantStatus status = ParticipantStatusPending;

  // Gives the participants listed (of the change's activity) the status;
  // answers whether any changed.
  bool applyTo(const std::string& shownActivityId,
               const std::vector<std::shared_ptr<HuodongMFObject>>& participants) const;
};

// Posts kParticipantChangedNotification (object: {"activity_id", "user_id",
// "status"}).
void postParticipant(const ParticipantChange& change);
// Calls `changed` with every participant change posted, for as long as
// `observer` lives.
void observeParticipants(const std::shared_ptr<void>& observer,
                         std::function<void(const ParticipantChange&)> changed);

}  // namespace ActivityChange
