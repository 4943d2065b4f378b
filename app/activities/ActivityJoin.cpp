#include "app/activities/ActivityJoin.h"

#include <memory>

#include "app/base/model/HuoDongObject.h"
#include "app/base/server/ActivityChange.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/ui/UIButton.h"

namespace ActivityJoin {

void follow(UIControl& button, const HuoDongObject& activity) {
  WaitingControl::follow(button, WritesInFlight::join(activity.activity_id.value_or("")));
}

namespace {

// The activity as the server holds it now, into the record; then `read`
// learns whether the server said (it may be empty).
void askState(const std::shared_ptr<HuoDongObject>& activity, const std::function<void()>& changed,
              std::function<void(bool answered)> read = nullptr) {
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                            {"actId", activity->activity_id.value_or("")}};
  auto answered = std::make_shared<bool>(false);
  PublicMethod::getActivityWithParameters_competionBlock_responseBlock(
      parameters,
      [activity, changed, answered](std::shared_ptr<HuoDongObject> fresh) {
        if (!fresh) return;
        *answered = true;
        activity->takeStateOf(*fresh);
        ActivityChange::post(*activity);
        if (changed) changed();
      },
      [answered, read = std::move(read)](bool, const std::string&) {
        if (read) read(*answered);
      });
}

}  // namespace

void send(UIButton& button, const std::shared_ptr<HuoDongObject>& activity, std::function<void()> changed) {
  if (!activity) return;
  const std::string id = activity->activity_id.value_or("");
  auto ticket = WritesInFlight::begin(WritesInFlight::join(id));
  if (!ticket) return;
  WaitingControl::follow(button, WritesInFlight::join(id));
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"actID", id}};
  PublicMethod::joinActivityWithParameters_responseBlock(
      parameters, [ticket, activity, id, changed = std::move(changed)](bool taken, const std::string& text) {
        if (ItemState::failedRequest(taken, text)) {
          // The server may have taken the join before its answer was lost:
          // the activity's state says, every join button of it waiting
          // meanwhile, and only a join the server does not hold failed.
          askState(activity, changed, [ticket, activity, id](bool answered) {
            ticket->end();
            // Nobody knows yet: kept for the account until a read of the
            // activity, on any screen, tells (ItemState's join kind).
            WritesInFlight::readBackEnded(WritesInFlight::join(id), answered, {{"activity_id", id}});
            if (answered && activity->self_activityRelationship != ActivityRelationshipNotJoined) {
              Alert::showAlert(kJoinSucceeded);
            } else {
              ItemState::sayFailed();
            }
          });
          return;
        }
        // Every join button of the activity takes taps again.
        ticket->end();
        // A refusal always has a text; the server then says how the activity
        // stands (a sign-up that closed meanwhile).
        if (!taken) {
          Alert::showAlert(text);
          askState(activity, changed);
          return;
        }
        // The server holds the join: one whose ending was unknown is settled.
        WritesInFlight::settleUnknown(WritesInFlight::join(id));
        Alert::showAlert(kJoinSucceeded);
        activity->self_activityRelationship = activity->relationAfterJoining();
        // Every other record of the activity (the other pages' tiles, the
        // page or the tile it was opened from) shows the join too.
        ActivityChange::post(*activity);
        if (changed) changed();
        askState(activity, changed);
      });
}

}  // namespace ActivityJoin
