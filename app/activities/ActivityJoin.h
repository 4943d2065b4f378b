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
// - a failed request may have been carried out before its answer was lost:
//   every join button of the activity keeps waiting while the activity's
//   state is read again, then shows the relation the server holds, with
//   "申请参加成功！" when it holds the join, else "网络连接失败!" (also when
//   the read fails too), and may be tapped again; when that read fails too,
//   nobody knows yet whether the server holds the join: it is kept for the
//   account (WritesInFlight::keepUnknown) until a read of the activity on
//   any screen tells, or a later join's answer does;
// - whatever the answer, the activity's state is asked for again
//   (SjActivity/actInfo) and taken into the record, and `changed` runs once
//   more: the tile or page shows the activity as the server holds it (a
//   sign-up that closed meanwhile reads "报名结束").

#include <functional>
#include <memory>

class HuoDongObject;
class UIButton;
class UIControl;

namespace ActivityJoin {

inline constexpr const char* kJoinSucceeded = "申请参加成功！";

// Binds a join button drawn for the activity to its join: it waits while a
// join of the activity is out, from whichever tile or page, and takes taps
// again when that call ends (WaitingControl::follow).
void follow(UIControl& button, const HuoDongObject& activity);

void send(UIButton& button, const std::shared_ptr<HuoDongObject>& activity, std::function<void()> changed);

}  // namespace ActivityJoin
