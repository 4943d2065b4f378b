#pragma once
// The square's hot feed (works by popularity): flagStyle 14, segment "热门", analytics page "热门图片".

#include <memory>

#include "app/works/SquareSegmentFeed.h"

class HotSquareViewController : public SquareSegmentFeed {
 public:
  static constexpr unsigned long kStyle = 14;

  static std::shared_ptr<HotSquareViewController> init();
  HotSquareViewController();
};
