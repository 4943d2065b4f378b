#include "app/frame/views/CommentSend.h"

#include "app/base/model/SquareObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/ui/UIControl.h"

namespace CommentSend {

void sendHolding(SentWords::Send sending, const std::shared_ptr<UIControl>& control,
                 std::function<void(const SentWords::Ending&)> settled) {
  if (control) WaitingControl::hold(*control);
  const std::weak_ptr<UIView> waiting = control;
  SentWords::send(std::move(sending), [waiting, settled = std::move(settled)](const SentWords::Ending& end) {
    WaitingControl::release(waiting);
    if (settled) settled(end);
  });
}

void send(const Value& form, const std::shared_ptr<UIControl>& control,
          std::function<void(const SentWords::Ending&)> settled) {
  SentWords::Send sending;
  sending.into = SentWords::commentsOf(SafeStringForKey::safeStringForKey(form, "source_id"),
                                         SafeStringForKey::safeStringForKey(form, "source_table") == WorkTables::kActivity);
  sending.words = SafeStringForKey::safeStringForKey(form, "content");
  sending.write = [form](ResponseBlock answered) {
    PublicMethod::sendCommentWithParameters_responseBlock(form, std::move(answered));
  };
  sending.failure = FailureToast::kCommentFailure;
  sendHolding(std::move(sending), control, std::move(settled));
}

void showServerCount(SquareObject& work, const SentWords::Ending& end) {
  if (!end.server || !end.server->totalCount) return;
  work.feed_data_count["comment_count"] = *end.server->totalCount;
}

}  // namespace CommentSend
