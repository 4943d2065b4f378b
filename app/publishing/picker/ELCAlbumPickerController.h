#pragma once
// The picker's first screen: the library's albums, the camera roll first,
// each with its poster, name and number of photos; a row opens the album's
// photo grid. It owns the library, and with it every album and photo shown
// while the picker lives. Calls from the grid pass through to the picker.

#include <memory>
#include <string>
#include <vector>

#include "app/publishing/picker/ELCAssetPickerFilterDelegate.h"
#include "app/publishing/picker/ELCAssetSelectionDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/UITableViewController.h"

class UIImage;

class ELCAlbumPickerController : public UITableViewController, public ELCAssetSelectionDelegate {
 public:
  static constexpr const char* kCellIdentifier = "Cell";
  static constexpr CGFloat kRowHeight = 95;
  static constexpr CGFloat kPosterSide = 78;

  static std::shared_ptr<ELCAlbumPickerController> initWithStyle(UITableViewStyle style);
  explicit ELCAlbumPickerController(UITableViewStyle style) : UITableViewController(style) {}

  std::shared_ptr<ELCAssetSelectionDelegate> parent() const { return parent_.lock(); }
  void setParent(const std::weak_ptr<ELCAssetSelectionDelegate>& parent) { parent_ = parent; }
  const std::vector<std::shared_ptr<ALAssetsGroup>>& assetGroups() const { return assetGroups_; }
  const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
  void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
  std::shared_ptr<ELCAssetPickerFilterDelegate> assetPickerFilterDelegate() const {
    return assetPickerFilterDelegate_.lock();
  }
  void setAssetPickerFilterDelegate(const std::weak_ptr<ELCAssetPickerFilterDelegate>& d) {
    assetPickerFilterDelegate_ = d;
  }
  const std::shared_ptr<ALAssetsLibrary>& library() const { return library_; }

  // Reloads the rows and titles the screen "选择相册".
  void reloadTableView();
  // All assets for images and movies, videos for movies alone, else photos.
  std::shared_ptr<ALAssetsFilter> assetFilter() const;
  // The image drawn into a new bitmap of that size (not opaque, screen scale).
  static std::shared_ptr<UIImage> resize_to(const std::shared_ptr<UIImage>& image, CGSize size);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  NSInteger tableView_numberOfRowsInSection(UITableView&, NSInteger) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& path) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return kRowHeight;
  }
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& path) override;

  void selectedAssets(const std::vector<std::shared_ptr<ELCAsset>>& assets) override;
  bool shouldSelectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) override;
  bool shouldDeselectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) override;

 private:
  void enumerateAlbums();
  void addGroup(const std::shared_ptr<ALAssetsGroup>& group);
  void showFailure(const NSError& error);

  std::weak_ptr<ELCAssetSelectionDelegate> parent_;
  std::vector<std::shared_ptr<ALAssetsGroup>> assetGroups_;
  std::vector<std::string> mediaTypes_;
  std::weak_ptr<ELCAssetPickerFilterDelegate> assetPickerFilterDelegate_;
  std::shared_ptr<ALAssetsLibrary> library_;
};
