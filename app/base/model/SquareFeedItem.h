#pragma once
// One entry of the square feed: a work or an activity banner.

#include <memory>
#include <variant>

#include "app/base/model/SquareHD.h"
#include "app/base/model/SquareObject.h"
#include "platform/foundation/Value.h"

using SquareFeedItem = std::variant<std::shared_ptr<SquareObject>, std::shared_ptr<SquareHD>>;

// An entry whose app_row_table is "activity" is a banner, any other a work.
SquareFeedItem parseSquareFeedItem(const Value& entry);
bool isActivityBannerEntry(const Value& entry);
