#pragma once
// What each list holds: an entry of a list page that is not one (not a
// dictionary, or without the id its row acts on) is left out of the page,
// so no list shows a blank row and no row sends an empty id. The standard
// list operation leaves out every entry that is not a dictionary; each list
// operation's parseEntry leaves out, through these, a parsed entry without
// its id.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/base/model/CommentObject.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/model/HuodongMFObject.h"
#include "app/base/model/SquareFeedItem.h"
#include "app/base/model/SquareHD.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/TagSingleObejct.h"
#include "app/base/model/UserObject.h"
#include "app/base/model/ZavoFanObject.h"
#include "app/base/util/SafeStringForKey.h"

namespace ListEntries {

inline bool hasId(const std::optional<std::string>& id) { return id && SafeStringForKey::isPresent(*id); }

// A person: someone to open and follow.
inline bool isPerson(const std::shared_ptr<UserObject>& user) { return user && hasId(user->user_id); }
inline bool isPerson(const std::shared_ptr<ZavoFanObject>& fan) { return fan && isPerson(fan->user); }
inline bool isPerson(const std::shared_ptr<HuodongMFObject>& participant) {
  return participant && isPerson(participant->user);
}
// A comment or a like: someone's words or like, with the person to open or answer.
inline bool isPerson(const std::shared_ptr<CommentObject>& comment) { return comment && isPerson(comment->user); }

// A work: one to open by its group id.
inline bool isWork(const std::shared_ptr<SquareObject>& work) {
  return work && work->source && hasId(work->source->gruopID);
}
inline bool isWork(const std::shared_ptr<TagSingleObejct>& work) { return work && hasId(work->group_id); }
// A feed entry: a work, or an activity's banner with its activity.
inline bool isWork(const SquareFeedItem& item) {
  if (const auto* work = std::get_if<std::shared_ptr<SquareObject>>(&item)) return isWork(*work);
  const auto& banner = std::get<std::shared_ptr<SquareHD>>(item);
  return banner && hasId(banner->activity_id);
}

// An activity: one to open by its id.
inline bool isActivity(const std::shared_ptr<HuoDongObject>& activity) {
  return activity && hasId(activity->activity_id);
}
// The activity `id` names, as a reply about it holds it.
inline bool isActivity(const std::shared_ptr<HuoDongObject>& activity, const std::string& id) {
  return isActivity(activity) && *activity->activity_id == id;
}

// The entry when it is what the list holds, else nothing.
template <class Item, class Holds>
std::optional<Item> kept(Item item, Holds holds) {
  if (!holds(item)) return std::nullopt;
  return item;
}

}  // namespace ListEntries
