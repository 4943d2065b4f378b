/*
 * Turns the like the server holds for one work into a notification and applies it to the works a
 * screen lists. `tell` posts the object built by `toValue`, and `observe` rebuilds it with
 * `fromNotification` for each observer. `applyTo` first matches a listed work by table kind, then
 * by feed id, then by group id. It flips `is_digged` and runs `showLike` only when the state
 * differs, then copies a given count in.
 */
#include "app/base/server/LikeChange.h"

#include "app/base/model/SourceObject.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/WorkTables.h"
#include "app/base/util/CountText.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace Likes {

namespace {

bool likedNow(const SquareObject& work) {
  return boolValue(Value(SafeStringForKey::safeStringForKey(work.feed_data_count, "is_digged")));
}

std::string textOf(const Value& object, const char* key) {
  const Value* value = findKey(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

// The group id comes from the source's gruopID when present, else app_row_id; a missing
// app_row_table makes the work the square's, not an activity's.
LikedWork likedWork(const SquareObject& work) {
  return {work.feedID.value_or(""),
          work.source && work.source->gruopID ? *work.source->gruopID : work.app_row_id.value_or(""),
          work.app_row_table.value_or("") == WorkTables::kActivity};
}

Value LikeChange::toValue() const {
  Value object = {{"feed_id", work.feedId},
                  {"group_id", work.groupId},
                  {"activity_work", work.activityWork},
                  {"liked", liked}};
  // digg_count is written only when a count was given, so observers get no count and `applyTo`
  // keeps the shown one.
  if (count) object["digg_count"] = *count;
  return object;
}

LikeChange LikeChange::fromNotification(const NSNotification& note) {
  LikeChange change;
  change.work.feedId = textOf(note.object, "feed_id");
  change.work.groupId = textOf(note.object, "group_id");
  // Only a JSON boolean true counts; a text "1" or a missing key reads as false.
  const auto flag = [&note](const char* key) {
    const Value* value = findKey(note.object, key);
    return value && value->is_boolean() && value->get<bool>();
  };
  change.work.activityWork = flag("activity_work");
  change.liked = flag("liked");
  if (const Value* count = findKey(note.object, "digg_count")) change.count = CountText::digits(*count);
  return change;
}

bool LikeChange::concerns(const LikedWork& shown) const {
  // The square's work and an activity's work of the same ids are two works.
  if (shown.activityWork != work.activityWork) return false;
  // Empty ids never match: a change with feedId "" and groupId "7" concerns a work of the same
  // table only through group id "7".
  if (!work.feedId.empty() && shown.feedId == work.feedId) return true;
  return !work.groupId.empty() && shown.groupId == work.groupId;
}

bool LikeChange::concerns(const SquareObject& shown) const { return !shown.isFake && concerns(likedWork(shown)); }

bool LikeChange::applyTo(SquareObject& shown, const std::function<void(SquareObject&)>& showLike) const {
  if (!concerns(shown)) return false;
  bool changed = false;
  // `showLike` runs only on a flip, so a screen that already showed its own like does not apply it
  // again.
  if (likedNow(shown) != liked) {
    shown.feed_data_count["is_digged"] = liked ? "1" : "0";
    if (showLike) showLike(shown);
    changed = true;
  }
  const Value* shownCount = findKey(shown.feed_data_count, "digg_count");
  // Counts compare as digits, so a shown 4 and a given "4" are no change.
  if (count && (!shownCount || CountText::digits(*shownCount) != count)) {
    shown.feed_data_count["digg_count"] = *count;
    changed = true;
  }
  return changed;
}

bool LikeChange::applyTo(const std::vector<std::shared_ptr<SquareObject>>& works,
                         const std::function<void(SquareObject&)>& showLike) const {
  bool changed = false;
  for (const auto& shown : works) {
    if (shown && applyTo(*shown, showLike)) changed = true;
  }
  return changed;
}

void tell(const LikeChange& change) {
  NSNotificationCenter::defaultCenter().postNotificationName(kLikeChangedNotification, change.toValue());
}

void observe(const std::shared_ptr<void>& observer, std::function<void(const LikeChange&)> changed) {
  NSNotificationCenter::defaultCenter().addObserver(
      observer, kLikeChangedNotification,
      [changed = std::move(changed)](const NSNotification& note) { changed(LikeChange::fromNotification(note)); });
}

}  // namespace Likes
