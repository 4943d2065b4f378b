// Whose the pending work is: what a start finds, and the works parked per
// account while another account is signed in.

#include <algorithm>

#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PendingWorkStore.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"

std::string PendingWork::parkedFolder() { return Path::dataDirectory() + "/pendingWorks"; }

std::string PendingWork::parkedFolderOf(const std::string& owner) {
  return parkedFolder() + "/" + Path::accountName(owner);
}

void PendingWork::restore() {
  const std::string viewer = SignedInAccount::userId().value_or("");
  const std::string token = SignedInAccount::token();
  const std::lock_guard files(filesMutex_);
  mendCutShortMoveLocked();
  adoptStoreLocked(viewer, token);
  followLocked(viewer, token, false);
}

void PendingWork::mendCutShortMoveLocked() {
  using PendingWorkStore::Layout;
  const Layout here = PendingWorkStore::live();
  const auto someOf = [](const Layout& layout) {
    const auto items = layout.contents();
    return std::any_of(items.begin(), items.end(), [](const std::string& path) { return PendingWorkStore::exists(path); });
  };
  const auto files = NSFileManager::defaultManager();
  if (PendingWorkStore::exists(here.record)) {
    // A parking cut short: the account's folder holds what moved first, not the record.
    const auto text = files->stringWithContentsOfFile(here.record);
    const auto fields = text ? parseJSON(*text) : std::nullopt;
    const auto work = fields ? PendingWorkStore::workOf(*fields) : std::nullopt;
    if (!work || work->owner.empty()) return;
    const std::string folder = parkedFolderOf(work->owner);
    const Layout parked = PendingWorkStore::parkedIn(folder);
    if (!PendingWorkStore::exists(folder) || PendingWorkStore::exists(parked.record) || !someOf(parked)) return;
    if (!PendingWorkStore::move(parked, here)) {
      LOG_ERROR("pending work: a parking into {} was cut short and cannot be undone", folder);
      return;
    }
    PendingWorkStore::removeIfPresent(folder);
    LOG_WARN("pending work: a parking into {} was cut short; the store is whole again at {}", folder, here.record);
    return;
  }
  if (!someOf(here)) return;
  // A coming back cut short: one parked folder holds the record, without what came back first.
  const auto names = files->contentsOfDirectoryAtPath(parkedFolder());
  std::vector<std::string> owners;
  for (const auto& name : names.value_or(std::vector<std::string>{})) {
    const Layout parked = PendingWorkStore::parkedIn(parkedFolder() + "/" + name);
    const auto items = here.contents();
    const auto parkedItems = parked.contents();
    bool complement = PendingWorkStore::exists(parked.record);
    for (std::size_t i = 0; complement && i < items.size(); ++i) {
      complement = !PendingWorkStore::exists(items[i]) || !PendingWorkStore::exists(parkedItems[i]);
    }
    if (complement) owners.push_back(parkedFolder() + "/" + name);
  }
  if (owners.size() != 1) return;
  if (!PendingWorkStore::move(here, PendingWorkStore::parkedIn(owners.front()))) {
    LOG_ERROR("pending work: a parked work's coming back from {} was cut short and cannot be undone", owners.front());
    return;
  }
  LOG_WARN("pending work: a parked work's coming back from {} was cut short; it is whole there again",
           owners.front());
}

void PendingWork::adoptStoreLocked(const std::string& viewer, const std::string& token,
                                   std::optional<std::uint64_t> storingWorkId) {
  const std::string recordPath = workFilePath();
  NSError error;
  const auto text = NSFileManager::defaultManager()->stringWithContentsOfFile(recordPath, &error);
  if (!text) {
    const std::string left = PendingWorkStore::presentItems(PendingWorkStore::live());
    if (!left.empty()) {
      // Rows or photo files without a record belong to no work.
      LOG_WARN("pending work: no record at {}; removing what is left of a store ({})", recordPath, left);
      removeStore();
    }
    return;
  }
  auto fields = parseJSON(*text);
  auto work = fields ? PendingWorkStore::workOf(*fields) : std::nullopt;
  if (!work) {
    LOG_ERROR("pending work: the record {} cannot be read; removing the store ({})", recordPath,
              PendingWorkStore::presentItems(PendingWorkStore::live()));
    removeStore();
    return;
  }
  if (work->owner.empty()) {
    // Written by an earlier version, which dropped the work at every log-out:
    // it is the work of the account still signed in. With no one signed in
    // no account can be told, and none may be handed another's work.
    if (viewer.empty()) {
      LOG_ERROR("pending work: the record {} names no account and no one is signed in; removing the store ({})",
                recordPath, PendingWorkStore::presentItems(PendingWorkStore::live()));
      removeStore();
      return;
    }
    work->owner = viewer;
    (*fields)[PendingWorkStore::kOwnerKey] = viewer;
    if (!AtomicFile::write(recordPath, toJSON(*fields))) {
      LOG_ERROR("pending work: cannot write the account into its record {}", recordPath);
    }
    LOG_INFO("pending work: the record {} of an earlier version is the signed-in account's", recordPath);
  }
  std::size_t rows = PendingWorkStore::readRows().size();
  bool ready = rows == work->photoCount;
  if (const auto stored = fields->find(PendingWorkStore::kStoredKey); stored != fields->end()) {
    // This version's record is written first and marked once the rest is.
    const bool marked = stored->is_boolean() && stored->get<bool>();
    bool photos = true;
    for (std::size_t i = 0; photos && i < work->photoCount; ++i) photos = PendingWorkStore::exists(photoPath(i));
    if (marked && photos && !ready && !storingWorkId) {
      // Stored in its account's parked folder, where no rows are written: its
      // photos are whole, and none of them was sent yet.
      LOG_INFO("pending work: the rows of {} are made for its {} stored photos", recordPath, work->photoCount);
      ready = PendingWorkStore::writeRows(work->photoCount, work->content);
      rows = PendingWorkStore::readRows().size();
    }
    ready = ready && marked && photos;
  }
  if (!ready && !storingWorkId && !PendingWorkStore::canBeMadeAgain(*work)) {
    LOG_ERROR("pending work: the store of {} was cut short ({} of {} rows) and its photos cannot be made again; "
              "removing it ({})",
              recordPath, rows, work->photoCount, PendingWorkStore::presentItems(PendingWorkStore::live()));
    removeStore();
    return;
  }
  const std::lock_guard lock(mutex_);
  ownerToken_ = work->owner == viewer ? token : "";
  work_ = work;
  workId_ = storingWorkId.value_or(nextId());
  attemptId_ = nextId();
  phase_ = Phase::Failed;
  firstAttempt_ = false;
  if (storingWorkId) {
    // Its storing goes on here; "重发" meanwhile waits for it.
    storing_ = true;
    storeReady_ = false;
    LOG_INFO("a pending work of {} photos waits for 重发; its photos are still being stored", work->photoCount);
    return;
  }
  storing_ = false;
  storeReady_ = ready;
  LOG_INFO("a pending work of {} photos waits for 重发", work->photoCount);
  if (ready && work->endingUnknown && work->owner == viewer) {
    // Its last submit went out and how it ended is not known: the server is
    // read before the work shows as failed (another account's waits for its
    // own sign-in, when it comes back here).
    LOG_INFO("pending work: its last submit ended unknown; the works the server holds are read first");
    checkAtStartLocked();
  }
  if (!ready) {
    LOG_WARN("pending work: the store of {} was cut short ({} of {} rows); its photos are made again from the "
             "photo library",
             recordPath, rows, work->photoCount);
    startStoringLocked({});
  }
}

void PendingWork::followSignedInAccount() {
  const std::string viewer = SignedInAccount::userId().value_or("");
  const std::string token = SignedInAccount::token();
  const std::lock_guard files(filesMutex_);
  followLocked(viewer, token, false);
}

bool PendingWork::followLocked(const std::string& viewer, const std::string& token, bool makeRoom) {
  const bool viewerParked = !viewer.empty() && PendingWorkStore::exists(parkedFolderOf(viewer));
  {
    const std::lock_guard lock(mutex_);
    if (work_ && work_->owner == viewer) {
      // The sender is back (or never left): its requests go with its session now.
      ownerToken_ = token;
      return false;
    }
    if (work_) {
      // An attempt under way finishes for its sender, unless the slot is wanted.
      if (!makeRoom && !viewerParked && busyLocked()) return false;
      // A work that cannot move keeps its place, and the viewer's stays parked.
      if (!parkLocked()) return false;
    }
  }
  return viewerParked && unparkLocked(viewer, token);
}

bool PendingWork::parkLocked() {
  const std::string owner = work_->owner;
  const std::string folder = parkedFolderOf(owner);
  const auto files = NSFileManager::defaultManager();
  if (PendingWorkStore::exists(folder)) {
    // One work an account: the one parked is never overwritten.
    LOG_ERROR("pending work: account {} has a work parked in {} already; its other work stays at {}", owner, folder,
              workFilePath());
    return false;
  }
  if (!files->createDirectoryAtPath_withIntermediateDirectories(folder, true) ||
      !PendingWorkStore::move(PendingWorkStore::live(), PendingWorkStore::parkedIn(folder))) {
    LOG_ERROR("pending work: cannot park the work of account {} in {}; it stays at {}", owner, folder,
              workFilePath());
    if (PendingWorkStore::presentItems(PendingWorkStore::parkedIn(folder)).empty()) {
      PendingWorkStore::removeIfPresent(folder);
    }
    return false;
  }
  // A storing under way goes on into the parked folder.
  if (storing_) parkedStorings_[workId_] = owner;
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
  LOG_INFO("pending work: parked until its account signs in again ({})", folder);
  return true;
}

bool PendingWork::unparkLocked(const std::string& viewer, const std::string& token) {
  const std::string folder = parkedFolderOf(viewer);
  // What a finished work left behind would be taken for this one's.
  if (const std::string left = PendingWorkStore::presentItems(PendingWorkStore::live()); !left.empty()) {
    LOG_WARN("pending work: removing what is left of a store ({}) before a parked work comes back", left);
    removeStore();
  }
  if (!PendingWorkStore::move(PendingWorkStore::parkedIn(folder), PendingWorkStore::live())) {
    LOG_ERROR("pending work: the parked work in {} cannot come back; it stays parked", folder);
    return false;
  }
  PendingWorkStore::removeIfPresent(folder);
  LOG_INFO("pending work: the account's parked work is back ({})", folder);
  std::optional<std::uint64_t> storing;
  {
    const std::lock_guard lock(mutex_);
    const auto parked = std::find_if(parkedStorings_.begin(), parkedStorings_.end(),
                                     [&viewer](const auto& entry) { return entry.second == viewer; });
    if (parked != parkedStorings_.end()) {
      storing = parked->first;
      parkedStorings_.erase(parked);
    }
  }
  adoptStoreLocked(viewer, token, storing);
  const std::lock_guard lock(mutex_);
  if (work_ && work_->owner != viewer) {
    LOG_ERROR("pending work: the work parked in {} is another account's; parked again", folder);
    parkLocked();
  }
  return work_ && work_->owner == viewer;
}

std::optional<std::string> PendingWork::storingFolderLocked(std::uint64_t workId) const {
  const std::lock_guard lock(mutex_);
  if (work_ && workId == workId_) return std::string();
  if (const auto parked = parkedStorings_.find(workId); parked != parkedStorings_.end()) {
    return parkedFolderOf(parked->second);
  }
  return std::nullopt;
}
