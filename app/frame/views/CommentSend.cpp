#include "app/frame/views/CommentSend.h"

#include <algorithm>

#include "app/base/model/CommentObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/SquareObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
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

bool lists(const std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held) {
  return !held.entryId.empty() && std::any_of(comments.begin(), comments.end(), [&held](const auto& comment) {
    return comment && Reading::plain(comment->commentInfo, "comment_id") == held.entryId;
  });
}

std::shared_ptr<CommentObject> ownComment(const std::string& words, const std::string& id) {
  auto comment = CommentObject::init();
  comment->user = UserObject::init();
  comment->user->user_id = SignedInAccount::userId();
  comment->user->userName = SignedInAccount::userName();
  comment->user->avatarURL = SignedInAccount::userAvatar();
  comment->uid = SignedInAccount::userId();
  comment->content = words;
  comment->commentInfo = {{"comment_id", id}, {"content", words}};
  return comment;
}

bool showFirst(std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held) {
  if (lists(comments, held)) return false;
  comments.insert(comments.begin(), ownComment(held.words, held.entryId));
  return true;
}

}  // namespace CommentSend
