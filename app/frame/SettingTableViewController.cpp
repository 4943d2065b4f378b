/*
 * Runs the settings table: three fixed sections whose rows map onto one flat title list, two rows
 * carrying right-aligned grey labels for the cache size and the app version, and a tap handler
 * that clears the cache, pushes the privacy or about page, presents the feedback screen or logs
 * out. Building the cache row starts a size measurement on a global queue, and the result is
 * written back on the main queue. Clearing also runs on a global queue. It deletes the saved
 * profile files and the resources folder except the files pending work holds, then empties the
 * image cache and reloads the table. Both background blocks hold the controller weakly.
 */
#include "app/frame/SettingTableViewController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "app/base/storage/Addtions.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/ZavoAboutViewController.h"
#include "app/frame/ZavoPrivacyViewController.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/publishing/PendingWork.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/ImageCache.h"
#include "platform/services/UMFeedback.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

namespace {

constexpr const char* kCellIdentifier = "cell";
// The log-out row's section: its one row is centred and red, and a tap on it logs out.
constexpr NSInteger kLogOutSection = 2;
// Status bar and navigation bar.

std::shared_ptr<UILabel> makeAccessoryLabel(const std::string& text) {
  // A 100 by 44 label with right-aligned text, so a size such as "12.3MB" ends at the label's
  // right edge.
  auto label = UILabel::initWithFrame(CGRectMake(0, 0, 100, 44));
  label->setText(text);
  label->setTextColor(UIColor::lightGrayColor());
  label->setTextAlignment(NSTextAlignment::Right);
  return label;
}

// Index into the titles: section 0 from 0, section 1 from 2, section 2 from 5.
std::size_t titleIndex(const NSIndexPath& indexPath) {
  // The offsets follow the row counts 2, 3 and 1 of tableView_numberOfRowsInSection. For example,
  // section 1 row 2 gives 2 + 2 = 4, which is "用户反馈", and section 2 row 0 gives 5, the log-out
  // title.
  static constexpr NSInteger firstOfSection[] = {0, 2, 5};
  return static_cast<std::size_t>(firstOfSection[indexPath.section] + indexPath.row);
}

// Answers the bytes it removed: 0 when nothing was there or it stays.
std::uint64_t removeIgnoringErrors(const std::string& path) {
  const auto files = NSFileManager::defaultManager();
  if (!files->fileExistsAtPath(path)) return 0;
  // The size is taken before the removal, while there is still something to measure; if the
  // removal then fails, nothing is counted.
  const std::uint64_t bytes = Addtions::sizeAtPath(path);
  NSError error;
  if (!files->removeItemAtPath(path, &error)) {
    LOG_WARN("cache clearing: {} stays: {}", path, error.description());
    return 0;
  }
  return bytes;
}

// Removes `path` and everything beneath it except the `kept` files (and the
// folders that lead to them); answers the bytes removed.
std::uint64_t removeKeeping(const std::string& path, const std::vector<std::string>& kept) {
  // A kept path itself is left whole and adds no bytes.
  if (std::find(kept.begin(), kept.end(), path) != kept.end()) return 0;
  // The trailing slash keeps siblings apart. With path "/r/res", the kept file "/r/res/w/1.jpg"
  // leads into it, but "/r/res2/x" does not.
  const bool leadsToKept =
      std::any_of(kept.begin(), kept.end(), [&](const std::string& file) { return file.starts_with(path + "/"); });
  if (!leadsToKept) return removeIgnoringErrors(path);
  std::uint64_t removed = 0;
  // Only folders that hold a kept file are opened, and each entry goes through the same test. A
  // folder whose listing fails gives no names, so nothing in it is removed.
  const auto names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(path);
  for (const auto& name : names.value_or(std::vector<std::string>{})) removed += removeKeeping(path + "/" + name, kept);
  return removed;
}

std::uint64_t imageCacheBytes() {
  const auto bytes = ImageCache::sharedImageCache()->getSize();
  // A size of zero or less from the cache reads as 0, so the unsigned cast cannot wrap.
  return bytes > 0 ? static_cast<std::uint64_t>(bytes) : 0;
}

}  // namespace

std::shared_ptr<SettingTableViewController> SettingTableViewController::initWithStyle(UITableViewStyle style) {
  return std::make_shared<SettingTableViewController>(style);
}

std::shared_ptr<UILabel> SettingTableViewController::cacheAccessoryView() {
  // The label shows "0.0MB" until the first measurement arrives.
  if (!cacheAccessoryView_) cacheAccessoryView_ = makeAccessoryLabel("0.0MB");
  return cacheAccessoryView_;
}

std::shared_ptr<UILabel> SettingTableViewController::versionAccessoryView() {
  if (!versionAccessoryView_) {
    // This is the short version string of the main bundle; a missing or non-string value leaves
    // the label empty.
    const auto version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
    versionAccessoryView_ = makeAccessoryLabel(version && version->is_string() ? version->get<std::string>() : "");
  }
  return versionAccessoryView_;
}

void SettingTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  // Six titles in the flat order that titleIndex indexes.
  titleArray_ = {"清理缓存", "隐私政策", "当前版本", "关于我们", "用户反馈", "退出当前账号"};
  tableView()->registerClass_forCellReuseIdentifier<UITableViewCell>(kCellIdentifier);
  tableView()->setSeparatorInset(UIEdgeInsets{});
}

void SettingTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, animated);
  setTitle("设置");
}

void SettingTableViewController::viewDidAppear(bool animated) {
  UITableViewController::viewDidAppear(animated);
  // Reloading at every appearance rebuilds the cache row and so measures the size again, for
  // example after coming back from another page.
  tableView()->reloadData();
}

std::optional<NSInteger> SettingTableViewController::numberOfSectionsInTableView(UITableView&) { return 3; }

NSInteger SettingTableViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  switch (section) {
    case 0:
      return 2;
    case 1:
      return 3;
    case 2:
      return 1;
    default:
      return 0;
  }
}

std::shared_ptr<UITableViewCell> SettingTableViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath);
  cell->setBackgroundColor(UIColor::rgb255(248, 248, 250));
  // Cells come back from the reuse queue: every row sets all it differs in.
  const auto label = cell->textLabel();
  label->setText(titleArray_.at(titleIndex(indexPath)));
  const bool logOutRow = indexPath.section == kLogOutSection;
  label->setTextAlignment(logOutRow ? NSTextAlignment::Center : NSTextAlignment::Left);
  label->setTextColor(logOutRow ? UIColor::redColor() : UIColor::blackColor());
  // These reset what a reused cell may carry from another row; the two rows below set them again.
  cell->setAccessoryView(nullptr);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::Default);

  // A label lives in one cell only: the row's cell gets a label of its own
  // with the text shown so far. Handed from cell to cell, one label would be
  // pulled out of its new cell when its old cell is cleared for another row.
  if (indexPath.section == 0 && indexPath.row == 0) {
    cacheAccessoryView_ = makeAccessoryLabel(cacheAccessoryView()->text());
    cell->setAccessoryView(cacheAccessoryView_);
    // Each build of the row starts its own measurement. Several can be running at once, and the
    // last to finish sets the label.
    measureCacheSizeForRow();
  } else if (indexPath.section == 1 && indexPath.row == 0) {
    // A tap on the version row has no case in tableView_didSelectRowAtIndexPath, so the row shows
    // no highlight.
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    versionAccessoryView_ = makeAccessoryLabel(versionAccessoryView()->text());
    cell->setAccessoryView(versionAccessoryView_);
  }
  return cell;
}

void SettingTableViewController::tableView_willDisplayCell_forRowAtIndexPath(
    UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) {
  // Zero insets and margins on both the table and the cell let the separators run the full width.
  tableView.setSeparatorInset(UIEdgeInsets{});
  tableView.setLayoutMargins(UIEdgeInsets{});
  cell->setLayoutMargins(UIEdgeInsets{});
}

std::optional<CGFloat> SettingTableViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  return kHeaderHeight;
}

void SettingTableViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) {
  // The row is deselected first, so the highlight fades even when the tap pushes or presents a
  // page.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  if (indexPath.section == 0 && indexPath.row == 0) {
    clearCache();
  } else if (indexPath.section == 0 && indexPath.row == 1) {
    if (auto navigation = navigationController())
      navigation->pushViewController_animated(ZavoPrivacyViewController::init(), true);
  } else if (indexPath.section == 1 && indexPath.row == 1) {
    if (auto navigation = navigationController())
      navigation->pushViewController_animated(ZavoAboutViewController::init(), true);
  } else if (indexPath.section == 1 && indexPath.row == 2) {
    // The feedback service's screen is presented modally from this controller, not pushed.
    presentViewController_animated_completion(UMFeedback::feedbackModalViewController(), true);
  } else if (indexPath.section == kLogOutSection) {
    logOut();
  }
}

std::string SettingTableViewController::sizeText(unsigned long long bytes) {
  // Binary megabytes with one decimal: 5242880 bytes gives 5242880 / 1024 / 1024 = 5.0, "5.0MB"; 0
  // bytes gives "0.0MB".
  return fmt::format("{:.1f}MB", static_cast<double>(bytes) / 1024.0 / 1024.0);
}

unsigned long long SettingTableViewController::measureCacheSize() {
  std::uint64_t folderBytes = 0;
  // The folder and the held files are measured inside withFilesHeld, against the list it hands
  // over. Example: a 30 MB folder holding 8 MB of pending files gives 22 MB.
  PendingWork::shared()->withFilesHeld([&folderBytes](const std::vector<std::string>& kept) {
    const std::uint64_t all = Addtions::sizeAtPath(Path::resourcesDirectory());
    std::uint64_t keptBytes = 0;
    for (const auto& path : kept) keptBytes += Addtions::sizeAtPath(path);
    // Clamped at 0 so the unsigned difference cannot wrap.
    folderBytes = all > keptBytes ? all - keptBytes : 0;
  });
  return imageCacheBytes() + folderBytes;
}

void SettingTableViewController::measureCacheSizeForRow() {
  // shared_from_this needs the controller to be owned by a shared_ptr, as initWithStyle makes it.
  std::weak_ptr<SettingTableViewController> weak =
      std::static_pointer_cast<SettingTableViewController>(shared_from_this());
  DispatchQueue::global()->async([weak] {
    const std::string text = sizeText(measureCacheSize());
    DispatchQueue::main()->async([weak, text] {
      const auto self = weak.lock();
      if (!self) return;
      // This updates the label that cellForRow last made, so a later rebuild of the row copies the
      // new text.
      self->cacheAccessoryView()->setText(text);
      // The row may be shown by another cell since the measuring began.
      if (auto cell = self->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)))
        cell->setAccessoryView(self->cacheAccessoryView());
    });
  });
}

void SettingTableViewController::clearCache() {
  // The overlay shows before the work moves to the global queue; the completion below replaces it
  // with the result.
  ProgressHUD::showWithStatus("正在清理...");
  std::weak_ptr<SettingTableViewController> weak =
      std::static_pointer_cast<SettingTableViewController>(shared_from_this());
  DispatchQueue::global()->async([weak] {
    // What was removed, not what the folders held: the pending work stays.
    std::uint64_t freedBytes = imageCacheBytes();
    freedBytes += removeIgnoringErrors(Path::imageDirectory() + "/savedAvatar.jpg");
    freedBytes += removeIgnoringErrors(Path::dataDirectory() + "/savedName.txt");
    freedBytes += removeIgnoringErrors(Path::dataDirectory() + "/savedInfo.plist");
    // The work waiting to be published is the user's, not cache.
    PendingWork::shared()->withFilesHeld([&freedBytes](const std::vector<std::string>& kept) {
      freedBytes += removeKeeping(Path::resourcesDirectory(), kept);
    });
    const std::string freed = sizeText(freedBytes);
    const auto cache = ImageCache::sharedImageCache();
    // The memory cache is cleared at once and the disk cache with a completion. The completion's
    // reload rebuilds the cache row and so measures the smaller size, while the message reports
    // the bytes freed.
    cache->clearMemory();
    cache->clearDiskOnCompletion([weak, freed] {
      if (const auto self = weak.lock()) self->tableView()->reloadData();
      ProgressHUD::showInfoWithStatus("清理缓存完成!本次清理缓存空间" + freed);
    });
  });
}

void SettingTableViewController::logOut() {
  // The stack is popped to its root before signing out, so no screen of the old account is left
  // above it.
  if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
  ZavoNotificationCenter::stopPostNotification();
  // Every key, file and list of the account goes. Its pending work stays its
  // own: publishing hears of the log-out and keeps it from the next account.
  SignedInAccount::signOut();
  LOG_INFO("signed out");
}
