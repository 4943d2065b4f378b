/*
 * Lists the photo library's albums and hands the chosen one to a grid picker. viewDidLoad sets a
 * loading title and schedules enumerateAlbums. Its library callbacks are forwarded synchronously
 * to the main thread, where addGroup grows assetGroups_ and reloads the table. The same media-type
 * filter is set on a group before its count is shown and before the grid receives it. The grid's
 * selection questions come back here and go on to the parent picker.
 */
#include "app/publishing/picker/ELCAlbumPickerController.h"

#include <algorithm>

#include "app/publishing/picker/ELCAssetCollectionPicker.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIGraphics.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableViewCell.h"

namespace {

// Null once the controller is gone; the cast can be static because every weak pointer passed in
// comes from this controller.
std::shared_ptr<ELCAlbumPickerController> selfOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<ELCAlbumPickerController>(weak.lock());
}

}  // namespace

std::shared_ptr<ELCAlbumPickerController> ELCAlbumPickerController::initWithStyle(UITableViewStyle style) {
  return std::make_shared<ELCAlbumPickerController>(style);
}

void ELCAlbumPickerController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  setTitle(NSLocalizedString("Loading..."));
  // When parent() is not an ELCImagePickerController the cast gives null, and the cancel button's
  // action then does nothing.
  const auto picker = std::dynamic_pointer_cast<ELCImagePickerController>(parent());
  std::weak_ptr<ELCImagePickerController> weakPicker = picker;
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithBarButtonSystemItem_target_action(
      UIBarButtonSystemItem::Cancel, picker, "cancelImagePicker", [weakPicker](UIBarButtonItem&) {
        if (const auto p = weakPicker.lock()) p->cancelImagePicker();
      }));
  if (const auto nav = navigationController()) {
    nav->navigationBar()->setTintColor(UIColor::grayColor());
  }
  assetGroups_.clear();
  library_ = std::make_shared<ALAssetsLibrary>();
  // Deferred to a later turn of the main loop, after viewDidLoad has returned.
  DispatchQueue::main()->async([weak = weak_from_this()] {
    if (const auto self = selfOf(weak)) self->enumerateAlbums();
  });
}

void ELCAlbumPickerController::enumerateAlbums() {
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  // The library answers on a queue of its own; every change of the list runs
  // on the main thread, which the library's queue waits for.
  library_->enumerateGroupsWithTypes_usingBlock_failureBlock(
      ALAssetsGroupAll,
      [weak](const std::shared_ptr<ALAssetsGroup>& group, bool*) {
        // Capturing by reference is enough because sync returns only after the block has run.
        DispatchQueue::main()->sync([&] {
          const auto self = selfOf(weak);
          if (!self) return;
          // The last call hands over no album: the list is complete, so a
          // library without albums shows its empty list, not the loading title.
          if (group) {
            self->addGroup(group);
          } else {
            self->reloadTableView();
          }
        });
      },
      [weak](const NSError& error) {
        DispatchQueue::main()->sync([&] {
          if (const auto self = selfOf(weak)) self->showFailure(error);
        });
      });
}

void ELCAlbumPickerController::addGroup(const std::shared_ptr<ALAssetsGroup>& group) {
  // Saved photos go first, whatever order the library lists them in; every other album keeps its
  // arrival order.
  const long long type = integerValue(group->valueForProperty(ALAssetsGroupPropertyType));
  if (type == ALAssetsGroupSavedPhotos) {
    assetGroups_.insert(assetGroups_.begin(), group);
  } else {
    assetGroups_.push_back(group);
  }
  // The table reloads on each album, so the list fills in while enumeration runs.
  reloadTableView();
}

void ELCAlbumPickerController::showFailure(const NSError& error) {
  std::shared_ptr<UIAlertView> alert;
  // A denial gets a fixed text pointing to Privacy Settings; any other failure shows the error's
  // description and recovery suggestion.
  if (ALAssetsLibrary::authorizationStatus() == ALAuthorizationStatusDenied) {
    alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        NSLocalizedString("Access Denied"),
        NSLocalizedString("This app does not have access to your photos or videos. You can enable access in "
                          "Privacy Settings."),
        nullptr, NSLocalizedString("Ok"), {});
  } else {
    alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        NSLocalizedString("Error"),
        format("Album Error: %@ - %@", {error.localizedDescription, error.localizedRecoverySuggestion}), nullptr,
        NSLocalizedString("Ok"), {});
  }
  alert->show();
  // Clears "Loading..." so it does not stay after a failure.
  setTitle("");
  LOG_WARN("A problem occured {}", error.description());
}

void ELCAlbumPickerController::reloadTableView() {
  tableView()->reloadData();
  // Any reload, including the final call that carries no album, replaces the loading title.
  setTitle("选择相册");
}

std::shared_ptr<ALAssetsFilter> ELCAlbumPickerController::assetFilter() const {
  const auto has = [this](const char* type) {
    return std::find(mediaTypes_.begin(), mediaTypes_.end(), type) != mediaTypes_.end();
  };
  // Both types give all assets, only movies gives videos, and anything else, an empty list
  // included, gives photos.
  if (has(kUTTypeImage) && has(kUTTypeMovie)) return ALAssetsFilter::allAssets();
  if (has(kUTTypeMovie)) return ALAssetsFilter::allVideos();
  return ALAssetsFilter::allPhotos();
}

std::shared_ptr<UIImage> ELCAlbumPickerController::resize_to(const std::shared_ptr<UIImage>& image, CGSize size) {
  // Scale 0 takes the main screen's scale, so a poster of kPosterSide points stays sharp on
  // high-density screens; a null image gives an empty transparent image of that size.
  UIGraphicsBeginImageContextWithOptions(size, false, 0);
  if (image) image->drawInRect(CGRectMake(0, 0, size.width, size.height));
  auto resized = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return resized;
}

void ELCAlbumPickerController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  // Registered here and removed in viewWillDisappear, so library changes reload the list only
  // while it is on screen.
  NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), ALAssetsLibraryChangedNotification,
                                                    [weak](const NSNotification&) {
                                                      if (const auto self = selfOf(weak)) self->reloadTableView();
                                                    });
  tableView()->reloadData();
}

void ELCAlbumPickerController::viewWillDisappear(bool animated) {
  UITableViewController::viewWillDisappear(animated);
  NSNotificationCenter::defaultCenter().removeObserver(static_cast<UIViewController*>(this),
                                                       ALAssetsLibraryChangedNotification);
}

NSInteger ELCAlbumPickerController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  return static_cast<NSInteger>(assetGroups_.size());
}

std::shared_ptr<UITableViewCell> ELCAlbumPickerController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                           const NSIndexPath& path) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, kCellIdentifier);
  const auto& group = assetGroups_.at(static_cast<std::size_t>(path.row));
  // The filter is set first so that numberOfAssets counts only the chosen media types, as in
  // "Holiday (12)".
  group->setAssetsFilter(assetFilter());
  cell->textLabel()->setText(
      format("%@ (%ld)", {group->valueForProperty(ALAssetsGroupPropertyName), group->numberOfAssets()}));
  const auto poster = group->posterImage();
  // Albums without a poster show no image rather than a blank square.
  cell->imageView()->setImage(poster ? resize_to(UIImage::imageWithCGImage(poster), CGSizeMake(kPosterSide, kPosterSide))
                                     : nullptr);
  cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

void ELCAlbumPickerController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) {
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= assetGroups_.size()) return;
  const auto& group = assetGroups_[static_cast<std::size_t>(path.row)];
  auto grid = ELCAssetCollectionPicker::initWithCollectionViewLayout(UICollectionViewFlowLayout::init());
  // The grid's parent is this controller, so its selections and its select and deselect questions
  // come back through the three methods below.
  grid->setParent(std::static_pointer_cast<ELCAlbumPickerController>(shared_from_this()));
  group->setAssetsFilter(assetFilter());
  grid->setAssetGroup(group);
  grid->setAssetPickerFilterDelegate(assetPickerFilterDelegate_);
  // Without a navigation controller the grid is made but never shown.
  if (const auto nav = navigationController()) nav->pushViewController_animated(grid, true);
}

void ELCAlbumPickerController::selectedAssets(const std::vector<std::shared_ptr<ELCAsset>>& assets) {
  // Forwards to the parent picker; with no parent the selection goes nowhere.
  if (const auto p = parent()) p->selectedAssets(assets);
}

bool ELCAlbumPickerController::shouldSelectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) {
  const auto p = parent();
  // With no parent every select is refused, and the same holds for every deselect below.
  return p && p->shouldSelectAsset_previousCount(asset, previousCount);
}

bool ELCAlbumPickerController::shouldDeselectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) {
  const auto p = parent();
  return p && p->shouldDeselectAsset_previousCount(asset, previousCount);
}
