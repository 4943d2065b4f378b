/*
 * Gives each row of a work its kind and measures the text and comment rows. The HeightCache keeps
 * measured heights per work object, keyed by address and checked by a weak pointer. A fingerprint
 * of everything the heights read decides whether the kept heights still hold: a new width, text,
 * photo record, like count or comment record empties them.
 */
#include "app/works/SquareRowLayout.h"

#include <functional>
#include <optional>
#include <string_view>

#include "app/base/model/WorkTables.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"

namespace SquareRowLayout {

namespace {

constexpr NSInteger kFixedRows = 4;
constexpr NSInteger kShownComments = 5;
constexpr long long kDetailsFromCount = 6;

CGFloat measuredText(const std::string& text) {
  return UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(text).height;
}

// Takes a member pointer to one optional text field of the source. The result is "" when there is
// no source or the field is unset.
std::string sourceText(const SquareObject& work, std::optional<std::string> SourceObject::*field) {
  return work.source ? ((*work.source).*field).value_or("") : std::string();
}

}  // namespace

NSInteger numberOfRows(const SquareObject& work) {
  // A pending work's placeholder shows only the four fixed rows, with no likers or comments.
  if (work.isFake) return kFixedRows;
  return kFixedRows + (work.likeArray.empty() ? 0 : 1) + static_cast<NSInteger>(work.commentArray.size());
}

Row rowKind(const SquareObject& work, NSInteger row) {
  switch (row) {
    case 0:
      return {Publisher};
    case 1:
      return {Photo};
    case 2:
      return {ActionBar};
    case 3:
      return {Text};
    default:
      break;
  }
  const bool likers = !work.likeArray.empty();
  if (likers && row == 4) return {Likers};
  // Comments start right after the fixed rows, or one later when the likers strip takes row 4.
  const NSInteger offset = likers ? 5 : 4;
  // comment_count is read from the feed counts as text and parsed. A count of 6 or more turns on
  // the details row.
  const bool manyComments =
      integerValue(Value(SafeStringForKey::safeStringForKey(work.feed_data_count, "comment_count"))) >=
      kDetailsFromCount;
  // With likers, rows 5 to 9 show comments 0 to 4, and row 10 is the details row when there are
  // many comments. Without likers, rows 4 to 8 show comments 0 to 4, and row 9 is always the
  // details row.
  if (row == 9) return likers ? Row{Comment, kShownComments - 1} : Row{CommentDetails};
  if (row == 10) return manyComments ? Row{CommentDetails} : Row{Comment, kShownComments};
  return {Comment, row - offset};
}

std::string commentLine(const SquareObject& work, NSInteger index) {
  if (index < 0 || static_cast<std::size_t>(index) >= work.commentArray.size()) return {};
  const auto& comment = work.commentArray[static_cast<std::size_t>(index)];
  if (!comment) return {};
  // A comment without a user shows an empty name, for example " : nice".
  const std::string name = comment->user ? comment->user->userName.value_or("") : std::string();
  return name + " : " + comment->content.value_or("");
}

CGFloat commentHeight(const SquareObject& work, NSInteger index, bool extraLine) {
  const std::string line = commentLine(work, index) + (extraLine ? "\n" : "");
  // Adds 8 points of padding to the measured label height.
  return SquCommentTableViewCell::getContentLabelSizeWithText(line).height + 8;
}

namespace {

// Expired entries are swept only once the map grows past this size, so ordinary lookups do no
// scan.
constexpr std::size_t kPruneAbove = 4096;

void mix(std::uint64_t& hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
}

void mix(std::uint64_t& hash, const std::optional<std::string>& text) {
  // A missing text mixes 1, so it hashes apart from an empty string.
  mix(hash, text ? std::hash<std::string_view>{}(*text) : 1);
}

void mix(std::uint64_t& hash, const Value* value) {
  if (value == nullptr) {
    // A missing key mixes 2. A string is hashed by its characters, and any other value by its own
    // hash.
    mix(hash, 2);
  } else if (value->is_string()) {
    mix(hash, std::hash<std::string_view>{}(value->get_ref<const std::string&>()));
  } else {
    mix(hash, std::hash<Value>{}(*value));
  }
}

// What a work's row heights depend on, read in place (the table asks for
// every row of the list on each reload). Records are compared by identity: a
// changed comment or photo arrives as a new record.
std::uint64_t fingerprintOf(const SquareObject& work, CGFloat width) {
  std::uint64_t hash = 0;
  mix(hash, std::hash<CGFloat>{}(width));
  mix(hash, work.isFake ? 1 : 0);
  mix(hash, work.app_row_table);
  // Records are fingerprinted by address, so a replaced source, photo or comment counts as a
  // change even when its text is the same.
  mix(hash, reinterpret_cast<std::uintptr_t>(work.source.get()));
  if (work.source) {
    mix(hash, work.source->content);
    mix(hash, work.source->activity_Title);
    for (const auto& photo : work.source->imageArray) {
      mix(hash, reinterpret_cast<std::uintptr_t>(photo.get()));
      if (photo) mix(hash, photo->content);
    }
  }
  mix(hash, work.likeArray.size());
  mix(hash, work.commentArray.size());
  for (const auto& comment : work.commentArray) mix(hash, reinterpret_cast<std::uintptr_t>(comment.get()));
  mix(hash, findKey(work.feed_data_count, "comment_count"));
  return hash;
}

}  // namespace

std::vector<CGFloat>* HeightCache::rowsOf(const std::shared_ptr<SquareObject>& work, CGFloat width) {
  if (!work) return nullptr;
  if (works_.size() > kPruneAbove) {
    std::erase_if(works_, [](const auto& entry) { return entry.second.work.expired(); });
  }
  const std::uint64_t fingerprint = fingerprintOf(*work, width);
  auto& entry = works_[work.get()];
  // The map is keyed by raw address. The weak pointer check catches a new work allocated at a
  // freed work's address, so it does not inherit stale heights.
  if (entry.work.lock() != work || entry.fingerprint != fingerprint) {
    entry.work = work;
    entry.fingerprint = fingerprint;
    entry.rows.clear();
  }
  // A null work returns nullptr, and height() then measures every time.
  return &entry.rows;
}

CGFloat textHeight(const SquareObject& work) {
  if (work.isFake) {
    const auto& photos = work.source ? work.source->imageArray : std::vector<std::shared_ptr<ImageObject>>{};
    // The placeholder measures the first photo's caption, or an empty text when there is no photo.
    const std::string content = !photos.empty() && photos.front() ? photos.front()->content.value_or("") : "";
    return measuredText(content) + 20;
  }
  if (work.app_row_table == WorkTables::kActivity) {
    // An activity work stacks its text and the activity title, with 40 points of padding.
    return measuredText(sourceText(work, &SourceObject::content)) +
           measuredText(sourceText(work, &SourceObject::activity_Title)) + 40;
  }
  if (work.app_row_table == WorkTables::kSquare) return measuredText(sourceText(work, &SourceObject::content)) + 20;
  // A work from any other table gets only the 20-point padding.
  return 20;
}

}  // namespace SquareRowLayout
