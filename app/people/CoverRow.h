#pragma once
// The cover row under a user of the users page and of find friends: the
// shared UITableViewCellWithCollectionView showing only its grid, up to three
// covers of its column width (three fill the screen's width), each of which opens its work when
// tapped (openWork). The owner is the grid's data source and delegate and
// tells users apart by the grid's tag.

#include <cstddef>
#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UITypes.h"

class UICollectionViewDataSource;
class UIViewController;
class UICollectionViewDelegate;
class UITableViewCellWithCollectionView;
class ZavoFanObject;

namespace CoverRow {

inline constexpr std::size_t kMaxCovers = 3;

// The side of one cover, and the row's height when it has any.
CGFloat side();
std::size_t shownCovers(const ZavoFanObject& user);

// Hides the cell's avatar and follow button, and lets the grid take taps
// (the cell's own grid takes none, so a tap would select the row instead).
void configure(UITableViewCellWithCollectionView& cell, const std::shared_ptr<UICollectionViewDataSource>& dataSource,
               const std::shared_ptr<UICollectionViewDelegate>& delegate, NSInteger tag, bool hasCovers);

// Opens the cover's work on the detail page ("正文") once the server has sent
// it: an activity work for `table` "ActivityGroupPic", else a square work.
// The id is `group_id` (`groupId` in the address-book friends list); a cover
// without one opens nothing. The page goes on the opener's stack while the
// opener is alive.
void openWork(const Value& cover, const std::shared_ptr<UIViewController>& opener);

}  // namespace CoverRow
