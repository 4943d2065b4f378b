#pragma once
// What the square's three feeds share: each sets its flagStyle before the
// feed loads, titles itself, reports its analytics page while on screen and,
// while on screen, routes the keyboard to the feed's comment bar; leaving
// (also by switching segment) puts an open comment bar away.

#include <memory>
#include <string>

#include "app/works/BaseSquareViewController.h"

class SquareSegmentFeed : public BaseSquareViewController {
 public:
  SquareSegmentFeed(unsigned long style, std::string title, std::string pageName);
  ~SquareSegmentFeed() override;

  const std::string& pageName() const { return pageName_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  unsigned long feedStyle_;
  std::string feedTitle_;
  std::string pageName_;
};
