/*
 * Configures SquareSegmentFeed with kStyle and two titles; the class adds no behaviour of its own.
 */
#include "app/works/HotSquareViewController.h"

std::shared_ptr<HotSquareViewController> HotSquareViewController::init() {
  return std::make_shared<HotSquareViewController>();
}

HotSquareViewController::HotSquareViewController() : SquareSegmentFeed(kStyle, "热门", "热门图片") {}
