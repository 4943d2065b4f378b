/*
 * Creates the feed controller, either shared through init or built directly, and passes its fixed
 * style and titles to SquareSegmentFeed.
 */
#include "app/works/AllSquareViewController.h"

std::shared_ptr<AllSquareViewController> AllSquareViewController::init() {
  return std::make_shared<AllSquareViewController>();
}

AllSquareViewController::AllSquareViewController() : SquareSegmentFeed(kStyle, "最新", "广场") {}
