#pragma once
// Joining an activity (SjActivity/userAddAct), from the activities tab's
// tile or from the activity's page:
//
// - one call at a time for an activity: the join button keeps showing
//   "参加活动" and takes no taps while the call is out, and a join button
//   of the same activity elsewhere asks nothing meanwhile;
// - the activity's relation changes only once the server has taken the
//   join ("申请参加成功！"): waiting when the activity checks participants,
//   else joined; then `joined` runs;
// - a refusal or a failed request leaves the activity and the button as they
//   were, with the server's text, else "申请参加失败" (a failed request has
//   shown the server-call layer's toast), and the button may be tapped again.

#include <functional>
#include <memory>

class HuoDongObject;
class UIButton;

namespace ActivityJoin {

inline constexpr const char* kJoinSucceeded = "申请参加成功！";

// Whether a join of the activity is out.
bool isOut(const HuoDongObject& activity);

void send(UIButton& button, const std::shared_ptr<HuoDongObject>& activity, std::function<void()> joined);

}  // namespace ActivityJoin
