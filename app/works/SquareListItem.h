#pragma once
// One section of a square feed: a work (or the pending work's placeholder),
// an activity banner that came inside the feed, or an activity the feed
// inserted as a banner.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/base/model/HuoDongObject.h"
#include "app/base/model/SquareHD.h"
#include "app/base/model/SquareObject.h"

using SquareListItem =
    std::variant<std::shared_ptr<SquareObject>, std::shared_ptr<SquareHD>, std::shared_ptr<HuoDongObject>>;

namespace SquareListItems {

// The work, or nullptr for a banner.
std::shared_ptr<SquareObject> work(const SquareListItem& item);
bool isBanner(const SquareListItem& item);
// A banner's activity id, title and poster path.
std::optional<std::string> activityID(const SquareListItem& item);
std::optional<std::string> title(const SquareListItem& item);
std::optional<std::string> posterPath(const SquareListItem& item);
// The work's group id ("" for banners and works without a source).
std::string groupID(const SquareListItem& item);

}  // namespace SquareListItems
