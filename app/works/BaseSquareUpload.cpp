#include "app/works/BaseSquareViewController.h"

#include "app/publishing/PendingWork.h"
#include "app/publishing/ZavoProgressView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

void BaseSquareViewController::handlerUploadStart(const NSNotification& note) {
  if (!isMainThread()) {
    const auto weak = weakSelf();
    DispatchQueue::main()->async([weak, note] {
      if (const auto s = weak.lock()) s->handlerUploadStart(note);
    });
    return;
  }
  doneUpload_ = false;
  isnew_ = true;
  // A new work gets its placeholder; a retry's work redraws its own.
  checkOut();
}

void BaseSquareViewController::handlerUploadProgress(const NSNotification& note) {
  if (!isMainThread()) {
    const auto weak = weakSelf();
    DispatchQueue::main()->async([weak, note] {
      if (const auto s = weak.lock()) s->handlerUploadProgress(note);
    });
    return;
  }
  doneUpload_ = false;
}

void BaseSquareViewController::handlerUploadFinish(const NSNotification& note) {
  if (!isMainThread()) {
    const auto weak = weakSelf();
    DispatchQueue::main()->async([weak, note] {
      if (const auto s = weak.lock()) s->handlerUploadFinish(note);
    });
    return;
  }
  // The coordinator has removed the pending work; the feed only redraws,
  // without the placeholder when it lists the work itself (a read found it).
  NSNotificationCenter::defaultCenter().postNotificationName(kUploadFinishNotification);
  dropSettledPlaceholders();
  doneUpload_ = true;
  if (tableView_) tableView_->reloadData();
  dismissProgressViews();
  groupListCount_ = static_cast<long long>(groupListArray_.size());
}

void BaseSquareViewController::handlerUploadFail(const NSNotification& note) {
  if (!isMainThread()) {
    const auto weak = weakSelf();
    DispatchQueue::main()->async([weak, note] {
      if (const auto s = weak.lock()) s->handlerUploadFail(note);
    });
    return;
  }
  if (!note.object.is_null()) reuploadParameter_ = note.object;
  doneUpload_ = true;
  reloadPlaceholders();
  dismissProgressViews();
}

void BaseSquareViewController::handlerPendingWorkChange(const NSNotification&) {
  // A read of what the server holds may have begun or ended without an
  // upload broadcast: nothing shows uploading once none runs.
  doneUpload_ = uploadStatus() != UploadStatusUploading;
  refreshPendingCovers();
  // A work found made and deleted since leaves.
  if (dropSettledPlaceholders()) {
    if (tableView_) tableView_->reloadData();
    return;
  }
  reloadPlaceholders();
}

void BaseSquareViewController::dismissProgressViews() {
  const auto window = UIApplication::sharedApplication().keyWindow();
  if (!window) return;
  const auto subviews = window->subviews();
  for (const auto& subview : subviews) {
    if (const auto progress = std::dynamic_pointer_cast<ZavoProgressView>(subview)) {
      progress->dismissProgressView();
      UIApplication::sharedApplication().setStatusBarHidden(false);
    }
  }
}

UploadStatus BaseSquareViewController::uploadStatus() const { return PendingWork::shared()->status(); }

void BaseSquareViewController::reupload(std::uint64_t workId) {
  const auto pending = PendingWork::shared();
  const bool waits = pending->stateOf(workId) == PendingWork::WorkState::Failed;
  if (waits && pending->endingCannotBeTold()) {
    // The server may hold it already and nothing can tell: the user decides.
    askToResend(workId);
    return;
  }
  // A work whose last submit ended unknown: what the server holds is read
  // first (the row shows it sending), and "重发" goes on as it tells.
  const auto weak = weakSelf();
  const bool reading = waits && pending->readBackFirst([weak, workId](PendingWork::ReadBack told) {
    const auto self = weak.lock();
    if (!self) return;
    if (told == PendingWork::ReadBack::NotKnown) {
      self->reloadPlaceholders();
      self->askToResend(workId);
    } else if (told == PendingWork::ReadBack::Known) {
      // Not made: sent now (published: nothing waits, nothing is sent).
      self->reupload(workId);
    }
  });
  // Only the row's own work, and only while it waits: the coordinator ignores
  // a second tap, or a tap on another feed, while an attempt runs. Its state
  // changes at once, so the row shows the upload before anything is sent
  // (a failure found at once then turns it back); its start broadcast
  // reaches every feed.
  if (reading || pending->retry(workId)) doneUpload_ = false;
  reloadPlaceholders();
}

void BaseSquareViewController::askToResend(std::uint64_t workId) {
  resendWorkId_ = workId;
  const auto question = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      kResendQuestionTitle, kResendQuestionMessage,
      std::static_pointer_cast<BaseSquareViewController>(shared_from_this()), std::string(kKeepWaiting),
      {kResendAnyway});
  resendQuestion_ = question;
  question->show();
}

void BaseSquareViewController::resendAnswered(NSInteger buttonIndex, NSInteger resendIndex) {
  resendQuestion_.reset();
  if (buttonIndex != resendIndex) return;
  if (PendingWork::shared()->resendNotKnowing(resendWorkId_)) doneUpload_ = false;
  reloadPlaceholders();
}
