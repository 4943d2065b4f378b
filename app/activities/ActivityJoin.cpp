#include "app/activities/ActivityJoin.h"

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

void send(UIButton& button, const std::shared_ptr<HuoDongObject>& activity, std::function<void()> joined) {
  if (!activity) return;
  const std::string id = activity->activity_id.value_or("");
  auto ticket = WritesInFlight::begin(WritesInFlight::join(id));
  if (!ticket) return;
  WaitingControl::hold(button);
  const std::weak_ptr<UIView> weakButton = button.shared_from_this();
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"actID", id}};
  PublicMethod::joinActivityWithParameters_responseBlock(
      parameters, [ticket, weakButton, activity, joined = std::move(joined)](bool taken, const std::string& text) {
        ticket->end();
        WaitingControl::release(weakButton);
        if (!taken) {
          // A refusal always has a text; a failed request has shown the
          // server-call layer's toast.
          Alert::showAlert(text);
          return;
        }
        Alert::showAlert(kJoinSucceeded);
        activity->self_activityRelationship = activity->relationAfterJoining();
        if (joined) joined();
      });
}

}  // namespace ActivityJoin
