#include "app/activities/ActivityJoin.h"

#include "app/activities/ActivityChange.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/ui/UIButton.h"

namespace ActivityJoin {

bool isOut(const HuoDongObject& activity) {
  return WritesInFlight::isOut(WritesInFlight::join(activity.activity_id.value_or("")));
}

namespace {

// The activity as the server holds it now, into the record.
void askState(const std::shared_ptr<HuoDongObject>& activity, const std::function<void()>& changed) {
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                            {"actId", activity->activity_id.value_or("")}};
  PublicMethod::getActivityWithParameters_competionBlock_responseBlock(
      parameters,
      [activity, changed](std::shared_ptr<HuoDongObject> fresh) {
        if (!fresh) return;
        activity->takeStateOf(*fresh);
        ActivityChange::post(*activity);
        if (changed) changed();
      },
      nullptr);
}

}  // namespace

void send(UIButton& button, const std::shared_ptr<HuoDongObject>& activity, std::function<void()> changed) {
  if (!activity) return;
  const std::string id = activity->activity_id.value_or("");
  auto ticket = WritesInFlight::begin(WritesInFlight::join(id));
  if (!ticket) return;
  WaitingControl::hold(button);
  const std::weak_ptr<UIView> weakButton = button.shared_from_this();
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"actID", id}};
  PublicMethod::joinActivityWithParameters_responseBlock(
      parameters, [ticket, weakButton, activity, changed = std::move(changed)](bool taken, const std::string& text) {
        ticket->end();
        WaitingControl::release(weakButton);
        // A refusal always has a text; a failed request has shown the
        // server-call layer's toast. Either way the server says how the
        // activity stands (a join whose reply was lost shows as taken).
        if (!taken) {
          Alert::showAlert(text);
          askState(activity, changed);
          return;
        }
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
