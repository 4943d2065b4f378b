#include "app/base/server/WritesInFlight.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/WritesInFlightFile.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/RunLoop.h"

namespace {

// Tickets held by requests still out at exit may end after statics go.
std::set<std::string>& outItems() {
  static NoDestructor<std::set<std::string>> items;
  return *items;
}

using Observer = std::function<void(const std::string&, bool)>;

std::vector<Observer>& observers() {
  static NoDestructor<std::vector<Observer>> all;
  return *all;
}

// An observer may begin or end another call while told: each is told from a copy.
void tell(const std::string& item, bool out) {
  const auto told = observers();
  for (const auto& changed : told) changed(item, out);
}

// Items are the signed-in account's: a call out for the account before a
// log-out (whose answer is dropped) keeps nothing from the next one.
std::string accountItem(const std::string& item, std::uint64_t account = SignedInAccount::generation()) {
  return std::to_string(account) + "/" + item;
}

// When an item's kept write may be read again (WritesInFlight::beginReadAgain).
struct ReadAgainTimes {
  bool out = false;
  double nextAt = 0;
  double wait = WritesInFlight::kReadAgainPace.least;
};

// The unknown writes of one account, as its file holds them, and the pace
// of their reads made again (for this run only: a relaunch reads each at once).
struct LoadedUnknownWrites {
  // The file they were read from ("" for no one signed in), and the
  // account it is of.
  std::string file;
  std::string account;
  std::vector<UnknownWrite> writes;
  std::map<std::string, ReadAgainTimes> readsAgain;
  // Which loading this is: a read's ending from before a relaunch or another
  // account's sign-in paces nothing.
  std::uint64_t loading = 0;
};

LoadedUnknownWrites& loadedUnknownWrites() {
  static NoDestructor<LoadedUnknownWrites> loaded;
  return *loaded;
}

constexpr const char* kUnknownWritesFolder = "unknownWrites";

// The item a write is kept under, as its kind names it from its facts; nullopt
// when no kind reads it, or its facts lack what its kind reads the item by.
std::optional<std::string> keptName(const UnknownWrite& write) {
  const auto* kind = ItemState::UnknownKinds::kindOf(write.item);
  if (kind == nullptr || kind->itemOf == nullptr) return std::nullopt;
  return kind->itemOf(write);
}

// The kept write of `item` among `writes`, or their end.
template <class Writes>
auto keptWrite(Writes& writes, const std::string& item) {
  return std::find_if(writes.begin(), writes.end(), [&item](const UnknownWrite& kept) { return kept.item == item; });
}

void writeUnknownWrites(const LoadedUnknownWrites& loaded);

// What the file holds for the signed-in account (WritesInFlightFile), each
// entry under the name its facts give it (an earlier version named a like by
// its feed id alone, a deletion by its group id alone), dropping what no read
// could settle, named in the log. When anything was dropped, renamed or read
// from an earlier form, the file is written again.
std::vector<UnknownWrite> readUnknownWrites(const std::string& file, const std::string& account) {
  std::vector<UnknownWrite> writes;
  auto read = WritesInFlightFile::read(file, account);
  bool changed = read.changed;
  for (auto& entry : read.entries) {
    UnknownWrite write{std::move(entry.item), std::move(entry.facts), 0};
    const auto name = keptName(write);
    if (!name) {
      LOG_WARN("unknown writes in {}: {} is dropped: no read could settle it (its kind, or the ids it needs, missing)",
               file, write.item);
      changed = true;
      continue;
    }
    if (*name != write.item) {
      LOG_INFO("unknown writes in {}: {} is kept as {}", file, write.item, *name);
      write.item = *name;
      changed = true;
    }
    // Two entries of one item (an old name and a new one): the later stands.
    if (const auto same = keptWrite(writes, write.item); same != writes.end()) {
      writes.erase(same);
      changed = true;
    }
    writes.push_back(std::move(write));
  }
  if (changed) writeUnknownWrites({file, account, writes, {}, 0});
  return writes;
}

void writeUnknownWrites(const LoadedUnknownWrites& loaded) {
  if (loaded.file.empty()) return;
  const auto files = NSFileManager::defaultManager();
  if (loaded.writes.empty()) {
    if (files->fileExistsAtPath(loaded.file) && !files->removeItemAtPath(loaded.file)) {
      LOG_WARN("unknown writes: {} could not be removed", loaded.file);
    }
    return;
  }
  const std::string folder = loaded.file.substr(0, loaded.file.rfind('/'));
  NSError error;
  if (!files->fileExistsAtPath(folder) && !files->createDirectoryAtPath_withIntermediateDirectories(folder, true, &error)) {
    LOG_ERROR("unknown writes: folder {} could not be made: {}", folder, error.description());
    return;
  }
  std::vector<WritesInFlightFile::Entry> entries;
  for (const auto& write : loaded.writes) entries.push_back({write.item, write.facts});
  if (!AtomicFile::write(loaded.file, WritesInFlightFile::text(entries, loaded.account), std::nullopt, &error)) {
    LOG_ERROR("unknown writes: {} could not be written: {}", loaded.file, error.description());
  }
}

std::uint64_t& loadings() {
  static std::uint64_t count = 0;
  return count;
}

// The signed-in account's writes, read from its file when the account (or
// the data folder) has changed since they were last read.
LoadedUnknownWrites& currentUnknownWrites() {
  auto& loaded = loadedUnknownWrites();
  const std::string file = WritesInFlight::unknownWritesFile();
  if (file != loaded.file || loaded.loading == 0) {
    const std::string account = SignedInAccount::userId().value_or("");
    loaded = LoadedUnknownWrites{file, account,
                                 file.empty() ? std::vector<UnknownWrite>() : readUnknownWrites(file, account), {},
                                 ++loadings()};
  }
  return loaded;
}

}  // namespace

void WriteTicket::end() {
  if (ended_) return;
  ended_ = true;
  outItems().erase(accountItem(item_, account_));
  if (account_ != SignedInAccount::generation()) return;
  tell(item_, false);
}

std::shared_ptr<WriteTicket> WritesInFlight::begin(const std::string& item) {
  const std::uint64_t account = SignedInAccount::generation();
  if (!outItems().insert(accountItem(item, account)).second) {
    LOG_INFO("{}: a call is out already, nothing more is asked", item);
    return nullptr;
  }
  auto ticket = std::make_shared<WriteTicket>(item, account);
  tell(item, true);
  return ticket;
}

void WritesInFlight::observe(std::function<void(const std::string& item, bool out)> changed) {
  observers().push_back(std::move(changed));
}

bool WritesInFlight::isOut(const std::string& item) { return outItems().count(accountItem(item)) > 0; }

std::string WritesInFlight::unknownWritesFile() {
  const std::optional<std::string> userId = SignedInAccount::userId();
  if (!userId || userId->empty()) return std::string();
  return Path::applcationSuppportDirectory() + "/" + kUnknownWritesFolder + "/" + Path::accountName(*userId) + ".json";
}

void WritesInFlight::keepUnknown(const std::string& item, Value facts) {
  auto& loaded = currentUnknownWrites();
  if (loaded.file.empty()) return;
  UnknownWrite write{item, std::move(facts), ServerCall::postsSoFar()};
  if (!keptName(write)) {
    LOG_WARN("{}: its write's ending is unknown, but no read could settle it: not kept", item);
    return;
  }
  LOG_INFO("{}: the ending of its write is unknown; kept until a read tells it", item);
  if (const auto same = keptWrite(loaded.writes, item); same != loaded.writes.end()) loaded.writes.erase(same);
  loaded.writes.push_back(std::move(write));
  writeUnknownWrites(loaded);
}

std::vector<UnknownWrite> WritesInFlight::unknownWrites() { return currentUnknownWrites().writes; }

std::optional<UnknownWrite> WritesInFlight::unknownWrite(const std::string& item) {
  const auto& writes = currentUnknownWrites().writes;
  const auto found = keptWrite(writes, item);
  if (found == writes.end()) return std::nullopt;
  return *found;
}

void WritesInFlight::settleUnknown(const std::string& item) {
  auto& loaded = currentUnknownWrites();
  const auto found = keptWrite(loaded.writes, item);
  if (found == loaded.writes.end()) return;
  LOG_INFO("{}: a read has told how its write ended", item);
  loaded.writes.erase(found);
  loaded.readsAgain.erase(item);
  writeUnknownWrites(loaded);
}

void WritesInFlight::readBackEnded(const std::string& item, bool told, Value facts) {
  if (told) {
    settleUnknown(item);
  } else {
    keepUnknown(item, std::move(facts));
  }
}

std::function<void(bool told)> WritesInFlight::beginReadAgain(const std::string& item) {
  auto& loaded = currentUnknownWrites();
  if (keptWrite(loaded.writes, item) == loaded.writes.end()) return nullptr;
  auto& times = loaded.readsAgain[item];
  if (times.out || Clock::now() < times.nextAt) return nullptr;
  times.out = true;
  return [item, loading = loaded.loading](bool told) {
    auto& now = loadedUnknownWrites();
    const auto found = now.readsAgain.find(item);
    // Settled meanwhile, or read for an account (or a run) since gone.
    if (now.loading != loading || found == now.readsAgain.end()) return;
    ReadAgainTimes& times = found->second;
    times.out = false;
    if (told) times.wait = kReadAgainPace.least;
    times.nextAt = Clock::now() + times.wait;
    if (!told) times.wait = std::min(times.wait * 2, kReadAgainPace.most);
    LOG_DEBUG("{}: read again ({}); next at the earliest in {:.0f} s", item, told ? "told" : "not told",
              times.nextAt - Clock::now());
  };
}

void WritesInFlight::forgetLoadedForTesting() { loadedUnknownWrites() = LoadedUnknownWrites(); }
