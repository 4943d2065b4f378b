/*
 * Spreads an activity's new state between screens through the default notification center. post
 * sends a copy, without participants or works, as the notification's sender. readAndPost first
 * reads the activity from the server and posts only an answer that is not null. applyTo gets the
 * carried activity through activityOf and merges it into every record with the same id through
 * takeStateOf.
 */
#include "app/activities/ActivityChange.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"

namespace ActivityChange {

void post(const HuoDongObject& activity) {
  // Receivers get this copy, never the poster's own record.
  auto copy = std::make_shared<HuoDongObject>(activity);
  // The participants and works are the poster's: only the state travels.
  copy->joinedArray.clear();
  copy->groupListArray.clear();
  NSNotificationCenter::defaultCenter().postNotificationName(kActivityChangedNotification, nullptr, nullptr,
                                                             std::move(copy));
}

void readAndPost(const std::string& activityId) {
  if (activityId.empty()) return;
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"actId", activityId}};
  PublicMethod::getActivityWithParameters_competionBlock_responseBlock(
      parameters,
      [](std::shared_ptr<HuoDongObject> fresh) {
        if (fresh) post(*fresh);
      },
      nullptr);
}

std::shared_ptr<const HuoDongObject> activityOf(const NSNotification& note) {
  if (note.name != kActivityChangedNotification) return nullptr;
  // The name check above is what makes this cast hold, since post sets a HuoDongObject as the
  // sender.
  return std::static_pointer_cast<const HuoDongObject>(note.sender);
}

bool applyTo(const NSNotification& note, const std::vector<std::shared_ptr<HuoDongObject>>& records) {
  const auto changed = activityOf(note);
  // An activity with no id is rejected, because two missing ids compare equal and would match
  // every record that has no id.
  if (!changed || !changed->activity_id) return false;
  bool applied = false;
  for (const auto& record : records) {
    if (!record || record->activity_id != changed->activity_id) continue;
    record->takeStateOf(*changed);
    applied = true;
  }
  return applied;
}

}  // namespace ActivityChange
