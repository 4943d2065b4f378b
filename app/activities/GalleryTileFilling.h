#pragma once
// Fills a gallery tile from an activity for the activity list: texts, counts,
// poster, hot badge, participant avatars and the one action button the
// viewer's relation and the activity's state call for. Every field that
// differs between activities is set, so a reused tile keeps nothing of its
// former activity.

#include <memory>

#include "platform/ui/UITypes.h"

class GalleryTileOwner;
class HuoDongObject;
class ZZGallerySliderCell;

namespace GalleryTileFilling {

// Seconds the poster takes to fade in once its load ends, loaded or not.
inline constexpr double kPosterFadeDuration = 0.7;

// Button titles.
inline constexpr const char* kJoinTitle = "参加活动";
inline constexpr const char* kPendingTitle = "等待审核";
inline constexpr const char* kRejectedTitle = "已被拒绝";
inline constexpr const char* kPublishTitle = "上传作品";
inline constexpr const char* kSignUpClosedTitle = "报名结束";
inline constexpr const char* kFinishedTitle = "活动结束";

// Participants at least this many, on a running activity, earn the hot badge.
inline constexpr long long kHotJoinedNumber = 50;

// Fills `tile` for gallery item `item`: item 0 is the placeholder (only the
// poster is cleared; `activity` is not read), item n >= 1 shows `activity`
// (the list's entry n - 1). Tags: the tile, join and publish buttons carry
// the item number, the count buttons the list index, each shown avatar its
// participant's user id. The owner becomes the delegate of the tile and its
// avatars and the target of its buttons (held weakly).
void fillTile(ZZGallerySliderCell& tile, NSUInteger item, const std::shared_ptr<HuoDongObject>& activity,
              const std::shared_ptr<GalleryTileOwner>& owner);

}  // namespace GalleryTileFilling
