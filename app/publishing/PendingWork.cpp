#include "app/publishing/PendingWork.h"

#include <algorithm>

#include "app/base/model/ImageObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIApplication.h"

namespace {

using Rows = std::vector<std::shared_ptr<ImageObject>>;
using ImageKind = PickedPhotoInfo::ImageKind;

std::mutex sharedMutex;
std::shared_ptr<PendingWork> sharedWork;

// The record's key of a work written by this version: absent in a record of
// an earlier version, which wrote the record last, once everything else was
// stored.
constexpr const char* kStoredKey = "stored";
// The record's key of the account that sent the work; absent in a record of
// an earlier version.
constexpr const char* kOwnerKey = "owner";

// The user id of the account signed in now; empty when no one is.
std::string signedInUser() { return SignedInAccount::userId().value_or(""); }

void setIndicator(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

Rows readRows() { return DataBaseTool::getAllImage().value_or(Rows{}); }

bool isAttachmentId(const std::string& text) {
  return !text.empty() && text != "0" && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string attachIdOf(const std::shared_ptr<ImageObject>& row) { return row ? row->attatch_id.value_or("0") : "0"; }

const char* kindName(ImageKind kind) { return kind == ImageKind::FullScreen ? "fullScreen" : "fullResolution"; }

Value recordOf(const PendingWork::Work& work, bool stored) {
  Value fields = {{"content", work.content}, {"tags", work.tags}, {"SQU", work.SQU}, {"photoCount", work.photoCount}};
  if (work.actID) fields["actID"] = *work.actID;
  if (!work.sources.empty()) {
    Value sources = Value::array();
    for (const auto& source : work.sources) {
      sources.push_back({{"url", source.referenceURL}, {"kind", kindName(source.kind)}});
    }
    fields["sources"] = std::move(sources);
  }
  fields[kStoredKey] = stored;
  fields[kOwnerKey] = work.owner;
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
  if (fields.contains(kOwnerKey) && fields[kOwnerKey].is_string()) work.owner = fields[kOwnerKey].get<std::string>();
  if (const auto sources = fields.find("sources"); sources != fields.end() && sources->is_array()) {
    for (const auto& entry : *sources) {
      if (!entry.is_object()) return std::nullopt;
      PendingWork::PhotoSource source;
      source.referenceURL = entry.value("url", "");
      source.kind = entry.value("kind", "") == "fullScreen" ? ImageKind::FullScreen : ImageKind::FullResolution;
      work.sources.push_back(std::move(source));
    }
    if (work.sources.size() != work.photoCount) work.sources.clear();
  }
  return work;
}

// Every photo can be made again from the library.
bool canBeMadeAgain(const PendingWork::Work& work) {
  return work.sources.size() == work.photoCount &&
         std::none_of(work.sources.begin(), work.sources.end(),
                      [](const auto& source) { return source.referenceURL.empty(); });
}

void removeIfPresent(const std::string& path) {
  const auto files = NSFileManager::defaultManager();
  if (files->fileExistsAtPath(path) && !files->removeItemAtPath(path)) LOG_WARN("cannot remove {}", path);
}

std::vector<std::string> databaseFiles() {
  const std::string database = PendingWork::databasePath();
  return {database, database + "-journal", database + "-wal", database + "-shm"};
}

// Every item of the store where the upload reads it: the database with its
// journals, the record, the photo folder.
std::vector<std::string> storeItems() {
  std::vector<std::string> items = databaseFiles();
  items.push_back(PendingWork::workFilePath());
  items.push_back(PendingWork::photoFolder());
  return items;
}

std::string lastComponent(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Moves each item of `from` that is there to the same place in `to`; on a
// failure what was moved goes back. Answers whether everything moved.
bool moveItems(const std::vector<std::string>& from, const std::vector<std::string>& to) {
  const auto files = NSFileManager::defaultManager();
  std::vector<std::size_t> moved;
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (!files->fileExistsAtPath(from[i])) continue;
    NSError error;
    if (files->moveItemAtPath_toPath(from[i], to[i], &error)) {
      moved.push_back(i);
      continue;
    }
    LOG_ERROR("pending work: cannot move {} to {}: {}", from[i], to[i], error.description());
    for (const std::size_t back : moved) {
      if (!files->moveItemAtPath_toPath(to[back], from[back])) LOG_ERROR("pending work: cannot move {} back", to[back]);
    }
    return false;
  }
  return true;
}

// The items of the store parked in `folder`, in the order of storeItems().
std::vector<std::string> parkedItems(const std::string& folder) {
  std::vector<std::string> items;
  for (const auto& item : storeItems()) items.push_back(folder + "/" + lastComponent(item));
  return items;
}

// The files of a store that are there, for a log line.
std::string presentFiles() {
  const auto files = NSFileManager::defaultManager();
  std::vector<std::string> present;
  for (const auto& path : databaseFiles()) {
    if (files->fileExistsAtPath(path)) present.push_back(path);
  }
  for (const auto& path : {PendingWork::workFilePath(), PendingWork::photoFolder()}) {
    if (files->fileExistsAtPath(path)) present.push_back(path);
  }
  std::string text;
  for (const auto& path : present) text += (text.empty() ? "" : ", ") + path;
  return text;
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
std::string PendingWork::parkedFolder() { return Path::dataDirectory() + "/pendingWorks"; }
std::string PendingWork::parkedFolderOf(const std::string& owner) {
  // A user id comes from the server: only a short plain id names the folder as
  // it is, anything else by its digest, so no id reaches another path.
  const bool plain = !owner.empty() && owner.size() <= 64 && std::all_of(owner.begin(), owner.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
  });
  if (plain) return parkedFolder() + "/u" + owner;
  std::string name = "x";
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const std::uint8_t byte : Crypto::sha384(owner)) {
    name += kDigits[byte >> 4];
    name += kDigits[byte & 15];
  }
  return parkedFolder() + "/" + name;
}

void PendingWork::removeRowsAndPhotos() {
  for (const auto& path : databaseFiles()) removeIfPresent(path);
  // Photo files of an earlier, larger work go as well: none outlives its store.
  removeIfPresent(photoFolder());
}

void PendingWork::removeStore() {
  removeRowsAndPhotos();
  removeIfPresent(workFilePath());
}

void PendingWork::restore() {
  const std::string viewer = signedInUser();
  const std::string token = SignedInAccount::token();
  const std::lock_guard files(filesMutex_);
  adoptStoreLocked(viewer, token);
  followLocked(viewer, token, false);
}

void PendingWork::adoptStoreLocked(const std::string& viewer, const std::string& token) {
  const std::string recordPath = workFilePath();
  NSError error;
  const auto text = NSFileManager::defaultManager()->stringWithContentsOfFile(recordPath, &error);
  if (!text) {
    const std::string left = presentFiles();
    if (!left.empty()) {
      // Rows or photo files without a record belong to no work.
      LOG_WARN("pending work: no record at {}; removing what is left of a store ({})", recordPath, left);
      removeStore();
    }
    return;
  }
  auto fields = parseJSON(*text);
  auto work = fields ? workOf(*fields) : std::nullopt;
  if (!work) {
    LOG_ERROR("pending work: the record {} cannot be read; removing the store ({})", recordPath, presentFiles());
    removeStore();
    return;
  }
  if (work->owner.empty()) {
    // Written by an earlier version, which dropped the work at every log-out:
    // it is the work of the account still signed in. With no one signed in
    // no account can be told, and none may be handed another's work.
    if (viewer.empty()) {
      LOG_ERROR("pending work: the record {} names no account and no one is signed in; removing the store ({})",
                recordPath, presentFiles());
      removeStore();
      return;
    }
    work->owner = viewer;
    (*fields)[kOwnerKey] = viewer;
    if (!AtomicFile::write(recordPath, toJSON(*fields))) {
      LOG_ERROR("pending work: cannot write the account into its record {}", recordPath);
    }
    LOG_INFO("pending work: the record {} of an earlier version is the signed-in account's", recordPath);
  }
  const std::size_t rows = readRows().size();
  bool ready = rows == work->photoCount;
  if (const auto stored = fields->find(kStoredKey); stored != fields->end()) {
    // This version's record is written first and marked once the rest is.
    ready = ready && stored->is_boolean() && stored->get<bool>();
    for (std::size_t i = 0; ready && i < work->photoCount; ++i) {
      ready = NSFileManager::defaultManager()->fileExistsAtPath(photoPath(i));
    }
  }
  if (!ready && !canBeMadeAgain(*work)) {
    LOG_ERROR("pending work: the store of {} was cut short ({} of {} rows) and its photos cannot be made again; "
              "removing it ({})",
              recordPath, rows, work->photoCount, presentFiles());
    removeStore();
    return;
  }
  const std::lock_guard lock(mutex_);
  ownerToken_ = work->owner == viewer ? token : "";
  work_ = work;
  workId_ = nextId();
  attemptId_ = nextId();
  phase_ = Phase::Failed;
  storeReady_ = ready;
  LOG_INFO("a pending work of {} photos waits for 重发", work->photoCount);
  if (!ready) {
    LOG_WARN("pending work: the store of {} was cut short ({} of {} rows); its photos are made again from the "
             "photo library",
             recordPath, rows, work->photoCount);
    startStoringLocked({});
  }
}

void PendingWork::followSignedInAccount() {
  const std::string viewer = signedInUser();
  const std::string token = SignedInAccount::token();
  const std::lock_guard files(filesMutex_);
  followLocked(viewer, token, false);
}

void PendingWork::followLocked(const std::string& viewer, const std::string& token, bool makeRoom) {
  const bool viewerParked =
      !viewer.empty() && NSFileManager::defaultManager()->fileExistsAtPath(parkedFolderOf(viewer));
  {
    const std::lock_guard lock(mutex_);
    if (work_ && work_->owner == viewer) {
      // The sender is back (or never left): its requests go with its session now.
      ownerToken_ = token;
      return;
    }
    if (work_) {
      // An attempt under way finishes for its sender, unless the slot is wanted.
      if (!makeRoom && !viewerParked && busyLocked()) return;
      parkLocked();
    }
  }
  if (viewerParked) unparkLocked(viewer, token);
}

void PendingWork::parkLocked() {
  const std::string owner = work_->owner;
  stopTimerLocked();
  // Late replies of its attempt carry the old ids and change nothing.
  workId_ = nextId();
  attemptId_ = nextId();
  phase_ = Phase::None;
  work_.reset();
  inFlight_.clear();
  thumbnail_.reset();
  ownerToken_.clear();
  storeReady_ = false;
  storing_ = false;
  firstAttempt_ = false;
  const std::string folder = parkedFolderOf(owner);
  const auto files = NSFileManager::defaultManager();
  if (files->fileExistsAtPath(folder)) {
    // One work an account: a second cannot be made, so this one is left over.
    LOG_ERROR("pending work: a parked work was left in {}; it gives way to the newer one", folder);
    removeIfPresent(folder);
  }
  if (!files->createDirectoryAtPath_withIntermediateDirectories(folder, true) ||
      !moveItems(storeItems(), parkedItems(folder))) {
    LOG_ERROR("pending work: cannot park the work of account {} in {}; it is removed", owner, folder);
    removeStore();
    removeIfPresent(folder);
    return;
  }
  LOG_INFO("pending work: parked until its account signs in again ({})", folder);
}

void PendingWork::unparkLocked(const std::string& viewer, const std::string& token) {
  const std::string folder = parkedFolderOf(viewer);
  // What a finished work left behind would be taken for this one's.
  if (const std::string left = presentFiles(); !left.empty()) {
    LOG_WARN("pending work: removing what is left of a store ({}) before a parked work comes back", left);
    removeStore();
  }
  if (!moveItems(parkedItems(folder), storeItems())) {
    LOG_ERROR("pending work: the parked work in {} cannot come back; it stays parked", folder);
    return;
  }
  removeIfPresent(folder);
  LOG_INFO("pending work: the account's parked work is back ({})", folder);
  adoptStoreLocked(viewer, token);
  const std::lock_guard lock(mutex_);
  if (work_ && work_->owner != viewer) {
    LOG_ERROR("pending work: the work parked in {} is another account's; parked again", folder);
    parkLocked();
  }
}

bool PendingWork::visibleLocked() const { return work_ && SignedInAccount::userId() == work_->owner; }

UploadStatus PendingWork::status() const {
  const std::lock_guard lock(mutex_);
  if (!visibleLocked()) return UploadStatusFinished;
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

PendingWork::WorkState PendingWork::stateOf(std::uint64_t workId) const {
  const std::lock_guard lock(mutex_);
  if (work_ && workId == workId_) {
    if (!visibleLocked()) return WorkState::Dropped;
    return phase_ == Phase::Failed ? WorkState::Failed : WorkState::Sending;
  }
  return published_.contains(workId) ? WorkState::Published : WorkState::Dropped;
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

bool PendingWork::busyLocked() const {
  return phase_ == Phase::Storing || phase_ == Phase::Uploading || phase_ == Phase::Submitting || !inFlight_.empty();
}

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
  for (const auto& path : databaseFiles()) paths.push_back(path);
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
  // A source for every photo, or none: a work is made again whole or not at all.
  if (work.sources.size() != photos.size()) work.sources.clear();
  {
    const std::lock_guard files(filesMutex_);
    // Another account's work leaves the slot, running or not; this account's stays.
    followLocked(viewer, token, true);
    const std::lock_guard lock(mutex_);
    if (!busyLocked()) {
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
      if (!AtomicFile::write(workFilePath(), toJSON(recordOf(work, false)))) {
        LOG_ERROR("pending work: cannot write its record {}", workFilePath());
      }
      startStoringLocked(std::move(photos));
      return true;
    }
  }
  LOG_INFO("send refused: the pending work is still being published");
  Alert::showAlert(kBusyToast);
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

bool PendingWork::isCurrent(std::uint64_t workId) const {
  const std::lock_guard lock(mutex_);
  return workId == workId_;
}

bool PendingWork::store(std::uint64_t workId, const Work& work, std::vector<std::shared_ptr<UIImage>> photos,
                        const Policy& policy) {
  const auto step = [&policy](StoreStep reached, std::size_t written) {
    if (policy.storeStep) policy.storeStep(reached, written);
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
    if (!isCurrent(workId)) return false;
    // What an earlier work (or an earlier try at this one) left goes first.
    removeRowsAndPhotos();
    const std::string folder = photoFolder();
    const bool made = NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(folder, true);
    LOG_INFO("{}", made ? "文件夹创建成功" : "文件夹创建失败");
  }
  for (std::size_t i = 0; i < jpegs.size(); ++i) {
    {
      const std::lock_guard files(filesMutex_);
      if (!isCurrent(workId)) return false;
      const std::string path = photoPath(i);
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
    if (!isCurrent(workId)) return false;
    DataBaseTool::creatTable();
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
      ImageObject row;
      row.img_url = photoPath(i);
      row.image_id = std::to_string(i);
      row.content = work.content;
      DataBaseTool::insertImage(row);
    }
    if (readRows().size() != work.photoCount) return false;
  }
  step(StoreStep::RowsWritten, jpegs.size());
  {
    const std::lock_guard files(filesMutex_);
    if (!isCurrent(workId)) return false;
    if (!AtomicFile::write(workFilePath(), toJSON(recordOf(work, true)))) {
      LOG_ERROR("pending work: cannot mark its record {} stored", workFilePath());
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
  {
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
      phase_ = Phase::Submitting;
      form = formLocked();
      form["attach_ids"] = UploadRequests::joinedAttachIds(rows, false);
      workId = workId_;
      attemptId = attemptId_;
    }
  }
  if (workId == 0) {
    postFailure(kUnreadablePhotoToast, form, announce);
    if (!announce) followSignedInAccount();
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
  bool announce = false;
  {
    const std::lock_guard lock(mutex_);
    if (workId != workId_ || attemptId != attemptId_ || phase_ != Phase::Submitting) return;
    announce = visibleLocked();
    if (accepted) {
      published_.insert(workId_);
      phase_ = Phase::None;
      work_.reset();
      thumbnail_.reset();
      ownerToken_.clear();
      storeReady_ = false;
      workId_ = nextId();
    } else {
      failLocked();
    }
  }
  if (!accepted) {
    postFailure(toast.empty() ? FailureToast::kNetworkFailure : toast, form, announce);
    if (!announce) followSignedInAccount();
    return;
  }
  {
    const std::lock_guard files(filesMutex_);
    removeStore();
  }
  setIndicator(false);
  if (announce) {
    NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFinishNotification, form);
  } else {
    LOG_INFO("pending work: published for an account that has signed out");
  }
}

bool PendingWork::failLocked() {
  const bool running = phase_ == Phase::Uploading || phase_ == Phase::Submitting || phase_ == Phase::Storing;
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
