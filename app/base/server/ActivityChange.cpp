/*
 * Spreads activity and participant changes between screens through the default notification
 * center. post sends a copy of an activity, stripped of its lists, as the notification's sender.
 * readAndPost fetches the activity from the server before posting it. applyTo copies the carried
 * state into each matching record a screen holds. Participant changes travel as a small dictionary
 * object, which observeParticipants reads back into a ParticipantChange for the callback.
 */
#include "app/base/server/ActivityChange.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"

namespace ActivityChange {

void post(const HuoDongObject& activity) {
  // Taking a copy leaves the poster's own record untouched when the lists are cleared below.
  auto copy = std::make_shared<HuoDongObject>(activity);
  // The participants and works are the poster's: only the state travels.
  copy->joinedArray.clear();
  copy->groupListArray.clear();
  NSNotificationCenter::defaultCenter().postNotificationName(kActivityChangedNotification, nullptr, nullptr,
                                                             std::move(copy));
}

void readAndPost(const std::string& activityId) {
  // An empty id sends no request and posts nothing.
  if (activityId.empty()) return;
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"actId", activityId}};
  PublicMethod::getActivityWithParameters_competionBlock_responseBlock(
      parameters,
      [](std::shared_ptr<HuoDongObject> fresh) {
        // A read that answers without an activity posts nothing.
        if (fresh) post(*fresh);
      },
      nullptr);
}

std::shared_ptr<const HuoDongObject> activityOf(const NSNotification& note) {
  // The name is checked first, so another notification's sender is never cast to an activity.
  if (note.name != kActivityChangedNotification) return nullptr;
  return std::static_pointer_cast<const HuoDongObject>(note.sender);
}

bool applyTo(const NSNotification& note, const std::vector<std::shared_ptr<HuoDongObject>>& records) {
  const auto changed = activityOf(note);
  // An activity without an id matches no record, so nothing is applied.
  if (!changed || !changed->activity_id) return false;
  bool applied = false;
  for (const auto& record : records) {
    // Records are matched by id, and every record with that id takes the state: the same activity
    // listed twice changes both.
    if (!record || record->activity_id != changed->activity_id) continue;
    record->takeStateOf(*changed);
    applied = true;
  }
  return applied;
}

bool ParticipantChange::applyTo(const std::string& shownActivityId,
                                const std::vector<std::shared_ptr<HuodongMFObject>>& participants) const {
  // An empty shown id matches nothing, even a change whose activity id is also empty.
  if (shownActivityId.empty() || shownActivityId != activityId) return false;
  bool changed = false;
  for (const auto& participant : participants) {
    if (!participant || !participant->user || participant->user->user_id != userId) continue;
    // A participant already at the status does not count, so the answer is true only when some row
    // actually changed.
    if (participant->userStatus == status) continue;
    participant->userStatus = status;
    changed = true;
  }
  return changed;
}

void postParticipant(const ParticipantChange& change) {
  NSNotificationCenter::defaultCenter().postNotificationName(
      kParticipantChangedNotification,
      Value{{"activity_id", change.activityId}, {"user_id", change.userId}, {"status", change.status}});
}

void observeParticipants(const std::shared_ptr<void>& observer,
                         std::function<void(const ParticipantChange&)> changed) {
  NSNotificationCenter::defaultCenter().addObserver(
      observer, kParticipantChangedNotification, [changed = std::move(changed)](const NSNotification& note) {
        // Missing ids read as empty texts, and a missing status reads as 0.
        changed({Reading::plain(note.object, "activity_id").value_or(""),
                 Reading::plain(note.object, "user_id").value_or(""), Reading::integer(note.object, "status")});
      });
}

}  // namespace ActivityChange
