/*
 * Reads a feed section held as a variant. Only the first alternative counts as a work. Each banner
 * reader looks at both activity kinds and falls back to nullopt for a work or a null banner
 * pointer.
 */
#include "app/works/SquareListItem.h"

namespace SquareListItems {

std::shared_ptr<SquareObject> work(const SquareListItem& item) {
  if (const auto* found = std::get_if<std::shared_ptr<SquareObject>>(&item)) return *found;
  return nullptr;
}

// A null work pointer still counts as a work, not a banner.
bool isBanner(const SquareListItem& item) { return !std::holds_alternative<std::shared_ptr<SquareObject>>(item); }

std::optional<std::string> activityID(const SquareListItem& item) {
  if (const auto* hd = std::get_if<std::shared_ptr<SquareHD>>(&item)) return *hd ? (*hd)->activity_id : std::nullopt;
  if (const auto* hd = std::get_if<std::shared_ptr<HuoDongObject>>(&item)) {
    return *hd ? (*hd)->activity_id : std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> title(const SquareListItem& item) {
  if (const auto* hd = std::get_if<std::shared_ptr<SquareHD>>(&item)) return *hd ? (*hd)->title : std::nullopt;
  if (const auto* hd = std::get_if<std::shared_ptr<HuoDongObject>>(&item)) return *hd ? (*hd)->title : std::nullopt;
  return std::nullopt;
}

std::optional<std::string> posterPath(const SquareListItem& item) {
  // The two banner kinds keep their poster in differently named fields.
  if (const auto* hd = std::get_if<std::shared_ptr<SquareHD>>(&item)) return *hd ? (*hd)->postURL : std::nullopt;
  if (const auto* hd = std::get_if<std::shared_ptr<HuoDongObject>>(&item)) {
    return *hd ? (*hd)->postImageURL : std::nullopt;
  }
  return std::nullopt;
}

std::string groupID(const SquareListItem& item) {
  const auto square = work(item);
  // Empty when the section is a banner or the work lacks a source or group id.
  if (!square || !square->source || !square->source->gruopID) return {};
  return *square->source->gruopID;
}

}  // namespace SquareListItems
