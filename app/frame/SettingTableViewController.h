#pragma once
// The settings list, opened from the personal centre and the own profile
// page: the cache size and its clearing, the privacy page, the version, the
// about page, the feedback service's screen and log-out.
//
// Rows: section 0 "清理缓存", "隐私政策"; section 1 "当前版本", "关于我们",
// "用户反馈"; section 2 "退出当前账号". The cache size is measured on a
// global queue each time its row is built (so at every appearance); clearing
// removes the saved avatar and profile files and the resources folder (all
// but the files of a work waiting to be published) and empties the image
// cache, under the progress overlay, and reports the bytes it removed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UITableViewController.h"

class UILabel;

class SettingTableViewController : public UITableViewController {
 public:
  static constexpr CGFloat kHeaderHeight = 22;

  static std::shared_ptr<SettingTableViewController> initWithStyle(UITableViewStyle style);
  explicit SettingTableViewController(UITableViewStyle style) : UITableViewController(style) {}

  const std::vector<std::string>& titleArray() const { return titleArray_; }
  // Made on first access.
  std::shared_ptr<UILabel> cacheAccessoryView();
  std::shared_ptr<UILabel> versionAccessoryView();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;

  // "%.1fMB" of a byte count.
  static std::string sizeText(unsigned long long bytes);
  // What clearing would free: the image cache's disk bytes plus the
  // resources folder's, less the pending work's files (blocks on the disk).
  static unsigned long long measureCacheSize();

 private:
  void measureCacheSizeForRow();
  void clearCache();
  void logOut();

  std::vector<std::string> titleArray_;
  std::shared_ptr<UILabel> cacheAccessoryView_;
  std::shared_ptr<UILabel> versionAccessoryView_;
};
