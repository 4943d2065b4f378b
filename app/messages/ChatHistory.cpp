#include "app/messages/ChatHistory.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "platform/foundation/Text.h"

namespace {

// Where a first read without a total puts its newest message: far from 0, so
// that older pages read without a total have places below it.
constexpr long long kUnanchoredNewest = ChatHistory::kLargestTotal;

}  // namespace

std::optional<long long> ChatHistory::countIn(const std::string& text) {
  const std::string trimmed = Text::stringByTrimmingWhitespaceAndNewlines(text);
  long long count = 0;
  const char* const end = trimmed.data() + trimmed.size();
  const auto [stop, error] = std::from_chars(trimmed.data(), end, count);
  if (trimmed.empty() || error != std::errc() || stop != end || count < 0) return std::nullopt;
  return count;
}

bool ChatHistory::isId(const std::string& identifier) {
  return !identifier.empty() && identifier.front() != kMadeUpMark;
}

int ChatHistory::servedPageSize(int limit) const {
  const auto served = servedPageSizes_.find(limit);
  return served != servedPageSizes_.end() ? served->second : std::max(limit, 1);
}

std::optional<long long> ChatHistory::placeOf(const std::string& id) const {
  if (!isId(id)) return std::nullopt;
  const auto found = placeOfId_.find(id);
  return found == placeOfId_.end() ? std::nullopt : std::optional(found->second);
}

bool ChatHistory::shows(const std::string& id) const {
  const auto place = placeOf(id);
  return place && !shown_.empty() && *place >= shownTop_ &&
         *place < shownTop_ + static_cast<long long>(shown_.size());
}

std::optional<long long> ChatHistory::newestPlace() const {
  return byPlace_.empty() ? std::nullopt : std::optional(byPlace_.rbegin()->first);
}

std::optional<long long> ChatHistory::topPlace() const {
  return shown_.empty() ? std::nullopt : std::optional(shownTop_);
}

bool ChatHistory::reachesStart() const {
  if (shown_.empty()) return false;
  return (first_ && shownTop_ <= *first_) || (anchored_ && shownTop_ <= 0);
}

std::optional<int> ChatHistory::pageAbove(int limit) const {
  if (shown_.empty() || reachesStart()) return std::nullopt;
  // The place just above the top, counted from the newest end as the
  // server counts its pages.
  const long long fromNewest = std::max(0LL, total_ - shownTop_);
  const long long page = fromNewest / servedPageSize(limit) + 1;
  return static_cast<int>(std::min<long long>(page, std::numeric_limits<int>::max()));
}

void ChatHistory::moveEverything(long long by) {
  std::map<long long, std::shared_ptr<ChatMessage>> moved;
  for (auto& [place, message] : byPlace_) moved.emplace_hint(moved.end(), place + by, std::move(message));
  byPlace_ = std::move(moved);
  for (auto& [id, place] : placeOfId_) place += by;
  if (first_) *first_ += by;
  shownTop_ += by;
  total_ = std::max(0LL, total_ + by);
}

void ChatHistory::forgetBelow(long long place) {
  for (auto it = byPlace_.begin(); it != byPlace_.end() && it->first < place;) {
    const auto id = placeOfId_.find(it->second->identifier());
    if (id != placeOfId_.end() && id->second == it->first) placeOfId_.erase(id);
    it = byPlace_.erase(it);
  }
  if (first_ && *first_ < place) first_.reset();
}

void ChatHistory::forgetEverything() {
  byPlace_.clear();
  placeOfId_.clear();
  first_.reset();
  total_ = 0;
  anchored_ = false;
}

std::optional<long long> ChatHistory::placeOfNewest(const Read& read, bool* startsAgain) {
  const long long count = static_cast<long long>(read.messages.size());
  const bool lastPage = read.totalPages ? read.page >= *read.totalPages : (read.limit > 0 && count < read.limit);
  // From the reply's total: its pages are counted from the newest message.
  // A page before the last holds a whole page of the server's size.
  const long long size = (!lastPage || read.limit <= 0) && count > 0 ? count : servedPageSize(read.limit);
  std::optional<long long> fromTotal;
  const bool usableTotal = read.totalCount && *read.totalCount >= 0 && *read.totalCount <= kLargestTotal;
  if (usableTotal && read.page >= 1) {
    // A first page begins at the newest end; a later one that is the last
    // by the server's page count holds its first messages.
    const bool lastByCount = read.page > 1 && read.totalPages && read.page >= *read.totalPages && count > 0;
    fromTotal = lastByCount ? count - 1 : *read.totalCount - 1 - static_cast<long long>(read.page - 1) * size;
  }
  // From what is known: the read is consecutive, so each message it shares
  // says where its newest stands.
  std::optional<long long> fromKnown;
  // As the read's message known at the newest place says.
  std::optional<long long> fromNewestKnown;
  long long newestKnown = -1;
  bool agrees = true;
  for (long long j = 0; j < count; ++j) {
    const auto known = placeOf(read.messages[static_cast<std::size_t>(j)]->identifier());
    if (!known) continue;
    const long long newest = *known + (count - 1 - j);
    if (!fromKnown) {
      fromKnown = newest;
    } else if (*fromKnown != newest) {
      agrees = false;
    }
    if (*known > newestKnown) {
      newestKnown = *known;
      fromNewestKnown = newest;
    }
  }
  if (!agrees) {
    // What is known disagrees with itself (a page read without a total was
    // placed as if nothing came in, or the server changed): the newest of
    // it stands with the read, and what lies below the read is forgotten,
    // to be read again.
    fromKnown = fromNewestKnown;
    forgetBelow(*fromKnown - (count - 1));
    *startsAgain = true;
  }
  if (fromTotal) {
    if (fromKnown && *fromKnown != *fromTotal) {
      moveEverything(*fromTotal - *fromKnown);
    } else if (!fromKnown && !anchored_ && !byPlace_.empty()) {
      // What is known was placed without a total and shares nothing with
      // this read: a first page is the newest, and is kept alone.
      if (read.page != 1) return std::nullopt;
      forgetEverything();
      *startsAgain = true;
    }
    anchored_ = true;
    return fromTotal;
  }
  if (fromKnown) return fromKnown;
  if (read.page == 1) {
    // Newer than all that is known, by a gap no total tells: the chat
    // starts again from it (what it knew is read again as the reads above
    // reach it).
    if (!byPlace_.empty()) {
      forgetEverything();
      *startsAgain = true;
    }
    return kUnanchoredNewest;
  }
  if (byPlace_.empty()) return std::nullopt;
  // As if nothing came in since the last total.
  return total_ - 1 - static_cast<long long>(read.page - 1) * size;
}

void ChatHistory::put(long long place, const std::shared_ptr<ChatMessage>& message, Change& change,
                      std::vector<long long>& replacedPlaces) {
  if (place < 0 || !message) return;
  const std::string& identifier = message->identifier();
  const auto existing = byPlace_.find(place);
  if (existing != byPlace_.end()) {
    // Known already: the message shown stays.
    if (existing->second->identifier() == identifier) return;
    // Another message at this place: the read stands.
    const auto formerId = placeOfId_.find(existing->second->identifier());
    if (formerId != placeOfId_.end() && formerId->second == place) placeOfId_.erase(formerId);
    existing->second = message;
    replacedPlaces.push_back(place);
  } else {
    byPlace_.emplace(place, message);
  }
  if (isId(identifier)) {
    const auto [known, inserted] = placeOfId_.try_emplace(identifier, place);
    if (!inserted && known->second != place) {
      // One message, one place.
      byPlace_.erase(known->second);
      replacedPlaces.push_back(known->second);
      known->second = place;
    }
  }
  change.added.push_back(message);
}

void ChatHistory::markStart(const Read& read, long long newest) {
  const long long count = static_cast<long long>(read.messages.size());
  if (count == 0) return;
  const bool lastPage = read.totalPages ? read.page >= *read.totalPages : (read.limit > 0 && count < read.limit);
  if (lastPage) first_ = newest - (count - 1);
}

void ChatHistory::findShown(Change& change, const std::vector<long long>& replacedPlaces) {
  const long long oldTop = shownTop_;
  const long long oldEnd = shownTop_ + static_cast<long long>(shown_.size()) - 1;
  const bool hadShown = !shown_.empty();
  shown_.clear();
  if (byPlace_.empty()) {
    shownTop_ = 0;
    change.replaced = change.replaced || hadShown;
    return;
  }
  // Back from the newest message known while the places run on.
  auto top = std::prev(byPlace_.end());
  const long long end = top->first;
  while (top != byPlace_.begin() && std::prev(top)->first == top->first - 1) --top;
  shownTop_ = top->first;
  shown_.reserve(static_cast<std::size_t>(end - shownTop_ + 1));
  for (auto it = top; it != byPlace_.end(); ++it) shown_.push_back(it->second);
  if (!hadShown || shownTop_ > oldTop || end < oldEnd) {
    change.replaced = true;
    return;
  }
  change.replaced = change.replaced || std::any_of(replacedPlaces.begin(), replacedPlaces.end(), [&](long long place) {
                      return place >= oldTop && place <= oldEnd;
                    });
  if (change.replaced) return;
  change.addedOnTop = static_cast<std::size_t>(oldTop - shownTop_);
  change.addedAtEnd = static_cast<std::size_t>(end - oldEnd);
}

ChatHistory::Change ChatHistory::take(const Read& read) {
  Change change;
  const long long count = static_cast<long long>(read.messages.size());
  if (count == 0) {
    // Nothing at the page just above what is shown: nothing is above it
    // (with totals, place 0 tells that). An empty first page takes nothing
    // away: what was read stays.
    if (!anchored_ && read.page > 1 && pageAbove(read.limit) == read.page) first_ = shownTop_;
    return change;
  }
  bool startsAgain = false;
  const auto newest = placeOfNewest(read, &startsAgain);
  if (!newest) return change;
  change.replaced = startsAgain;
  std::vector<long long> replacedPlaces;
  for (long long j = 0; j < count; ++j) {
    put(*newest - (count - 1 - j), read.messages[static_cast<std::size_t>(j)], change, replacedPlaces);
  }
  markStart(read, *newest);
  if (read.totalPages && read.page < *read.totalPages && read.limit > 0) {
    servedPageSizes_[read.limit] = static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
  }
  if (read.totalCount && *read.totalCount >= 0 && *read.totalCount <= kLargestTotal) {
    total_ = std::max(total_, *read.totalCount);
  }
  if (!byPlace_.empty()) total_ = std::max(total_, byPlace_.rbegin()->first + 1);
  findShown(change, replacedPlaces);
  return change;
}
