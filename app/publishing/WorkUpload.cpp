/*
 * Runs one pending work's upload from start to submit. start hands a shared WorkUpload to a serial
 * queue, where run posts the start notification, starts each photo's request in order and parks a
 * repeating timer on that thread's run loop. Photo replies arrive on the main loop and append 1 or
 * 0 to results_, while clockTick sums them on the upload thread and submits once the sum equals
 * photoCount. Every failure goes through stopTimer, whose stopped_ flag also stops run from
 * installing a timer after an early failure.
 */
#include "app/publishing/WorkUpload.h"

#include "app/base/model/ImageObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIApplication.h"

namespace {

// Defers the post to the main loop, so observers hear Finish and Fail there whichever thread
// calls.
void postOnMain(const std::string& name, Value object) {
  DispatchQueue::main()->async([name, object = std::move(object)] {
    NSNotificationCenter::defaultCenter().postNotificationName(name, object);
  });
}

}  // namespace

std::shared_ptr<WorkUpload> WorkUpload::start(Work work) {
  auto upload = std::make_shared<WorkUpload>(std::move(work));
  // The block holds the upload, so it lives at least until run returns.
  DispatchQueue::serial(UploadRequests::kUploadQueueLabel)->async([upload] { upload->run(); });
  return upload;
}

WorkUpload::WorkUpload(Work work) : work_(std::move(work)) {}

bool WorkUpload::isTicking() const {
  const std::lock_guard lock(mutex_);
  return timerUpload_ != nullptr;
}

Value WorkUpload::baseForm() const {
  Value form = Value::object();
  form["access_token"] = SignedInAccount::token();
  form["content"] = work_.content;
  form["title"] = "";
  return form;
}

Value WorkUpload::photoFailureForm() const {
  Value form = Value::object();
  form["access_token"] = SignedInAccount::token();
  form["content"] = work_.content;
  form["title"] = "";
  form["type"] = work_.SQU ? UploadRequests::kSquareType : UploadRequests::kActivityType;
  if (!work_.SQU) form["actID"] = work_.actID.value_or("");
  return form;
}

void WorkUpload::run() {
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidStartNotification, nullptr, nullptr,
                                                             work_.thumbnail);
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
  const auto uploadQueue = DispatchQueue::serial("uploadQueue");
  // A failed read counts as an empty list; every photo then has no row and fails in startPhoto.
  const auto rows = DataBaseTool::getAllImage().value_or(std::vector<std::shared_ptr<ImageObject>>{});
  for (std::size_t i = 0; i < work_.photoCount; ++i) {
    const auto row = i < rows.size() ? rows[i] : nullptr;
    // sync finishes each start before the next begins, and since run waits for it, capturing this
    // needs no shared pointer.
    uploadQueue->sync([this, row, i] { startPhoto(row, static_cast<long long>(i)); });
  }
  {
    const std::lock_guard lock(mutex_);
    // A photo that already failed on the main loop has set stopped_; returning here skips both the
    // timer and the run loop.
    if (stopped_) return;
    // The timer's block holds the upload until the timer stops.
    timerUpload_ = NSTimer::timerWithTimeInterval_repeats_block(
        UploadRequests::kTickInterval, true, [self = shared_from_this()](NSTimer& timer) { self->clockTick(timer); });
    NSRunLoop::currentRunLoop().addTimer(timerUpload_);
  }
  NSRunLoop::currentRunLoop().run();
}

void WorkUpload::startPhoto(const std::shared_ptr<ImageObject>& row, long long index) {
  Value form = baseForm();
  // A missing row, when there are fewer rows than photoCount, ends the same way as an unreadable
  // file.
  if (!row || !UploadRequests::addPhotoFields(form, *row, index)) {
    // Its bytes are gone, so no request can carry it: the work fails here.
    DispatchQueue::main()->async([self = shared_from_this()] { self->photoFailed(kUnreadablePhotoToast); });
    return;
  }
  form["tags"] = work_.tags;
  const auto self = shared_from_this();
  UploadRequests::postPhoto(
      form,
      [](float fraction) { NSNotificationCenter::defaultCenter().postNotificationName(
                               ZavoUploadDidProgressingNotification, static_cast<double>(fraction)); },
      [self](const ReplyEnvelope& envelope) {
        if (envelope.succeeded()) {
          self->photoAccepted(envelope.data());
          return;
        }
        // A refused photo records 0, so the sum can no longer reach photoCount.
        self->results_.append(0);
        UploadRequests::dropUploadedRows();
        self->photoFailed(envelope.errorInfo());
      },
      [self](const NSError&) { self->photoFailed(FailureToast::kNetworkFailure); });
}

void WorkUpload::photoAccepted(const Value& data) {
  UploadRequests::recordAcceptedPhoto(data);
  results_.append(1);
}

void WorkUpload::photoFailed(const std::string& toast) {
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
  Alert::showAlert(toast);
  stopTimer();
  postOnMain(ZavoUploadDidFailNotification, photoFailureForm());
}

void WorkUpload::stopTimer() {
  std::shared_ptr<NSTimer> timer;
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    // Moving the timer out empties timerUpload_, so isTicking turns false and a second stopTimer
    // finds nothing to invalidate; invalidate then runs after the lock is released.
    timer = std::move(timerUpload_);
  }
  if (timer) timer->invalidate();
}

void WorkUpload::clockTick(NSTimer&) {
  LOG_DEBUG("执行中");
  const long long sum = results_.sum();
  LOG_DEBUG("{}", sum);
  // For example, three photos answered 1, 1, 1 sum to 3 and submit; with only two answers so far
  // the tick returns and checks again 2 seconds later.
  if (sum != static_cast<long long>(work_.photoCount)) return;
  stopTimer();
  Value form = baseForm();
  const auto rows = DataBaseTool::getAllImage().value_or(std::vector<std::shared_ptr<ImageObject>>{});
  // attach_ids takes every row, including any still at "0", and tags go along only with it.
  if (!rows.empty()) {
    form["attach_ids"] = UploadRequests::joinedAttachIds(rows, false);
    form["tags"] = work_.tags;
  }
  form["type"] = work_.SQU ? UploadRequests::kSquareType : UploadRequests::kActivityType;
  if (!work_.SQU) form["actID"] = work_.actID.value_or("");
  const auto self = shared_from_this();
  UploadRequests::submit(
      form,
      [self, form](const ReplyEnvelope& envelope) {
        // The form the submit used also travels with Finish or Fail, so listeners see its type and
        // actID.
        self->submitted(envelope.succeeded(), envelope.errorInfo(), form);
      },
      [self, form](const NSError&) { self->submitted(false, FailureToast::kNetworkFailure, form); });
}

void WorkUpload::submitted(bool accepted, const std::string& toast, const Value& form) {
  if (accepted) {
    postOnMain(ZavoUploadDidFinishNotification, form);
    return;
  }
  Alert::showAlert(toast);
  postOnMain(ZavoUploadDidFailNotification, form);
}
