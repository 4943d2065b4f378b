#include "app/publishing/PendingWork.h"

#include <algorithm>
#include <utility>

#include "app/base/model/ImageObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/publishing/PendingWorkStore.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIApplication.h"

namespace {

using PendingWorkStore::Rows;
using PendingWorkStore::readRows;

std::mutex sharedMutex;
std::shared_ptr<PendingWork> sharedWork;

// The user id of the account signed in now; empty when no one is.
std::string signedInUser() { return SignedInAccount::userId().value_or(""); }

void setIndicator(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

bool isAttachmentId(const std::string& text) {
  return !text.empty() && text != "0" && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string attachIdOf(const std::shared_ptr<ImageObject>& row) { return row ? row->attatch_id.value_or("0") : "0"; }

// A submit refused because the server made a work of these photos already
// (an earlier submit, whose reply was lost) and that work is gone, or its
// photos were published: sent again, it can never be taken.
bool saysMadeAlready(const std::string& refusal) {
  return ItemState::saysGone(refusal, ItemState::Deleted::Work) || refusal.find("已发布过") != std::string::npos;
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
    // Whichever screen reads a list of works, it may tell how a lost submit ended.
    static bool hearing = false;
    if (!std::exchange(hearing, true)) {
      ItemState::hearReads([](const ItemState::HeardRead& read) {
        std::shared_ptr<PendingWork> work;
        {
          const std::lock_guard lock(sharedMutex);
          work = sharedWork;
        }
        if (work) work->heard(read);
      });
    }
    const std::weak_ptr<PendingWork> weak = sharedWork;
    NSNotificationCenter::defaultCenter().addObserver(sharedWork, SignedInAccount::kDidChangeNotification,
                                                      [weak](const NSNotification&) {
                                                        if (const auto self = weak.lock()) self->followSignedInAccount();
                                                      });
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
  NSNotificationCenter::defaultCenter().removeObserver(old.get());
  const std::lock_guard lock(old->mutex_);
  old->stopTimerLocked();
  old->workId_ = old->nextId();
  old->parkedStorings_.clear();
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
void PendingWork::removeStore() { PendingWorkStore::removeAll(PendingWorkStore::live()); }

bool PendingWork::visibleLocked() const { return work_ && SignedInAccount::userId() == work_->owner; }

UploadStatus PendingWork::status() const {
  const std::lock_guard lock(mutex_);
  if (!visibleLocked()) return UploadStatusFinished;
  switch (phase_) {
    case Phase::Storing:
    case Phase::Uploading:
    case Phase::Submitting:
    case Phase::Checking:
      return UploadStatusUploading;
    case Phase::Failed:
      return UploadStatusFailed;
    case Phase::None:
      break;
  }
  return UploadStatusFinished;
}

PendingWork::WorkState PendingWork::stateOf(std::uint64_t workId) const {
  const std::lock_guard lock(mutex_);
  if (work_ && workId == workId_) {
    if (!visibleLocked()) return WorkState::Dropped;
    return phase_ == Phase::Failed ? WorkState::Failed : WorkState::Sending;
  }
  if (published_.contains(workId)) return WorkState::Published;
  return gone_.contains(workId) ? WorkState::Gone : WorkState::Dropped;
}

std::string PendingWork::publishedAs(std::uint64_t workId) const {
  const std::lock_guard lock(mutex_);
  const auto found = published_.find(workId);
  return found == published_.end() ? "" : found->second;
}

std::optional<PendingWork::Snapshot> PendingWork::snapshot() const {
  Snapshot shot;
  bool ready = false;
  {
    const std::lock_guard lock(mutex_);
    if (!visibleLocked()) return std::nullopt;
    shot.workId = workId_;
    shot.work = *work_;
    shot.cover = thumbnail_;
    ready = storeReady_;
  }
  for (std::size_t i = 0; i < shot.work.photoCount; ++i) shot.photoPaths.push_back(photoPath(i));
  if (!shot.cover && ready && !shot.photoPaths.empty()) {
    shot.cover = UIImage::imageWithContentsOfFile(shot.photoPaths.front());
  }
  return shot;
}

bool PendingWork::runningLocked() const {
  return phase_ == Phase::Storing || phase_ == Phase::Uploading || phase_ == Phase::Submitting ||
         phase_ == Phase::Checking;
}

bool PendingWork::busyLocked() const { return runningLocked() || !inFlight_.empty(); }

bool PendingWork::busy() const {
  const std::lock_guard lock(mutex_);
  return visibleLocked() && busyLocked();
}

bool PendingWork::waitsForRetry() const {
  const std::lock_guard lock(mutex_);
  return visibleLocked() && phase_ == Phase::Failed && inFlight_.empty();
}

std::optional<PendingWork::Work> PendingWork::work() const {
  const std::lock_guard lock(mutex_);
  return visibleLocked() ? work_ : std::nullopt;
}

std::vector<std::string> PendingWork::pendingPaths() const {
  std::vector<std::string> paths;
  // The parked works, whole.
  if (NSFileManager::defaultManager()->fileExistsAtPath(parkedFolder())) paths.push_back(parkedFolder());
  std::size_t photos = 0;
  {
    const std::lock_guard lock(mutex_);
    if (!work_) return paths;
    photos = work_->photoCount;
  }
  for (const auto& path : PendingWorkStore::live().databaseFiles) paths.push_back(path);
  paths.push_back(workFilePath());
  for (std::size_t i = 0; i < photos; ++i) paths.push_back(photoPath(i));
  return paths;
}

void PendingWork::withFilesHeld(const std::function<void(const std::vector<std::string>& kept)>& task) const {
  const std::lock_guard files(filesMutex_);
  task(pendingPaths());
}

bool PendingWork::send(const Work& given, std::vector<std::shared_ptr<UIImage>> photos) {
  const std::string viewer = signedInUser();
  if (viewer.empty()) {
    LOG_ERROR("send refused: no account is signed in to publish the work");
    Alert::showAlert(kNotSignedInToast);
    return false;
  }
  const std::string token = SignedInAccount::token();
  Work work = given;
  work.photoCount = photos.size();
  work.owner = viewer;
  // A new work: nothing of it was submitted yet.
  work.worksBefore.reset();
  work.endingUnknown = false;
  // A source for every photo, or none: a work is made again whole or not at all.
  if (work.sources.size() != photos.size()) work.sources.clear();
  const char* refusal = kBusyToast;
  {
    const std::lock_guard files(filesMutex_);
    // Another account's work leaves the slot, running or not (a storing under
    // way goes on where it is parked); this account's stays.
    const bool cameBack = followLocked(viewer, token, true);
    const std::lock_guard lock(mutex_);
    if (work_ && work_->owner != viewer) {
      // It could not be parked: it stays whole, and this send waits for room.
      LOG_ERROR("send refused: another account's work could not be moved out of the way");
      refusal = kCannotMakeRoomToast;
    } else if (cameBack && phase_ == Phase::Failed) {
      // The account's own parked work is back only now: the user decides
      // whether this send replaces it (the compose screen asks).
      LOG_INFO("send held: the account's parked work came back and waits for 重发");
      return false;
    } else if (work_ && phase_ == Phase::Failed && work_->endingUnknown && untoldWorkId_ != workId_) {
      // The server may hold the waiting work: it is read first
      // (readBackFirst), so that no send replaces a published work. One whose
      // ending no read can tell is replaced: the user answered the question.
      LOG_INFO("send held: the waiting work's last submit ended unknown; the server is asked first");
      return false;
    } else if (!busyLocked()) {
      stopTimerLocked();
      workId_ = nextId();
      attemptId_ = nextId();
      work_ = work;
      ownerToken_ = token;
      phase_ = Phase::Storing;
      storeReady_ = false;
      firstAttempt_ = true;
      thumbnail_ = photos.empty() ? nullptr : photos.front();
      // The record goes first, before the screen closes: whatever happens to
      // the process from here on, the next start finds the work. Small, so
      // the main thread writes it; the photos are the encoding queue's.
      if (!AtomicFile::write(workFilePath(), toJSON(PendingWorkStore::recordOf(work, false)))) {
        LOG_ERROR("pending work: cannot write its record {}", workFilePath());
      }
      startStoringLocked(std::move(photos));
      return true;
    } else {
      LOG_INFO("send refused: the pending work is still being published");
    }
  }
  Alert::showAlert(refusal);
  return false;
}

void PendingWork::startStoringLocked(std::vector<std::shared_ptr<UIImage>> photos) {
  storing_ = true;
  std::function<void()> storing = [self = shared_from_this(), workId = workId_, work = *work_, policy = policy_,
                                   photos = std::move(photos)]() mutable {
    const bool complete = self->store(workId, work, std::move(photos), policy);
    DispatchQueue::main()->async([self, workId, complete] { self->stored(workId, complete); });
  };
  if (policy_.startStoring) {
    policy_.startStoring(std::move(storing));
  } else {
    DispatchQueue::serial(kEncodingQueueLabel)->async(std::move(storing));
  }
}

bool PendingWork::store(std::uint64_t workId, const Work& work, std::vector<std::shared_ptr<UIImage>> photos,
                        const Policy& policy) {
  const auto step = [&policy](StoreStep reached, std::size_t written) {
    if (policy.storeStep) policy.storeStep(reached, written);
  };
  // Files lock held: where the work's files go now, which a parking or a
  // coming back may change between two steps; nothing once it was replaced.
  const auto whereNow = [this, workId]() -> std::optional<PendingWorkStore::Layout> {
    const auto folder = storingFolderLocked(workId);
    if (!folder) return std::nullopt;
    return folder->empty() ? PendingWorkStore::live() : PendingWorkStore::parkedIn(*folder);
  };
  step(StoreStep::Begun, 0);
  if (photos.empty()) {
    for (std::size_t i = 0; i < work.sources.size(); ++i) {
      const auto& source = work.sources[i];
      const auto picked = PickedPhotoInfo::fromReferenceURL(source.referenceURL, source.kind);
      if (!picked || !picked->originalImage) {
        LOG_ERROR("pending work: photo {} ({}) is no longer in the photo library", i + 1, source.referenceURL);
        return false;
      }
      photos.push_back(picked->originalImage);
    }
  }
  if (photos.size() != work.photoCount) return false;
  // Encoding is the slow part, and needs no lock.
  std::vector<Bytes> jpegs;
  jpegs.reserve(photos.size());
  for (const auto& photo : photos) jpegs.push_back(policy.encode(photo));
  photos.clear();
  {
    const std::lock_guard files(filesMutex_);
    const auto where = whereNow();
    if (!where) return false;
    // What an earlier work (or an earlier try at this one) left goes first.
    PendingWorkStore::removeContents(*where);
    const bool made =
        NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(where->photoFolder, true);
    LOG_INFO("{}", made ? "文件夹创建成功" : "文件夹创建失败");
  }
  for (std::size_t i = 0; i < jpegs.size(); ++i) {
    {
      const std::lock_guard files(filesMutex_);
      const auto where = whereNow();
      if (!where) return false;
      const std::string path = where->photo(i);
      if (!AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(jpegs[i].data()), jpegs[i].size()))) {
        LOG_ERROR("pending work: cannot write {}", path);
        return false;
      }
    }
    step(StoreStep::PhotoWritten, i + 1);
  }
  step(StoreStep::RowsBegun, jpegs.size());
  {
    const std::lock_guard files(filesMutex_);
    const auto where = whereNow();
    if (!where) return false;
    // A parked work's rows are made when it comes back.
    if (where->live && !PendingWorkStore::writeRows(work.photoCount, work.content)) return false;
  }
  step(StoreStep::RowsWritten, jpegs.size());
  {
    const std::lock_guard files(filesMutex_);
    const auto where = whereNow();
    if (!where) return false;
    // Back from its parked folder after the rows' turn: they are made now.
    if (where->live && readRows().size() != work.photoCount &&
        !PendingWorkStore::writeRows(work.photoCount, work.content)) {
      return false;
    }
    if (!AtomicFile::write(where->record, toJSON(PendingWorkStore::recordOf(work, true)))) {
      LOG_ERROR("pending work: cannot mark its record {} stored", where->record);
      return false;
    }
  }
  step(StoreStep::Completed, jpegs.size());
  return true;
}

void PendingWork::stored(std::uint64_t workId, bool complete) {
  Value startObject;
  std::vector<std::size_t> indices;
  std::shared_ptr<UIImage> thumbnail;
  std::uint64_t attemptId = 0;
  bool upload = false;
  bool announce = false;
  {
    const std::lock_guard lock(mutex_);
    if (const auto parked = parkedStorings_.find(workId); parked != parkedStorings_.end()) {
      LOG_INFO("pending work: {} in the parked folder of its account, where it waits for that account",
               complete ? "stored" : "its storing ended short");
      parkedStorings_.erase(parked);
      return;
    }
    if (workId != workId_ || !work_) return;
    announce = visibleLocked();
    storing_ = false;
    storeReady_ = complete;
    if (phase_ == Phase::Storing) {
      upload = true;
      if (complete) {
        phase_ = Phase::Uploading;
        for (std::size_t i = 0; i < work_->photoCount; ++i) indices.push_back(i);
        beginAttemptLocked(indices);
        attemptId = attemptId_;
        thumbnail = thumbnail_;
        // A first upload's start carries its cover; a retry's, its parameters.
        if (!firstAttempt_) startObject = formLocked();
      } else {
        failLocked();
        startObject = formLocked();
      }
    }
  }
  if (!upload) {
    // Made again at start while the work waits for "重发": its placeholder can show its photos now.
    if (!complete) LOG_WARN("pending work: its photos could not be made again; 重发 tries once more");
    if (announce) NSNotificationCenter::defaultCenter().postNotificationName(ZavoPendingWorkDidChangeNotification);
    return;
  }
  if (!complete) {
    postFailure(kUnreadablePhotoToast, startObject, announce);
    // Failed while its account is away: it waits for that account.
    followSignedInAccount();
    return;
  }
  sendPhotos(workId, attemptId, indices, startObject, thumbnail);
}

bool PendingWork::retry(std::uint64_t workId) {
  std::uint64_t attemptId = 0;
  std::vector<std::size_t> indices;
  Value startObject;
  bool rowsLost = false;
  {
    const std::lock_guard lock(mutex_);
    if (!visibleLocked() || workId != workId_ || phase_ != Phase::Failed) return false;
    if (work_->endingUnknown && untoldWorkId_ == workId_) {
      // The server may hold it, and nothing can tell: only the user sends it again.
      LOG_INFO("retry refused: the last submit's ending cannot be told; resendNotKnowing sends it");
      return false;
    }
    attemptId_ = nextId();
    firstAttempt_ = false;
    if (!storeReady_) {
      // The photos are made again first; the attempt goes on once they are stored.
      phase_ = Phase::Storing;
      if (!storing_) startStoringLocked({});
      return true;
    }
    const Rows rows = readRows();
    phase_ = Phase::Uploading;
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
    postFailure(kUnreadablePhotoToast, startObject, true);
    return true;
  }
  sendPhotos(workId, attemptId, indices, startObject, nullptr);
  return true;
}

bool PendingWork::resendNotKnowing(std::uint64_t workId) {
  {
    const std::lock_guard files(filesMutex_);
    const std::lock_guard lock(mutex_);
    if (!visibleLocked() || workId != workId_ || phase_ != Phase::Failed || !inFlight_.empty() ||
        !work_->endingUnknown || untoldWorkId_ != workId_) {
      return false;
    }
    // The user chose to send it again: what the last submit did is let go,
    // and the works there now are noted before the next submit, so that its
    // own lost reply can be told.
    LOG_WARN("pending work: sent again by the user's choice, though its last submit's ending cannot be told");
    work_->endingUnknown = false;
    work_->worksBefore.reset();
    untoldWorkId_ = 0;
    writeRecordLocked();
  }
  return retry(workId);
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
  bool announce = false;
  {
    const std::lock_guard lock(mutex_);
    form = formLocked();
    announce = visibleLocked();
  }
  // The start goes out from the upload queue, as listeners expect; each hops to main.
  DispatchQueue::serial(UploadRequests::kUploadQueueLabel)
      ->async([self = shared_from_this(), workId, attemptId, indices, form, startObject, thumbnail, announce] {
        if (announce) {
          NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidStartNotification, startObject,
                                                                     nullptr, thumbnail);
        }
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
  bool announce = false;
  Value form;
  {
    const std::lock_guard lock(mutex_);
    if (workId != workId_) return;
    announce = visibleLocked();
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
  if (failedNow) postFailure(outcome.toast, failure, announce);
  // A work that failed while its account is away waits for it once nothing is in flight.
  if (!announce) followSignedInAccount();
}

void PendingWork::progressed(std::uint64_t workId, std::uint64_t attemptId, double fraction) {
  {
    const std::lock_guard lock(mutex_);
    if (workId != workId_ || attemptId != attemptId_ || phase_ != Phase::Uploading || !visibleLocked()) return;
  }
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidProgressingNotification, fraction);
}

void PendingWork::tick() {
  LOG_DEBUG("执行中");
  Value form;
  std::uint64_t workId = 0;
  std::uint64_t attemptId = 0;
  bool announce = false;
  bool readFirst = false;
  Probe probe;
  {
    const std::lock_guard files(filesMutex_);
    const std::lock_guard lock(mutex_);
    announce = visibleLocked();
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
      form = formLocked();
      form["attach_ids"] = UploadRequests::joinedAttachIds(rows, false);
      workId = workId_;
      attemptId = attemptId_;
      // The first submit notes the works already there; one after a submit
      // whose ending is unknown asks whether that one made the work.
      readFirst = !work_->worksBefore || work_->endingUnknown;
      if (readFirst) {
        phase_ = Phase::Checking;
        probe = probeLocked();
      } else {
        beginSubmitLocked();
      }
    }
  }
  if (workId == 0) {
    postFailure(kUnreadablePhotoToast, form, announce);
    if (!announce) followSignedInAccount();
    return;
  }
  if (readFirst) {
    readBack(workId, attemptId, Check::BeforeSubmit, form, probe);
  } else {
    submit(workId, attemptId, form);
  }
}

void PendingWork::beginSubmitLocked() {
  phase_ = Phase::Submitting;
  // Written before the submit goes: a process ended while it is out starts
  // again knowing that the server may hold the work.
  work_->endingUnknown = true;
  writeRecordLocked();
}

void PendingWork::submit(std::uint64_t workId, std::uint64_t attemptId, const Value& form) {
  const auto self = shared_from_this();
  UploadRequests::submit(
      form,
      [self, workId, attemptId, form](const ReplyEnvelope& envelope) {
        const bool taken = envelope.succeeded();
        const Value* data = taken ? envelope.dataDictionary() : nullptr;
        const std::string made = data != nullptr ? SafeStringForKey::safeStringForKey(*data, "group_id") : "";
        self->submitted(workId, attemptId, taken ? SubmitEnd::Accepted : SubmitEnd::Refused, envelope.errorInfo(),
                        form, made);
      },
      [self, workId, attemptId, form](const NSError&) {
        self->submitted(workId, attemptId, SubmitEnd::Lost, FailureToast::kNetworkFailure, form, "");
      });
}

void PendingWork::submitted(std::uint64_t workId, std::uint64_t attemptId, SubmitEnd end, const std::string& toast,
                            const Value& form, const std::string& made) {
  bool announce = false;
  Probe probe;
  {
    const std::lock_guard files(filesMutex_);
    const std::lock_guard lock(mutex_);
    if (workId != workId_ || attemptId != attemptId_ || phase_ != Phase::Submitting) return;
    announce = visibleLocked();
    switch (end) {
      case SubmitEnd::Accepted:
        publishedLocked(made);
        break;
      case SubmitEnd::Refused:
        if (saysMadeAlready(toast)) {
          // An earlier submit made it, and no read found it since: it was
          // deleted. The person's deletion stands; nothing is sent again.
          goneLocked();
          break;
        }
        // The server answered: it made nothing.
        work_->endingUnknown = false;
        writeRecordLocked();
        failLocked();
        break;
      case SubmitEnd::Lost:
        // The record still says the ending is unknown until the read tells.
        phase_ = Phase::Checking;
        probe = probeLocked();
        unknownSince_ = ServerCall::postsSoFar();
        break;
    }
  }
  switch (end) {
    case SubmitEnd::Accepted:
      announcePublished(form, announce);
      return;
    case SubmitEnd::Refused:
      if (saysMadeAlready(toast)) {
        LOG_INFO("the submit was refused as made already (\"{}\"): the work an earlier submit made has gone", toast);
        setIndicator(false);
        if (announce) {
          Alert::showAlert(toast);
          NSNotificationCenter::defaultCenter().postNotificationName(ZavoPendingWorkDidChangeNotification);
        }
        return;
      }
      postFailure(toast.empty() ? FailureToast::kNetworkFailure : toast, form, announce);
      if (!announce) followSignedInAccount();
      return;
    case SubmitEnd::Lost:
      LOG_INFO("the submit's reply was lost: the works the server holds are read to see whether it made the work");
      readBack(workId, attemptId, Check::LostReply, form, probe);
      return;
  }
}

PendingWork::Probe PendingWork::probeLocked() const {
  if (!work_) return {};
  return {{work_->owner, work_->content, work_->photoCount}, work_->worksBefore, work_->endingUnknown};
}

void PendingWork::checkAtStartLocked() {
  phase_ = Phase::Checking;
  const std::weak_ptr<PendingWork> weak = weak_from_this();
  // Made while the files are held: the read goes out from the main loop.
  DispatchQueue::main()->async([weak, workId = workId_, attemptId = attemptId_, form = formLocked(),
                                probe = probeLocked()] {
    if (const auto self = weak.lock()) self->readBack(workId, attemptId, Check::AtStart, form, probe);
  });
}

bool PendingWork::endingCannotBeTold() const {
  const std::lock_guard lock(mutex_);
  return visibleLocked() && phase_ == Phase::Failed && inFlight_.empty() && work_->endingUnknown &&
         untoldWorkId_ == workId_;
}

bool PendingWork::readBackFirst(std::function<void(ReadBack told)> settled) {
  Value form;
  Probe probe;
  std::uint64_t workId = 0;
  std::uint64_t attemptId = 0;
  {
    const std::lock_guard lock(mutex_);
    if (!visibleLocked() || phase_ != Phase::Failed || !inFlight_.empty() || !work_->endingUnknown ||
        untoldWorkId_ == workId_) {
      return false;
    }
    attemptId_ = nextId();
    phase_ = Phase::Checking;
    askedSettled_ = std::move(settled);
    form = formLocked();
    probe = probeLocked();
    workId = workId_;
    attemptId = attemptId_;
  }
  LOG_INFO("the waiting work's last submit ended unknown: the server is read before the user's next step");
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoPendingWorkDidChangeNotification);
  readBack(workId, attemptId, Check::Asked, form, probe);
  return true;
}

void PendingWork::readBack(std::uint64_t workId, std::uint64_t attemptId, Check why, const Value& form,
                           const Probe& probe) {
  const auto self = shared_from_this();
  auto answered = [self, workId, attemptId, why, form](const SubmittedWorks::Read& read) {
    self->checked(workId, attemptId, why, form, read);
  };
  if (probe.endingUnknown) {
    SubmittedWorks::readEnding(form, probe.looked, probe.before, std::move(answered));
  } else {
    SubmittedWorks::readBefore(form, std::move(answered));
  }
}

void PendingWork::checked(std::uint64_t workId, std::uint64_t attemptId, Check why, const Value& form,
                          const SubmittedWorks::Read& read) {
  using SubmittedWorks::Told;
  enum class Next { Nothing, Published, Submit, NotMade, ReadFailed, NotKnown };
  Next next = Next::Nothing;
  bool announce = false;
  std::function<void(ReadBack)> settled;
  {
    const std::lock_guard files(filesMutex_);
    const std::lock_guard lock(mutex_);
    if (why == Check::Asked) settled = std::exchange(askedSettled_, {});
    if (workId == workId_ && attemptId == attemptId_ && phase_ == Phase::Checking && work_) {
      announce = visibleLocked();
      switch (read.told) {
        case Told::Failed:
          // Nothing was told: the ending stays as it was.
          phase_ = Phase::Failed;
          next = Next::ReadFailed;
          break;
        case Told::NotKnown:
          // No read will tell: none is made again, the user decides.
          phase_ = Phase::Failed;
          untoldWorkId_ = workId_;
          next = Next::NotKnown;
          break;
        case Told::Made:
          publishedLocked(read.made);
          next = Next::Published;
          break;
        case Told::Before:
        case Told::NotMade:
          if (read.told == Told::Before) work_->worksBefore = read.before;
          work_->endingUnknown = false;
          untoldWorkId_ = 0;
          if (why == Check::BeforeSubmit) {
            beginSubmitLocked();
            next = Next::Submit;
          } else {
            writeRecordLocked();
            phase_ = Phase::Failed;
            next = Next::NotMade;
          }
          break;
      }
    }
  }
  switch (next) {
    case Next::Nothing:
      break;
    case Next::Published:
      LOG_INFO("the server holds the work its lost submit made: published");
      announcePublished(form, announce);
      break;
    case Next::Submit:
      submit(workId, attemptId, form);
      break;
    case Next::NotMade:
      LOG_INFO("the server holds no work of the lost submit: the work waits for 重发");
      if (why == Check::LostReply) {
        postFailure(FailureToast::kNetworkFailure, form, announce);
      } else if (announce) {
        NSNotificationCenter::defaultCenter().postNotificationName(ZavoPendingWorkDidChangeNotification);
      }
      break;
    case Next::ReadFailed:
    case Next::NotKnown: {
      const bool failed = next == Next::ReadFailed;
      if (failed) {
        LOG_WARN("the works the server holds could not be read; the work waits for 重发, its ending unknown");
      } else {
        LOG_WARN("the works the server holds cannot tell whether the lost submit made the work; it waits for 重发, "
                 "its ending unknown");
      }
      // A lost submit's own failure is its connection's; after that, what
      // the read met, or that nothing could be told. The screen that asked
      // for the read asks the user what nothing could tell.
      std::string toast = FailureToast::kNetworkFailure;
      if (why != Check::LostReply) {
        toast = failed ? (read.refusal.empty() ? FailureToast::kNetworkFailure : read.refusal) : kEndingNotKnownToast;
      }
      if (why == Check::AtStart || why == Check::Asked) {
        if (announce && why == Check::Asked && failed) Alert::showAlert(toast);
        if (announce) NSNotificationCenter::defaultCenter().postNotificationName(ZavoPendingWorkDidChangeNotification);
      } else {
        postFailure(toast, form, announce);
      }
      break;
    }
  }
  // A work that failed while its account is away waits for it.
  if (!announce && (next == Next::NotMade || next == Next::ReadFailed || next == Next::NotKnown)) {
    followSignedInAccount();
  }
  if (!settled) return;
  switch (next) {
    case Next::Published:
    case Next::NotMade:
      settled(ReadBack::Known);
      break;
    case Next::NotKnown:
      settled(ReadBack::NotKnown);
      break;
    default:
      settled(ReadBack::Failed);
      break;
  }
}

void PendingWork::publishedLocked(const std::string& made) {
  published_[workId_] = made;
  leaveLocked();
}

void PendingWork::goneLocked() {
  gone_.insert(workId_);
  leaveLocked();
}

void PendingWork::leaveLocked() {
  stopTimerLocked();
  phase_ = Phase::None;
  work_.reset();
  thumbnail_.reset();
  ownerToken_.clear();
  storeReady_ = false;
  inFlight_.clear();
  workId_ = nextId();
  removeStore();
}

void PendingWork::heard(const ItemState::HeardRead& read) {
  using SubmittedWorks::Told;
  Value form;
  SubmittedWorks::Read told;
  {
    const std::lock_guard files(filesMutex_);
    const std::lock_guard lock(mutex_);
    // Only a work waiting with its ending unknown (a read of its own under
    // way tells it itself), by a read posted once its submit's reply was
    // lost: one posted before may have reached the server before the submit.
    if (!visibleLocked() || phase_ != Phase::Failed || !work_->endingUnknown || !work_->worksBefore ||
        read.postNumber <= unknownSince_) {
      return;
    }
    form = formLocked();
    const SubmittedWorks::Looked looked{work_->owner, work_->content, work_->photoCount};
    told = SubmittedWorks::toldByList(read.mod, read.act, read.form, read.envelope, looked,
                                      UploadRequests::activityOf(form), *work_->worksBefore);
    switch (told.told) {
      case Told::Made:
        publishedLocked(told.made);
        break;
      case Told::NotMade:
        work_->endingUnknown = false;
        untoldWorkId_ = 0;
        writeRecordLocked();
        break;
      default:
        return;
    }
  }
  if (told.told == Told::Made) {
    LOG_INFO("{}/{} lists the work the lost submit made ({}): published", read.mod, read.act, told.made);
    announcePublished(form, true);
  } else {
    LOG_INFO("{}/{} reaches below the works there before without the lost submit's work: it waits for 重发",
             read.mod, read.act);
    NSNotificationCenter::defaultCenter().postNotificationName(ZavoPendingWorkDidChangeNotification);
  }
}

void PendingWork::announcePublished(const Value& form, bool announce) {
  setIndicator(false);
  if (announce) {
    NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFinishNotification, form);
  } else {
    LOG_INFO("pending work: published for an account that has signed out");
  }
}

void PendingWork::writeRecordLocked() const {
  if (!work_) return;
  if (!AtomicFile::write(workFilePath(), toJSON(PendingWorkStore::recordOf(*work_, storeReady_)))) {
    LOG_ERROR("pending work: cannot rewrite its record {}", workFilePath());
  }
}

bool PendingWork::failLocked() {
  const bool running = runningLocked();
  if (running) phase_ = Phase::Failed;
  stopTimerLocked();
  return running;
}

void PendingWork::postFailure(const std::string& toast, const Value& object, bool announce) {
  setIndicator(false);
  if (!announce) {
    LOG_INFO("pending work: failed while its account is away ({}); it waits for that account", toast);
    return;
  }
  Alert::showAlert(toast);
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFailNotification, object);
}

void PendingWork::stopTimerLocked() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

Value PendingWork::formLocked() const {
  Value form = Value::object();
  // The sender's session: the current one while it is signed in, else the one it sent with.
  const bool sendersSession = work_ && SignedInAccount::userId() == work_->owner;
  form["access_token"] = sendersSession ? SignedInAccount::token() : ownerToken_;
  form["content"] = work_ ? work_->content : "";
  form["title"] = "";
  form["tags"] = work_ ? work_->tags : "";
  const bool square = !work_ || work_->SQU;
  form["type"] = square ? UploadRequests::kSquareType : UploadRequests::kActivityType;
  if (!square) form["actID"] = work_->actID.value_or("");
  return form;
}
