#pragma once
// The photos of one album as a grid of square thumbnails in which the user
// selects, up to the picker's limit, the photos to return. A bar along the
// bottom of the screen shows a preview button, the total size of the
// selection and a next button with the number selected; the next button hands
// the selection, in the order of selection when the picker asks for it, up
// through the album list to the picker.
//
// The album's photos are read off the main thread and applied on it; a change
// of the library reloads them, all unselected. Selection lives in three
// places kept in step: the collection view's selected items, each record's
// flag and order number, and the shared order list (ELCConsole).

#include <memory>
#include <vector>

#include "app/publishing/picker/ELCAsset.h"
#include "app/publishing/picker/ELCAssetDelegate.h"
#include "app/publishing/picker/ELCAssetPickerFilterDelegate.h"
#include "app/publishing/picker/ELCAssetSelectionDelegate.h"
#include "platform/services/ALAssetsGroup.h"
#include "platform/ui/UICollectionViewController.h"

class UIButton;
class UILabel;

class ELCAssetCollectionPicker : public UICollectionViewController, public ELCAssetDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cell";
  static constexpr CGFloat kItemSide = 78.5;
  static constexpr CGFloat kSpacing = 2;
  static constexpr CGFloat kSectionInset = 4;
  static constexpr CGFloat kBarHeight = 45;

  static std::shared_ptr<ELCAssetCollectionPicker> initWithCollectionViewLayout(
      const std::shared_ptr<UICollectionViewLayout>& layout);
  explicit ELCAssetCollectionPicker(std::shared_ptr<UICollectionViewLayout> layout)
      : UICollectionViewController(std::move(layout)) {}

  std::shared_ptr<ELCAssetSelectionDelegate> parent() const { return parent_.lock(); }
  void setParent(const std::weak_ptr<ELCAssetSelectionDelegate>& parent) { parent_ = parent; }
  const std::shared_ptr<ALAssetsGroup>& assetGroup() const { return assetGroup_; }
  void setAssetGroup(const std::shared_ptr<ALAssetsGroup>& group) { assetGroup_ = group; }
  const std::vector<std::shared_ptr<ELCAsset>>& elcAssets() const { return elcAssets_; }
  bool singleSelection() const { return singleSelection_; }
  void setSingleSelection(bool on) { singleSelection_ = on; }
  bool immediateReturn() const { return immediateReturn_; }
  void setImmediateReturn(bool on) { immediateReturn_ = on; }
  std::shared_ptr<ELCAssetPickerFilterDelegate> assetPickerFilterDelegate() const {
    return assetPickerFilterDelegate_.lock();
  }
  void setAssetPickerFilterDelegate(const std::weak_ptr<ELCAssetPickerFilterDelegate>& d) {
    assetPickerFilterDelegate_ = d;
  }

  // The grid itself; the screen's view holds it and the bar above it.
  std::shared_ptr<UICollectionView> collectionView();
  // The bar along the bottom; null with immediateReturn.
  const std::shared_ptr<UIView>& bar() const { return bar_; }
  // The preview button ("预览").
  std::shared_ptr<UIButton> originalImageButton();
  std::shared_ptr<UIButton> nextButton();
  std::shared_ptr<UILabel> sizeLabel();

  // Reads the album's photos off the main thread and applies them on it.
  void preparePhotos();
  void doneAction(UIButton& sender);
  void preView(UIButton& sender);
  NSInteger totalSelectedAssets() const;
  // Full-resolution (selected) or full-screen images for the picker; shows
  // the size only while selected.
  void selectOriginalImage(UIButton& sender);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath&) override {
    return CGSizeMake(kItemSide, kItemSide);
  }
  std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                           NSInteger) override {
    return UIEdgeInsetsMake(kSectionInset, 0, kSectionInset, 0);
  }
  std::optional<CGFloat> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                                   UICollectionViewLayout&,
                                                                                   NSInteger) override {
    return kSpacing;
  }
  std::optional<CGFloat> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
                                                                                        UICollectionViewLayout&,
                                                                                        NSInteger) override {
    return kSpacing;
  }
  std::optional<bool> collectionView_shouldSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                 const NSIndexPath& path) override;
  std::optional<bool> collectionView_shouldDeselectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override {
    return true;
  }
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& path) override;
  void collectionView_didDeselectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& path) override;

  std::optional<bool> shouldSelectAsset(ELCAsset& asset) override;
  std::optional<bool> shouldDeselectAsset(ELCAsset& asset) override;
  void assetSelected(ELCAsset& asset) override;
  void assetDeselected(ELCAsset& asset) override;

 private:
  void buildBar();
  void applyPhotos(std::vector<std::shared_ptr<ELCAsset>> assets);
  // The selected records, in selection order when the order list asks for it.
  std::vector<std::shared_ptr<ELCAsset>> selectedRecords() const;
  long long maximumImagesCount() const;
  void updateBar(bool clearEmptySize);
  void setOverlay(const NSIndexPath& path, bool selected);
  std::shared_ptr<ELCAsset> recordAt(const NSIndexPath& path) const;

  std::weak_ptr<ELCAssetSelectionDelegate> parent_;
  std::shared_ptr<ALAssetsGroup> assetGroup_;
  std::vector<std::shared_ptr<ELCAsset>> elcAssets_;
  bool singleSelection_ = false;
  bool immediateReturn_ = false;
  std::weak_ptr<ELCAssetPickerFilterDelegate> assetPickerFilterDelegate_;
  std::shared_ptr<UICollectionView> collectionView_;
  std::shared_ptr<UIView> bar_;
  std::shared_ptr<UIButton> originalImageButton_;
  std::shared_ptr<UIButton> nextButton_;
  std::shared_ptr<UILabel> sizeLabel_;
  std::shared_ptr<UILabel> selectedAssetsLabel_;
  bool observingLibrary_ = false;
};
