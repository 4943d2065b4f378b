#pragma once
// The square tab's root screen: a segmented container of the hot, latest and
// following feeds ("热门", "最新", "关注"), the hot one shown first. On every
// appearance it puts a refresh button (reloads the feed on show) and a search
// button (opens the users page) on the tab bar controller's navigation item.

#include <memory>

#include "platform/ui/SegmentedViewController.h"

class HotSquareViewController;
class AllSquareViewController;
class MeSquareViewController;

class SquareTMViewController : public SegmentedViewController {
 public:
  static constexpr const char* kRefreshImage = "refresh";

  static std::shared_ptr<SquareTMViewController> init();

  const std::shared_ptr<HotSquareViewController>& hotVC() const { return hotVC_; }
  void setHotVC(std::shared_ptr<HotSquareViewController> feed) { hotVC_ = std::move(feed); }
  const std::shared_ptr<AllSquareViewController>& allVC() const { return allVC_; }
  void setAllVC(std::shared_ptr<AllSquareViewController> feed) { allVC_ = std::move(feed); }
  const std::shared_ptr<MeSquareViewController>& meVC() const { return meVC_; }
  void setMeVC(std::shared_ptr<MeSquareViewController> feed) { meVC_ = std::move(feed); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // Reloads the first page of the feed on show.
  void refresh();
  // Opens the users page with the shown feed's user lists.
  void zavofan();

 private:
  std::shared_ptr<HotSquareViewController> hotVC_;
  std::shared_ptr<AllSquareViewController> allVC_;
  std::shared_ptr<MeSquareViewController> meVC_;
};
