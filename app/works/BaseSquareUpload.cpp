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
  uploadStatus_ = UploadStatusUploading;
  isnew_ = true;
  // A retry's start (it carries the work's parameters) is for the work whose
  // placeholder is already on top.
  const auto head = groupListArray_.empty() ? nullptr : SquareListItems::work(groupListArray_.front());
  if (!note.object.is_null() && head && head->isFake) {
    reloadPlaceholderRow();
    return;
  }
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
  uploadStatus_ = UploadStatusUploading;
}

void BaseSquareViewController::handlerUploadFinish(const NSNotification& note) {
  if (!isMainThread()) {
    const auto weak = weakSelf();
    DispatchQueue::main()->async([weak, note] {
      if (const auto s = weak.lock()) s->handlerUploadFinish(note);
    });
    return;
  }
  // The coordinator has removed the pending work; the feed only redraws.
  uploadStatus_ = UploadStatusFinished;
  NSNotificationCenter::defaultCenter().postNotificationName(kUploadFinishNotification);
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
  uploadStatus_ = UploadStatusFailed;
  doneUpload_ = true;
  reloadPlaceholderRow();
  dismissProgressViews();
}

void BaseSquareViewController::reloadPlaceholderRow() {
  // Nothing to redraw before the feed shows a section.
  if (!tableView_ || groupListArray_.empty()) return;
  tableView_->reloadRowsAtIndexPaths_withRowAnimation({NSIndexPath::indexPathForRow_inSection(0, 0)},
                                                      UITableViewRowAnimation::None);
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

void BaseSquareViewController::reupload() {
  // The coordinator ignores a second tap, or a tap on another feed, while an
  // attempt runs; its start broadcast reaches every feed. The row shows the
  // upload at once, before anything is sent (a failure found at once then
  // turns it back).
  const UploadStatus before = uploadStatus_;
  uploadStatus_ = UploadStatusUploading;
  doneUpload_ = false;
  reloadPlaceholderRow();
  if (PendingWork::shared()->retry()) return;
  uploadStatus_ = before;
  doneUpload_ = before != UploadStatusUploading;
  reloadPlaceholderRow();
}
