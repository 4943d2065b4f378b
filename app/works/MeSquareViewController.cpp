/*
 * Builds the square segment feed with style 9, title "关注" and analytics page "我的关注", handed out
 * through shared ownership.
 */
#include "app/works/MeSquareViewController.h"

std::shared_ptr<MeSquareViewController> MeSquareViewController::init() {
  return std::make_shared<MeSquareViewController>();
}

MeSquareViewController::MeSquareViewController() : SquareSegmentFeed(kStyle, "关注", "我的关注") {}
