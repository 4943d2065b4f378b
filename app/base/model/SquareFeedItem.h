#pragma once
// One entry of the square feed: a work or an activity banner.

#include <memory>
#include <variant>

#include "app/base/model/SquareHD.h"
#include "app/base/model/SquareObject.h"

using SquareFeedItem = std::variant<std::shared_ptr<SquareObject>, std::shared_ptr<SquareHD>>;
