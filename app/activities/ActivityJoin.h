#pragma once
// Joining an activity (SjActivity/userAddAct), from the activities tab's
// tile or from the activity's page:
//
// - one call at a time for an activity: the join button keeps showing
//   "参加活动" and takes no taps while the call is out, and a join button
//   of the same activity elsewhere asks nothing meanwhile;
// - the activity's relation changes only once the server has taken the
//   join ("申请参加成功！"): waiting when the activity checks participants,
//   else joined; then `changed` runs;
// - a refusal leaves the relation as it was, with the server's text, else
//   "申请参加失败", and the button may be tapped again;
// - a failed request changes nothing by itself (the server-call layer's
//   toast says so), and the button may be tapped again;
// - whatever the answer, the activity's state is asked for again
//   (SjActivity/actInfo) and taken into the record, and `changed` runs once
//   more: the tile or page shows the activity as the server holds it (a
//   sign-up that closed meanwhile reads "报名结束", a join whose reply was
//   lost shows as taken).

#include <functional>
#include <memory>

class HuoDongObject;
class UIButton;

namespace ActivityJoin {

inline constexpr const char* kJoinSucceeded = "申请参加成功！";

// Whether a join of the activity is out.
bool isOut(const HuoDongObject& activity);

void send(UIButton& button, const std::shared_ptr<HuoDongObject>& activity, std::function<void()> changed);

}  // namespace ActivityJoin
