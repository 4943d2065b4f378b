#include "app/works/BaseSquareViewController.h"

#include <atomic>
#include <mutex>

#include "app/base/storage/DataBaseTool.h"
#include "app/base/util/Alert.h"
#include "app/publishing/UploadRequests.h"
#include "app/publishing/UploadResults.h"
#include "app/publishing/ZavoProgressView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kNetworkFailure = "网络连接失败!";

void postOnMain(const std::string& name, const Value& object) {
  DispatchQueue::main()->async([name, object] { NSNotificationCenter::defaultCenter().postNotificationName(name, object); });
}

}  // namespace

// One retry of a pending work: its own queue, results list and timer.
struct BaseSquareViewController::Reupload {
  Value parameters;
  std::vector<std::shared_ptr<ImageObject>> photos;
  UploadResults results;
  std::shared_ptr<NSTimer> timer;
  std::mutex timerMutex;
  // Set by the first failure: no timer may start or tick after it.
  std::atomic<bool> stopped{false};

  void stop() {
    stopped = true;
    std::lock_guard<std::mutex> lock(timerMutex);
    if (timer) timer->invalidate();
  }
};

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
  uploadStatus_ = UploadStatusFinished;
  NSNotificationCenter::defaultCenter().postNotificationName(kUploadFinishNotification);
  doneUpload_ = true;
  UploadRequests::removePendingList();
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
  if (!reuploadParameter_) return;
  uploadStatus_ = UploadStatusUploading;
  reloadPlaceholderRow();

  if (currentReupload_) currentReupload_->stop();
  const auto job = std::make_shared<Reupload>();
  job->parameters = *reuploadParameter_;
  currentReupload_ = job;
  upLoadArray_.clear();

  const auto queue = DispatchQueue::serial(UploadRequests::kUploadQueueLabel);
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
  const auto weak = weakSelf();
  queue->async([weak, job] {
    NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidStartNotification, job->parameters);
    const auto rows = DataBaseTool::getAllImage().value_or(std::vector<std::shared_ptr<ImageObject>>{});
    std::vector<std::pair<long long, std::shared_ptr<ImageObject>>> unsent;
    for (std::size_t index = 0; index < rows.size(); ++index) {
      if (rows[index] && rows[index]->attatch_id.value_or("") == "0") {
        unsent.emplace_back(static_cast<long long>(index), rows[index]);
      }
    }
    for (const auto& [index, photo] : unsent) job->photos.push_back(photo);
    DispatchQueue::main()->async([weak, job] {
      const auto self = weak.lock();
      if (self && self->currentReupload_ == job) self->upLoadArray_ = job->photos;
    });
    for (const auto& [index, photo] : unsent) {
      Value form = job->parameters;
      if (!UploadRequests::addPhotoFields(form, *photo, index)) {
        // A photo whose file is gone cannot be sent: the retry fails as a whole.
        LOG_WARN("retry: pending photo {} is unreadable", index);
        DispatchQueue::main()->async([job] {
          if (job->stopped) return;
          job->stop();
          NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFailNotification, job->parameters);
        });
        return;
      }
      UploadRequests::postPhoto(
          form, nullptr,
          [job](const ReplyEnvelope& envelope) {
            if (envelope.succeeded()) {
              const Value& data = envelope.data();
              if (data.is_array() && !data.empty()) UploadRequests::recordAcceptedPhoto(data);
              job->results.append(1);
              return;
            }
            job->stop();
            postOnMain(ZavoUploadDidFailNotification, job->parameters);
            UploadRequests::dropUploadedRows();
            Alert::showAlert(envelope.errorInfo());
          },
          [job](const NSError& error) {
            Alert::showAlert(kNetworkFailure);
            job->stop();
            postOnMain(ZavoUploadDidFailNotification, job->parameters);
            LOG_WARN("retry: photo request failed: {}", error.description());
          });
    }
    {
      std::lock_guard<std::mutex> lock(job->timerMutex);
      if (job->stopped) return;
      job->timer = NSTimer::timerWithTimeInterval_repeats_block(
          UploadRequests::kTickInterval, true, [job](NSTimer& timer) {
            if (job->stopped) {
              timer.invalidate();
              return;
            }
            LOG_INFO("执行中...");
            const long long sum = job->results.sum();
            LOG_INFO("{}", sum);
            if (sum != static_cast<long long>(job->photos.size())) return;
            job->stop();
            Value submit = job->parameters;
            const auto pending = DataBaseTool::getAllImage().value_or(std::vector<std::shared_ptr<ImageObject>>{});
            if (!pending.empty()) submit["attach_ids"] = UploadRequests::joinedAttachIds(pending, true);
            if (submit.value("type", Value("")) != Value(UploadRequests::kSquareType)) LOG_INFO("submit: {}", describe(submit));
            UploadRequests::submit(
                submit,
                [submit](const ReplyEnvelope& envelope) {
                  if (envelope.succeeded()) {
                    postOnMain(ZavoUploadDidFinishNotification, submit);
                    return;
                  }
                  postOnMain(ZavoUploadDidFailNotification, submit);
                  Alert::showAlert(envelope.errorInfo());
                },
                [submit](const NSError&) {
                  Alert::showAlert(kNetworkFailure);
                  postOnMain(ZavoUploadDidFailNotification, submit);
                });
          });
      NSRunLoop::currentRunLoop().addTimer(job->timer);
    }
    NSRunLoop::currentRunLoop().run();
  });
}

void BaseSquareViewController::clockTick(NSTimer& timer) {
  // The retry's own timer block does the work; a stray call only fires it.
  if (currentReupload_ && currentReupload_->timer.get() == &timer) timer.fire();
}
