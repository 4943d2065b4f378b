#pragma once
// The square's feed of the users the signed-in user follows: flagStyle 9,
// segment "关注", analytics page "我的关注".

#include <memory>

#include "app/works/SquareSegmentFeed.h"

class MeSquareViewController : public SquareSegmentFeed {
 public:
  static constexpr unsigned long kStyle = 9;

  static std::shared_ptr<MeSquareViewController> init();
  MeSquareViewController();
};
