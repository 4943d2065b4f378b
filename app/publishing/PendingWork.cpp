#include "app/publishing/PendingWork.h"

#include <algorithm>

#include "app/base/model/ImageObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIApplication.h"

namespace {

using Rows = std::vector<std::shared_ptr<ImageObject>>;

std::mutex sharedMutex;
std::shared_ptr<PendingWork> sharedWork;

void setIndicator(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

Rows readRows() { return DataBaseTool::getAllImage().value_or(Rows{}); }

bool isAttachmentId(const std::string& text) {
  return !text.empty() && text != "0" && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string attachIdOf(const std::shared_ptr<ImageObject>& row) { return row ? row->attatch_id.value_or("0") : "0"; }

Value fieldsOf(const PendingWork::Work& work) {
  Value fields = {{"content", work.content}, {"tags", work.tags}, {"SQU", work.SQU}, {"photoCount", work.photoCount}};
  if (work.actID) fields["actID"] = *work.actID;
  return fields;
}

std::optional<PendingWork::Work> workOf(const Value& fields) {
  if (!fields.is_object() || !fields.contains("photoCount") || !fields["photoCount"].is_number_unsigned()) {
    return std::nullopt;
  }
  PendingWork::Work work;
  work.content = fields.value("content", "");
  work.tags = fields.value("tags", "");
  work.SQU = fields.value("SQU", true);
  if (fields.contains("actID") && fields["actID"].is_string()) work.actID = fields["actID"].get<std::string>();
  work.photoCount = fields["photoCount"].get<std::size_t>();
  if (work.photoCount == 0) return std::nullopt;
  return work;
}

void removeIfPresent(const std::string& path) {
  const auto files = NSFileManager::defaultManager();
  if (files->fileExistsAtPath(path) && !files->removeItemAtPath(path)) LOG_WARN("cannot remove {}", path);
}

}  // namespace

struct PendingWork::Outcome {
  // The attachment id of an accepted photo; empty for a failure.
  std::string attachId;
  std::string toast;
};

std::shared_ptr<PendingWork> PendingWork::shared() {
  const std::lock_guard lock(sharedMutex);
  if (!sharedWork) {
    sharedWork = std::make_shared<PendingWork>();
    sharedWork->restore();
  }
  return sharedWork;
}

void PendingWork::resetForTesting() {
  std::shared_ptr<PendingWork> old;
  {
    const std::lock_guard lock(sharedMutex);
    old = std::move(sharedWork);
  }
  if (!old) return;
  const std::lock_guard lock(old->mutex_);
  old->stopTimerLocked();
  old->workId_ = old->nextId();
}

PendingWork::PendingWork() : PendingWork(Policy{}) {}

PendingWork::PendingWork(Policy policy) : policy_(std::move(policy)) {
  if (!policy_.encode) policy_.encode = PublishViewController::imageCompressGreaterThan1M;
}

PendingWork::~PendingWork() {
  if (timer_) timer_->invalidate();
}

void PendingWork::setPolicy(Policy policy) {
  const std::lock_guard lock(mutex_);
  policy_ = std::move(policy);
  if (!policy_.encode) policy_.encode = PublishViewController::imageCompressGreaterThan1M;
}

std::string PendingWork::databasePath() { return UploadRequests::pendingDatabasePath(); }
std::string PendingWork::workFilePath() { return Path::dataDirectory() + "/postImage.json"; }
std::string PendingWork::photoFolder() { return Path::imageDirectory() + "/tempImage"; }
std::string PendingWork::photoPath(std::size_t index) {
  return photoFolder() + "/photos[" + std::to_string(index) + "].jpg";
}

void PendingWork::removeStore() {
  const std::string database = databasePath();
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) removeIfPresent(database + suffix);
  removeIfPresent(workFilePath());
  // Photo files of an earlier, larger work go as well: none outlives its store.
  removeIfPresent(photoFolder());
}

void PendingWork::restore() {
  const std::lock_guard files(filesMutex_);
  const auto text = NSFileManager::defaultManager()->stringWithContentsOfFile(workFilePath());
  if (!text) {
    // Rows or photo files without the work's fields belong to no work.
    removeStore();
    return;
  }
  const auto fields = parseJSON(*text);
  const auto work = fields ? workOf(*fields) : std::nullopt;
  if (!work || readRows().size() != work->photoCount) {
    // A store cut short while it was written: nothing a retry could publish.
    LOG_WARN("dropping an incomplete pending work");
    removeStore();
    return;
  }
  const std::lock_guard lock(mutex_);
  work_ = work;
  workId_ = nextId();
  attemptId_ = nextId();
  phase_ = Phase::Failed;
  LOG_INFO("a pending work of {} photos waits for 重发", work->photoCount);
}

UploadStatus PendingWork::status() const {
  const std::lock_guard lock(mutex_);
  switch (phase_) {
    case Phase::Storing:
    case Phase::Uploading:
    case Phase::Submitting:
      return UploadStatusUploading;
    case Phase::Failed:
      return UploadStatusFailed;
    case Phase::None:
      break;
  }
  return UploadStatusFinished;
}

bool PendingWork::busy() const {
  const std::lock_guard lock(mutex_);
  return phase_ == Phase::Storing || phase_ == Phase::Uploading || phase_ == Phase::Submitting || !inFlight_.empty();
}

bool PendingWork::waitsForRetry() const {
  const std::lock_guard lock(mutex_);
  return work_ && phase_ == Phase::Failed && inFlight_.empty();
}

std::optional<PendingWork::Work> PendingWork::work() const {
  const std::lock_guard lock(mutex_);
  return work_;
}

std::vector<std::string> PendingWork::pendingPaths() const {
  std::size_t photos = 0;
  {
    const std::lock_guard lock(mutex_);
    if (!work_) return {};
    photos = work_->photoCount;
  }
  const std::string database = databasePath();
  std::vector<std::string> paths = {database, database + "-journal", database + "-wal", database + "-shm",
                                    workFilePath()};
  for (std::size_t i = 0; i < photos; ++i) paths.push_back(photoPath(i));
  return paths;
}

void PendingWork::withFilesHeld(const std::function<void(const std::vector<std::string>& kept)>& task) const {
  const std::lock_guard files(filesMutex_);
  task(pendingPaths());
}

bool PendingWork::send(const Work& work, std::vector<std::shared_ptr<UIImage>> photos) {
  std::uint64_t workId = 0;
  Policy policy;
  {
    const std::lock_guard lock(mutex_);
    const bool running = phase_ == Phase::Storing || phase_ == Phase::Uploading || phase_ == Phase::Submitting;
    if (running || !inFlight_.empty()) {
      LOG_INFO("send refused: the pending work is still being published");
      workId = 0;
    } else {
      stopTimerLocked();
      workId_ = workId = nextId();
      attemptId_ = nextId();
      work_ = work;
      work_->photoCount = photos.size();
      phase_ = Phase::Storing;
      thumbnail_ = photos.empty() ? nullptr : photos.front();
      policy = policy_;
    }
  }
  if (workId == 0) {
    Alert::showAlert(kBusyToast);
    return false;
  }
  Work stored = work;
  stored.photoCount = photos.size();
  // Encoding is the slow part; the main loop only hears when the store is complete.
  DispatchQueue::serial(kEncodingQueueLabel)->async([self = shared_from_this(), workId, stored, policy,
                                                     photos = std::move(photos)] {
    std::vector<Bytes> jpegs;
    jpegs.reserve(photos.size());
    for (const auto& photo : photos) jpegs.push_back(policy.encode(photo));
    bool complete = true;
    {
      const std::lock_guard files(self->filesMutex_);
      {
        const std::lock_guard lock(self->mutex_);
        if (self->workId_ != workId) return;
      }
      removeStore();
      DataBaseTool::creatTable();
      const std::string folder = photoFolder();
      const bool made =
          NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(folder, true);
      LOG_INFO("{}", made ? "文件夹创建成功" : "文件夹创建失败");
      for (std::size_t i = 0; i < jpegs.size(); ++i) {
        const std::string path = photoPath(i);
        if (!AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(jpegs[i].data()), jpegs[i].size()))) {
          LOG_WARN("cannot write {}", path);
        }
        ImageObject row;
        row.img_url = path;
        row.image_id = std::to_string(i);
        row.content = stored.content;
        DataBaseTool::insertImage(row);
      }
      complete = readRows().size() == stored.photoCount &&
                 AtomicFile::write(workFilePath(), toJSON(fieldsOf(stored)));
    }
    DispatchQueue::main()->async([self, workId, complete] { self->stored(workId, complete); });
  });
  return true;
}

void PendingWork::stored(std::uint64_t workId, bool complete) {
  Value startObject;
  std::vector<std::size_t> indices;
  std::shared_ptr<UIImage> thumbnail;
  std::uint64_t attemptId = 0;
  {
    const std::lock_guard lock(mutex_);
    if (workId != workId_ || phase_ != Phase::Storing) return;
    if (complete) {
      phase_ = Phase::Uploading;
      for (std::size_t i = 0; i < work_->photoCount; ++i) indices.push_back(i);
      beginAttemptLocked(indices);
      attemptId = attemptId_;
      thumbnail = thumbnail_;
    } else {
      failLocked();
      startObject = formLocked();
    }
  }
  if (!complete) {
    postFailure(kUnreadablePhotoToast, startObject);
    return;
  }
  sendPhotos(workId, attemptId, indices, nullptr, thumbnail);
}

bool PendingWork::retry() {
  std::uint64_t workId = 0;
  std::uint64_t attemptId = 0;
  std::vector<std::size_t> indices;
  Value startObject;
  bool rowsLost = false;
  {
    const std::lock_guard lock(mutex_);
    if (!work_ || phase_ != Phase::Failed) return false;
    const Rows rows = readRows();
    attemptId_ = nextId();
    phase_ = Phase::Uploading;
    workId = workId_;
    attemptId = attemptId_;
    startObject = formLocked();
    if (rows.size() != work_->photoCount) {
      rowsLost = true;
      failLocked();
    } else {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (attachIdOf(rows[i]) == "0" && !inFlight_.contains(i)) indices.push_back(i);
      }
      beginAttemptLocked(indices);
    }
  }
  if (rowsLost) {
    postFailure(kUnreadablePhotoToast, startObject);
    return true;
  }
  sendPhotos(workId, attemptId, indices, startObject, nullptr);
  return true;
}

void PendingWork::stopAndDiscardForSignOut() {
  {
    const std::lock_guard lock(mutex_);
    stopTimerLocked();
    workId_ = nextId();
    attemptId_ = nextId();
    phase_ = Phase::None;
    work_.reset();
    inFlight_.clear();
    thumbnail_.reset();
  }
  const std::lock_guard files(filesMutex_);
  removeStore();
  setIndicator(false);
}

void PendingWork::beginAttemptLocked(const std::vector<std::size_t>& indices) {
  for (const std::size_t index : indices) inFlight_[index] = attemptId_;
  stopTimerLocked();
  const std::weak_ptr<PendingWork> weak = weak_from_this();
  timer_ = NSTimer::timerWithTimeInterval_repeats_block(policy_.tickInterval, true, [weak](NSTimer&) {
    if (const auto self = weak.lock()) self->tick();
  });
  NSRunLoop::mainRunLoop().addTimer(timer_);
}

void PendingWork::sendPhotos(std::uint64_t workId, std::uint64_t attemptId, const std::vector<std::size_t>& indices,
                             Value startObject, const std::shared_ptr<UIImage>& thumbnail) {
  setIndicator(true);
  Value form;
  {
    const std::lock_guard lock(mutex_);
    form = formLocked();
  }
  // The start goes out from the upload queue, as listeners expect; each hops to main.
  DispatchQueue::serial(UploadRequests::kUploadQueueLabel)
      ->async([self = shared_from_this(), workId, attemptId, indices, form, startObject, thumbnail] {
        NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidStartNotification, startObject,
                                                                   nullptr, thumbnail);
        for (const std::size_t index : indices) self->startPhoto(workId, attemptId, index, form);
      });
}

void PendingWork::startPhoto(std::uint64_t workId, std::uint64_t attemptId, std::size_t index, const Value& baseForm) {
  const auto self = shared_from_this();
  Value form = baseForm;
  ImageObject photo;
  photo.img_url = photoPath(index);
  if (!UploadRequests::addPhotoFields(form, photo, static_cast<long long>(index))) {
    DispatchQueue::main()->async([self, workId, attemptId, index] {
      self->photoEnded(workId, attemptId, index, Outcome{"", kUnreadablePhotoToast});
    });
    return;
  }
  const std::string path = photo.img_url.value_or("");
  UploadRequests::postPhoto(
      form,
      [self, workId, attemptId](float fraction) {
        DispatchQueue::main()->async([self, workId, attemptId, fraction] {
          self->progressed(workId, attemptId, static_cast<double>(fraction));
        });
      },
      [self, workId, attemptId, index, path](const ReplyEnvelope& envelope) {
        Outcome outcome;
        const Value& data = envelope.data();
        const Value* first = data.is_array() && !data.empty() && data.front().is_object() ? &data.front() : nullptr;
        const std::string id = first ? SafeStringForKey::safeStringForKey(*first, "attach_id") : "";
        const std::string oldName = first ? SafeStringForKey::safeStringForKey(*first, "old_name") : "";
        if (envelope.succeeded() && isAttachmentId(id) && oldName == path) {
          outcome.attachId = id;
        } else {
          // The server answered: whatever went wrong, it was not the network.
          const std::string info = envelope.errorInfo();
          outcome.toast = info.empty() ? kPhotoRefusedToast : info;
        }
        self->photoEnded(workId, attemptId, index, outcome);
      },
      [self, workId, attemptId, index](const NSError&) {
        self->photoEnded(workId, attemptId, index, Outcome{"", FailureToast::kNetworkFailure});
      });
}

void PendingWork::photoEnded(std::uint64_t workId, std::uint64_t attemptId, std::size_t index,
                             const Outcome& outcome) {
  Value failure;
  bool failedNow = false;
  bool resend = false;
  Value form;
  {
    const std::lock_guard lock(mutex_);
    if (workId != workId_) return;
    if (const auto it = inFlight_.find(index); it != inFlight_.end() && it->second == attemptId) inFlight_.erase(it);
    const Rows rows = readRows();
    const bool rowWaits = index < rows.size() && attachIdOf(rows[index]) == "0";
    if (!outcome.attachId.empty() && rowWaits) {
      ImageObject row;
      row.img_url = rows[index]->img_url;
      row.attatch_id = outcome.attachId;
      DataBaseTool::updateImage(row);
    }
    if (attemptId != attemptId_) {
      // The running attempt waited for this request; it ended unaccepted, so
      // the running attempt sends the photo itself.
      resend = outcome.attachId.empty() && rowWaits && phase_ == Phase::Uploading && !inFlight_.contains(index);
      if (resend) {
        inFlight_[index] = attemptId_;
        form = formLocked();
        attemptId = attemptId_;
      }
    } else if (outcome.attachId.empty()) {
      failedNow = failLocked();
      failure = formLocked();
    }
  }
  if (resend) {
    DispatchQueue::serial(UploadRequests::kUploadQueueLabel)->async([self = shared_from_this(), workId, attemptId,
                                                                      index, form] {
      self->startPhoto(workId, attemptId, index, form);
    });
  }
  if (failedNow) postFailure(outcome.toast, failure);
}

void PendingWork::progressed(std::uint64_t workId, std::uint64_t attemptId, double fraction) {
  {
    const std::lock_guard lock(mutex_);
    if (workId != workId_ || attemptId != attemptId_ || phase_ != Phase::Uploading) return;
  }
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidProgressingNotification, fraction);
}

void PendingWork::tick() {
  LOG_DEBUG("执行中");
  Value form;
  std::uint64_t workId = 0;
  std::uint64_t attemptId = 0;
  {
    const std::lock_guard lock(mutex_);
    if (phase_ != Phase::Uploading) {
      stopTimerLocked();
      return;
    }
    if (!inFlight_.empty()) return;
    const Rows rows = readRows();
    const bool complete = rows.size() == work_->photoCount &&
                          std::none_of(rows.begin(), rows.end(), [](const auto& row) { return attachIdOf(row) == "0"; });
    if (!complete) {
      LOG_WARN("the pending rows no longer match the work; not submitting");
      failLocked();
      form = formLocked();
    } else {
      stopTimerLocked();
      phase_ = Phase::Submitting;
      form = formLocked();
      form["attach_ids"] = UploadRequests::joinedAttachIds(rows, false);
      workId = workId_;
      attemptId = attemptId_;
    }
  }
  if (workId == 0) {
    postFailure(kUnreadablePhotoToast, form);
    return;
  }
  const auto self = shared_from_this();
  UploadRequests::submit(
      form,
      [self, workId, attemptId, form](const ReplyEnvelope& envelope) {
        self->submitted(workId, attemptId, envelope.succeeded(), envelope.errorInfo(), form);
      },
      [self, workId, attemptId, form](const NSError&) {
        self->submitted(workId, attemptId, false, FailureToast::kNetworkFailure, form);
      });
}

void PendingWork::submitted(std::uint64_t workId, std::uint64_t attemptId, bool accepted, const std::string& toast,
                            const Value& form) {
  {
    const std::lock_guard lock(mutex_);
    if (workId != workId_ || attemptId != attemptId_ || phase_ != Phase::Submitting) return;
    if (accepted) {
      phase_ = Phase::None;
      work_.reset();
      thumbnail_.reset();
      workId_ = nextId();
    } else {
      failLocked();
    }
  }
  if (!accepted) {
    postFailure(toast.empty() ? FailureToast::kNetworkFailure : toast, form);
    return;
  }
  {
    const std::lock_guard files(filesMutex_);
    removeStore();
  }
  setIndicator(false);
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFinishNotification, form);
}

bool PendingWork::failLocked() {
  const bool running = phase_ == Phase::Uploading || phase_ == Phase::Submitting || phase_ == Phase::Storing;
  if (running) phase_ = Phase::Failed;
  stopTimerLocked();
  return running;
}

void PendingWork::postFailure(const std::string& toast, const Value& object) {
  setIndicator(false);
  Alert::showAlert(toast);
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFailNotification, object);
}

void PendingWork::stopTimerLocked() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

Value PendingWork::formLocked() const {
  Value form = Value::object();
  form["access_token"] = SignedInAccount::token();
  form["content"] = work_ ? work_->content : "";
  form["title"] = "";
  form["tags"] = work_ ? work_->tags : "";
  const bool square = !work_ || work_->SQU;
  form["type"] = square ? UploadRequests::kSquareType : UploadRequests::kActivityType;
  if (!square) form["actID"] = work_->actID.value_or("");
  return form;
}
