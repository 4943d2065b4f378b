// The actions of a work's card in the personal centre: like with its local
// update, the comment bar, and the share menu with report and delete.

// CommentInputBar.h uses NSTimeInterval without its header.
#include <algorithm>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "app/activities/CommentInputBar.h"
#include "app/activities/WorkSharing.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/DigButton.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/WorkCards.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NSIndexPath.h"

// Made on first use and hosted in this controller's view. The send callback holds only a weak
// pointer, so a send that arrives after the controller is gone does nothing.
const std::shared_ptr<CommentInputBar>& PersonalCenterViewController::commentBar() {
  if (commentBar_) return commentBar_;
  commentBar_ = CommentInputBar::initWithHostView(view());
  const auto weak = weakSelf();
  commentBar_->setOnSend([weak](const std::shared_ptr<SquareObject>& work, const std::string& text) {
    if (const auto self = weak.lock()) self->sendComment(work, text);
  });
  return commentBar_;
}

// Answers 0 while the bar has not been made, so reading it never creates the bar the way
// commentBar() does.
NSInteger PersonalCenterViewController::commentIndexButton() const {
  return commentBar_ ? commentBar_->commentIndexButton() : 0;
}

// The share menu asks for the works through a callback on each use, so it always sees the current
// list. Once the controller is gone it gets an empty list.
const std::shared_ptr<WorkSharing>& PersonalCenterViewController::sharing() {
  if (sharing_) return sharing_;
  const auto weak = weakSelf();
  sharing_ = WorkSharing::initWithWorks([weak] {
    const auto self = weak.lock();
    return self ? self->groupListArray_ : std::vector<std::shared_ptr<SquareObject>>{};
  });
  return sharing_;
}

// publishType_ must be set before the local-update callback runs tempPullDown, which picks its
// branch by it. The other callback finds the work again by pointer rather than trusting the tapped
// index, because the list can change meanwhile. A work no longer listed redraws the whole table.
void PersonalCenterViewController::iLike(DigButton& sender) {
  publishType_ = kPublishTypeLike;
  const NSInteger index = sender.tag();
  const auto work = workAt(index);
  // A tag outside the list gives no work, so nothing is sent.
  if (!work) return;
  // The button has already flipped: 1 means the user likes the work now.
  const auto weak = weakSelf();
  WorkLikes::send(sender, work, WorkLikes::Call::Square, [this, index] { tempPullDown(index); }, [weak, work] {
    const auto self = weak.lock();
    if (!self) return;
    const auto& works = self->groupListArray_;
    const auto at = std::find(works.begin(), works.end(), work);
    self->reloadWork(at == works.end() ? -1 : static_cast<NSInteger>(at - works.begin()));
  });
}

void PersonalCenterViewController::comment(DigButton& sender) {
  commentBar()->comment(sender.tag(), workAt(sender.tag()));
  publishType_ = kPublishTypeComment;
}

void PersonalCenterViewController::share(DigButton& sender) { sharing()->share(sender.tag(), view()); }

// Shows the last action on the card before the server answers. For a like, the signed-in id is
// used, or an empty one if there is none. The comment branch needs pendingComment_, which only
// sendComment fills for the length of its call, so a comment-type call from elsewhere changes
// nothing.
void PersonalCenterViewController::tempPullDown(NSInteger index) {
  const auto work = workAt(index);
  if (!work) return;
  if (publishType_ == kPublishTypeLike) {
    WorkCards::applyLike(*work, user_, SignedInAccount::userId().value_or(""));
  } else if (publishType_ == kPublishTypeComment) {
    if (pendingComment_.empty()) return;
    addedComment_ = WorkCards::applyComment(*work, user_ ? user_->userName.value_or("") : "", pendingComment_);
  } else {
    return;
  }
  reloadWork(index);
}

void PersonalCenterViewController::applyLike(const WorkLikes::LikeChange& change) {
  const std::string me = SignedInAccount::userId().value_or("");
  // Only a change that touched a listed work redraws, and then the whole table.
  if (change.applyTo(groupListArray_, [this, &me](SquareObject& work) { WorkCards::applyLike(work, user_, me); })) {
    reloadWork(-1);
  }
}

bool PersonalCenterViewController::showHeldWords(const SentWords::Held& held) {
  const bool changed = WorkCards::showHeldComment(groupListArray_, held);
  // The bar lets go of the held words even when no card on this page changed.
  if (commentBar_) commentBar_->letGoOf(held);
  if (changed) reloadWork(-1);
  return changed;
}

void PersonalCenterViewController::reloadWork(NSInteger index) {
  // Works sit one section below their index, so work 3 is section 4. Only large-picture mode with
  // a valid index reloads one section; grid mode, -1 or an index past the sections reloads
  // everything.
  const NSInteger section = index + 1;
  const auto sections = numberOfSectionsInTableView(*tableView()).value_or(1);
  if (isLargePic_ && index >= 0 && section < sections) {
    tableView()->reloadSections_withRowAnimation(NSIndexSet{section},
                                                 UITableViewRowAnimation::Automatic);
  } else {
    tableView()->reloadData();
  }
}

void PersonalCenterViewController::sendComment(const std::shared_ptr<SquareObject>& work, const std::string& text) {
  if (text.empty() || !work) return;
  const auto& list = groupListArray_;
  const auto found = std::find(list.begin(), list.end(), work);
  publishType_ = kPublishTypeComment;
  pendingComment_ = text;
  // The order matters: tempPullDown fills addedComment_ from pendingComment_. Both are then
  // cleared, with exchange taking the added comment out, so a later like or comment cannot reuse
  // them. A work not in the list gets no local card but is still sent.
  addedComment_ = {};
  if (found != list.end()) tempPullDown(static_cast<NSInteger>(found - list.begin()));
  pendingComment_.clear();
  const auto added = std::exchange(addedComment_, {});
  // Every work of this page is commented as a square work.
  const Value parameters = WorkCards::squareCommentParameters(*work, text);
  const auto weak = weakSelf();
  CommentSend::send(parameters, commentBar() ? commentBar()->sendBtn() : nullptr,
                    [weak, work, added, text](const SentWords::Ending& end) {
                      // When settleComment declines the ending, neither the bar nor the table is
                      // touched. Otherwise the work is looked up again by pointer, as in iLike.
                      if (!WorkCards::settleComment(work, added, end)) return;
                      const auto self = weak.lock();
                      if (!self) return;
                      if (self->commentBar_) self->commentBar_->giveBack(end, text);
                      const auto& works = self->groupListArray_;
                      const auto at = std::find(works.begin(), works.end(), work);
                      self->reloadWork(at == works.end() ? -1 : static_cast<NSInteger>(at - works.begin()));
                    });
}
