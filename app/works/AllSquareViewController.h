#pragma once
// The square's latest feed: flagStyle 1, segment "最新", analytics page "广场".

#include <memory>

#include "app/works/SquareSegmentFeed.h"

class AllSquareViewController : public SquareSegmentFeed {
 public:
  static constexpr unsigned long kStyle = 1;

  static std::shared_ptr<AllSquareViewController> init();
  AllSquareViewController();
};
