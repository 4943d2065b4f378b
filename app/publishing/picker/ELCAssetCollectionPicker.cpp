/*
 * Runs the album grid: it reads an album's photos in the background, shows them as thumbnails, and
 * keeps selection in step across the collection view, the ELCAsset records and the shared
 * ELCConsole order list. A tap runs through the collection view's should/did callbacks into the
 * record's setSelected. That call asks back through shouldSelectAsset and reports through
 * assetSelected or assetDeselected, which handle single selection, immediate return and
 * renumbering. updateBar then refreshes the bottom bar, whose buttons open the preview or hand the
 * selected records to the parent.
 */
#include "app/publishing/picker/ELCAssetCollectionPicker.h"

#include <algorithm>

#include "app/publishing/picker/ELCAlbumPickerController.h"
#include "app/publishing/picker/ELCAssetCollectionViewCell.h"
#include "app/publishing/picker/ELCConsole.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "app/publishing/picker/ShowBigViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {

// Turns the weak controller captured by a block back into this class; null once the controller is
// gone, so late callbacks do nothing.
std::shared_ptr<ELCAssetCollectionPicker> selfOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<ELCAssetCollectionPicker>(weak.lock());
}

// The screen's width: the key window's, else the main screen's.
CGFloat screenWidth() {
  if (const auto window = UIApplication::sharedApplication().keyWindow()) return window->bounds().size.width;
  return UIScreen::mainScreen().bounds().size.width;
}

}  // namespace

std::shared_ptr<ELCAssetCollectionPicker> ELCAssetCollectionPicker::initWithCollectionViewLayout(
    const std::shared_ptr<UICollectionViewLayout>& layout) {
  return std::make_shared<ELCAssetCollectionPicker>(layout);
}

// Touching view() first makes loadView run, which is what sets collectionView_; before that the
// member is null.
std::shared_ptr<UICollectionView> ELCAssetCollectionPicker::collectionView() {
  view();
  return collectionView_;
}

void ELCAssetCollectionPicker::loadView() {
  // The grid lies in a plain view so that the bar can stay put over it while
  // it scrolls.
  UICollectionViewController::loadView();
  // Keeps the grid the base class made, then gives the screen a container of the same frame that
  // resizes with it and holds the grid.
  collectionView_ = UICollectionViewController::collectionView();
  auto container = std::make_shared<UIView>(collectionView_->frame());
  container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(container);
  container->addSubview(collectionView_);
}

void ELCAssetCollectionPicker::viewDidLoad() {
  UICollectionViewController::viewDidLoad();
  const auto grid = collectionView();
  auto self = std::static_pointer_cast<ELCAssetCollectionPicker>(shared_from_this());
  // The grid asks this controller for its cells, sizes and selection rules, so the layout
  // overrides in the header take effect.
  grid->setDelegate(self);
  grid->setDataSource(self);
  grid->setAllowsMultipleSelection(true);
  grid->setBackgroundColor(UIColor::whiteColor());
  grid->registerClass_forCellWithReuseIdentifier<ELCAssetCollectionViewCell>(kCellIdentifier);
  // Room for the bottom bar; the platform adds the navigation bar on top.
  grid->setContentInset(UIEdgeInsetsMake(0, 0, kBarHeight, 0));
  // Photos arrive later through preparePhotos; until then the grid shows no items.
  elcAssets_.clear();
  // Each grid starts its own numbering.
  ELCConsole::mainConsole()->removeAllIndex();
  // With immediateReturn there is no bar, so bar_ stays null and updateBar is skipped in
  // applyPhotos.
  if (!immediateReturn_) buildBar();

  preparePhotos();
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), ALAssetsLibraryChangedNotification,
                                                    [weak](const NSNotification&) {
                                                      // The block holds only a weak pointer, so a change
                                                      // notice after the controller is gone is dropped;
                                                      // otherwise the album is read again and all
                                                      // selections are cleared.
                                                      if (const auto s = selfOf(weak)) s->preparePhotos();
                                                    });
  observingLibrary_ = true;
}

void ELCAssetCollectionPicker::viewWillAppear(bool animated) {
  UICollectionViewController::viewWillAppear(animated);
  // The order list is shared: after the preview it must again hold exactly
  // the numbers of this grid's selected photos.
  const auto console = ELCConsole::mainConsole();
  // Example: with records numbered 0 and 2 selected, the list becomes exactly {0, 2}, whatever the
  // preview left in it.
  console->removeAllIndex();
  for (const auto& record : elcAssets_) {
    if (record->selected()) console->addIndex(record->index());
  }
}

void ELCAssetCollectionPicker::viewWillDisappear(bool animated) {
  UICollectionViewController::viewWillDisappear(animated);
  // The flag keeps removeObserver from running twice.
  if (observingLibrary_) {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<UIViewController*>(this),
                                                         ALAssetsLibraryChangedNotification);
    observingLibrary_ = false;
  }
}

void ELCAssetCollectionPicker::buildBar() {
  const CGFloat width = screenWidth();
  const CGRect bounds = view()->bounds();
  // Sits at the bottom of the view's bounds; the flexible top margin keeps it there when the
  // view's height changes.
  bar_ = std::make_shared<UIView>(CGRectMake(0, bounds.size.height - kBarHeight, width, kBarHeight));
  bar_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
  bar_->setBackgroundColor(UIColor::colorWithWhite_alpha(1, 0.9));
  // sizeLabel calls originalImageButton for its frame, so all three exist after these calls
  // whatever their order.
  bar_->addSubview(nextButton());
  bar_->addSubview(sizeLabel());
  bar_->addSubview(originalImageButton());
  view()->addSubview(bar_);
}

std::shared_ptr<UIButton> ELCAssetCollectionPicker::originalImageButton() {
  if (!originalImageButton_) {
    originalImageButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    originalImageButton_->setFrame(CGRectMake(14, 8, 80, 30));
    originalImageButton_->setTitle_forState("预览", UIControlStateNormal);
    originalImageButton_->setTitleColor_forState(UIColor::grayColor(), UIControlStateNormal);
    originalImageButton_->setTitleColor_forState(UIColor::blackColor(), UIControlStateHighlighted);
    originalImageButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    originalImageButton_->layer()->setBorderColor(UIColor::grayColor());
    originalImageButton_->layer()->setBorderWidth(1);
    originalImageButton_->layer()->setCornerRadius(5);
    // Hidden until updateBar sees at least one selected photo.
    originalImageButton_->setHidden(true);
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    originalImageButton_->addTarget_action_forControlEvents(shared_from_this(), "preView:",
                                                            UIControlEventTouchUpInside, [weak](UIControl& sender) {
                                                              if (const auto s = selfOf(weak)) {
                                                                s->preView(static_cast<UIButton&>(sender));
                                                              }
                                                            });
  }
  return originalImageButton_;
}

std::shared_ptr<UILabel> ELCAssetCollectionPicker::sizeLabel() {
  if (!sizeLabel_) {
    const CGRect preview = originalImageButton()->frame();
    // Placed 10 points right of the preview button: 14 + 80 + 10 puts it at x 104.
    sizeLabel_ = std::make_shared<UILabel>(CGRectMake(CGRectGetMaxX(preview) + 10, 8, 100, 30));
    sizeLabel_->setFont(UIFont::systemFontOfSize(14));
  }
  return sizeLabel_;
}

std::shared_ptr<UIButton> ELCAssetCollectionPicker::nextButton() {
  if (!nextButton_) {
    nextButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // Right-aligned with an 8-point margin: on a 375-point-wide screen it starts at 375 - 8 - 74 =
    // 293.
    nextButton_->setFrame(CGRectMake(screenWidth() - 8 - 74, 8, 74, 30));
    nextButton_->setTitle_forState("下一步", UIControlStateNormal);
    nextButton_->setTitleColor_forState(UIColor::whiteColor(), UIControlStateNormal);
    nextButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    nextButton_->setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(0.6, 199.0 / 255, 0.2, 1));
    nextButton_->layer()->setCornerRadius(6);
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    nextButton_->addTarget_action_forControlEvents(shared_from_this(), "doneAction:", UIControlEventTouchUpInside,
                                                   [weak](UIControl& sender) {
                                                     if (const auto s = selfOf(weak)) {
                                                       s->doneAction(static_cast<UIButton&>(sender));
                                                     }
                                                   });
  }
  return nextButton_;
}

void ELCAssetCollectionPicker::preparePhotos() {
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  // The records get a weak parent so they never keep the grid alive.
  const std::weak_ptr<ELCAssetDelegate> owner = std::static_pointer_cast<ELCAssetCollectionPicker>(shared_from_this());
  // Off the main thread, into a list of its own; the screen is only taken
  // back on the main thread.
  DispatchQueue::global()->async([weak, owner, group = assetGroup_] {
    std::vector<std::shared_ptr<ELCAsset>> assets;
    if (group) {
      group->enumerateAssetsUsingBlock([&](const std::shared_ptr<ALAsset>& result, NSUInteger, bool*) {
        // The enumeration ends with a null result; it adds no record.
        if (!result) return;
        auto record = ELCAsset::initWithAsset(result);
        record->setParent(owner);
        assets.push_back(std::move(record));
      });
    }
    // sync blocks the background thread until applyPhotos has run, which is why capturing the
    // local list by reference is sound here.
    DispatchQueue::main()->sync([&] {
      if (const auto self = selfOf(weak)) self->applyPhotos(std::move(assets));
    });
  });
}

void ELCAssetCollectionPicker::applyPhotos(std::vector<std::shared_ptr<ELCAsset>> assets) {
  if (const auto filter = assetPickerFilterDelegate()) {
    std::erase_if(assets, [&](const std::shared_ptr<ELCAsset>& record) {
      // A photo is removed only when the filter answers true; no answer keeps it.
      return filter->assetTablePicker_isAssetFilteredOut(*this, *record).value_or(false);
    });
  }
  elcAssets_ = std::move(assets);
  // Fresh records are all unselected: the grid, the order list and the bar
  // say so too.
  ELCConsole::mainConsole()->removeAllIndex();
  const auto grid = collectionView();
  grid->reloadData();
  if (bar_) updateBar(true);
  const NSInteger sections = grid->numberOfSections();
  // Scrolls to the last item of the last section without animation; an empty grid is left as is.
  if (sections > 0) {
    const NSInteger items = grid->numberOfItemsInSection(sections - 1);
    if (items > 0) {
      grid->scrollToItemAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForItem_inSection(items - 1,
                                                                                                      sections - 1),
                                                              UICollectionViewScrollPositionBottom, false);
    }
  }
  setTitle("选择图片");
}

NSInteger ELCAssetCollectionPicker::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  return static_cast<NSInteger>(elcAssets_.size());
}

std::shared_ptr<UICollectionViewCell> ELCAssetCollectionPicker::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  auto cell = std::static_pointer_cast<ELCAssetCollectionViewCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCellIdentifier, path));
  const auto record = recordAt(path);
  // An index past the records yields the dequeued cell unfilled rather than reading out of range.
  if (!record) return cell;
  const auto thumbnail = record->asset() ? record->asset()->thumbnail() : nullptr;
  cell->setImage(thumbnail ? UIImage::imageWithCGImage(thumbnail) : nullptr);
  // The overlay follows the record's flag, so reused cells and cells that were off screen show the
  // right state.
  cell->setOverlayImage(UIImage::imageNamed(record->selected() ? "overlayImageSelected" : "overlayImageUnselected"));
  return cell;
}

std::shared_ptr<ELCAsset> ELCAssetCollectionPicker::recordAt(const NSIndexPath& path) const {
  // Any index outside 0..size-1, including negative ones, gives null; every caller returns early
  // on null.
  if (path.item() < 0 || static_cast<std::size_t>(path.item()) >= elcAssets_.size()) return nullptr;
  return elcAssets_[static_cast<std::size_t>(path.item())];
}

long long ELCAssetCollectionPicker::maximumImagesCount() const {
  // The limit is reached through two parents: this grid's parent as the album list, then that
  // list's parent as the picker. If either is some other type the result is -1.
  const auto albums = std::dynamic_pointer_cast<ELCAlbumPickerController>(parent());
  const auto picker = albums ? std::dynamic_pointer_cast<ELCImagePickerController>(albums->parent()) : nullptr;
  return picker ? picker->maximumImagesCount() : -1;
}

std::optional<bool> ELCAssetCollectionPicker::collectionView_shouldSelectItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath&) {
  const long long limit = maximumImagesCount();
  // -1 means no limit.
  if (limit < 0) return true;
  // Counts the grid's selected items before this tap: with a limit of 9 and 9 already selected,
  // the alert shows and the tap is refused.
  if (static_cast<long long>(collectionView.indexPathsForSelectedItems().size()) < limit) return true;
  const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "", format("最多选择%D张图片", {limit}), nullptr, std::string("好的"), {});
  alert->show();
  return false;
}

void ELCAssetCollectionPicker::setOverlay(const NSIndexPath& path, bool selected) {
  // Null when the item is off screen; its overlay is then set from the record when the cell is
  // next made.
  const auto cell = std::dynamic_pointer_cast<ELCAssetCollectionViewCell>(collectionView()->cellForItemAtIndexPath(path));
  if (cell) cell->setOverlayImage(UIImage::imageNamed(selected ? "overlayImageSelected" : "overlayImageUnselected"));
}

void ELCAssetCollectionPicker::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                       const NSIndexPath& path) {
  const auto record = recordAt(path);
  if (!record) return;
  setOverlay(path, true);
  // setSelected asks shouldSelectAsset, which may refuse through the picker, so the flag has to be
  // read back.
  record->setSelected(true);
  if (record->selected()) {
    const auto console = ELCConsole::mainConsole();
    // The new photo takes numOfSelectedElements as its order number before it is added to the
    // list, so numbers follow the order of taps.
    record->setIndex(console->numOfSelectedElements());
    console->addIndex(record->index());
  } else {
    // Refused by the picker's own check: the grid must not hold what the
    // records do not.
    collectionView.deselectItemAtIndexPath_animated(path, false);
    setOverlay(path, false);
  }
  updateBar(false);
}

void ELCAssetCollectionPicker::collectionView_didDeselectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) {
  const auto record = recordAt(path);
  if (!record) return;
  setOverlay(path, false);
  // Only a record that was selected is renumbered; the list is left alone otherwise.
  if (record->selected()) {
    const auto console = ELCConsole::mainConsole();
    // Read before setSelected: assetDeselected compares against this same unchanged count.
    const std::int32_t before = console->numOfSelectedElements();
    record->setSelected(false);
    // Example: numbers 0, 1 and 2 in use and photo 0 deselected; assetDeselected shifts 1 and 2
    // down to 0 and 1, so 2 (before - 1) is the number no record holds any more.
    if (!record->selected()) console->removeIndex(before - 1);
  }
  updateBar(true);
}

std::optional<bool> ELCAssetCollectionPicker::shouldSelectAsset(ELCAsset& asset) {
  // Passes the count before this photo, since its own flag is not yet set.
  const auto selected = static_cast<std::size_t>(totalSelectedAssets());
  if (const auto p = parent()) return p->shouldSelectAsset_previousCount(asset, selected);
  return true;
}

// With immediateReturn a selected record cannot be deselected.
std::optional<bool> ELCAssetCollectionPicker::shouldDeselectAsset(ELCAsset&) { return !immediateReturn_; }

void ELCAssetCollectionPicker::assetSelected(ELCAsset& asset) {
  // With single selection, every other selected record is cleared through its own setSelected,
  // which again asks shouldDeselectAsset.
  if (singleSelection_) {
    for (const auto& record : elcAssets_) {
      if (record.get() != &asset && record->selected()) record->setSelected(false);
    }
  }
  if (immediateReturn_) {
    const std::weak_ptr<ELCAssetSelectionDelegate> weakParent = parent_;
    // Posted rather than called, so the parent gets the single record after this selection call
    // has finished. The record is held strongly, the parent only weakly.
    DispatchQueue::main()->async([weakParent, record = asset.shared_from_this()] {
      if (const auto p = weakParent.lock()) p->selectedAssets({record});
    });
  }
}

void ELCAssetCollectionPicker::assetDeselected(ELCAsset& asset) {
  if (singleSelection_) {
    for (const auto& record : elcAssets_) {
      if (record.get() != &asset && record->selected()) record->setSelected(false);
    }
  }
  const std::int32_t count = ELCConsole::mainConsole()->numOfSelectedElements();
  const std::int32_t removed = asset.index();
  // The last number (count - 1) leaves no gap, so nothing is renumbered.
  if (removed >= count - 1) return;
  for (const auto& record : elcAssets_) {
    // Closes the gap: with 0, 1 and 2 and 1 removed, 2 becomes 1.
    if (record->selected() && record->index() > removed) record->setIndex(record->index() - 1);
  }
}

NSInteger ELCAssetCollectionPicker::totalSelectedAssets() const {
  // Counts the records' flags, not the grid's selected items.
  return static_cast<NSInteger>(
      std::count_if(elcAssets_.begin(), elcAssets_.end(), [](const auto& record) { return record->selected(); }));
}

void ELCAssetCollectionPicker::updateBar(bool clearEmptySize) {
  NSInteger selected = 0;
  double megabytes = 0;
  for (const auto& record : elcAssets_) {
    if (!record->selected()) continue;
    ++selected;
    const auto representation = record->asset() ? record->asset()->defaultRepresentation() : nullptr;
    // Sums the default representations' byte sizes as MiB: 3,145,728 bytes gives 3.00.
    if (representation) megabytes += static_cast<double>(representation->size()) / 1024 / 1024;
  }
  // Only callers passing true empty the label at zero; after a select it shows a size even when
  // that size is 0.00 MB.
  if (clearEmptySize && megabytes == 0) {
    sizeLabel()->setText("");
  } else {
    sizeLabel()->setText(format("大小：%0.2f MB", {megabytes}));
  }
  nextButton()->setTitle_forState(selected == 0 ? std::string("下一步") : format("下一步(%D)", {selected}),
                                  UIControlStateNormal);
  originalImageButton()->setHidden(selected == 0);
}

std::vector<std::shared_ptr<ELCAsset>> ELCAssetCollectionPicker::selectedRecords() const {
  std::vector<std::shared_ptr<ELCAsset>> selected;
  for (const auto& record : elcAssets_) {
    if (record->selected()) selected.push_back(record);
  }
  if (ELCConsole::mainConsole()->onOrder()) {
    // Stable sort by order number; without onOrder the records stay in grid order.
    std::stable_sort(selected.begin(), selected.end(),
                     [](const auto& a, const auto& b) { return a->compareWithIndex(*b) < 0; });
  }
  return selected;
}

void ELCAssetCollectionPicker::doneAction(UIButton&) {
  // Holds this controller alive while the parent, which may close the picker, handles the
  // selection.
  auto keep = shared_from_this();
  if (const auto p = parent()) p->selectedAssets(selectedRecords());
}

void ELCAssetCollectionPicker::preView(UIButton&) {
  auto preview = ShowBigViewController::init();
  // The preview gets the same records and order that next would hand on.
  preview->setArrayOK(selectedRecords());
  preview->setFromEL(true);
  if (const auto nav = navigationController()) nav->pushViewController_animated(preview, true);
}

void ELCAssetCollectionPicker::selectOriginalImage(UIButton& sender) {
  sender.setSelected(!sender.isSelected());
  // The size shows only while the button is selected.
  sizeLabel()->setHidden(!sender.isSelected());
  // Posts "1" or "0" as the notification's object to tell listeners the button's new state.
  NSNotificationCenter::defaultCenter().postNotificationName(ELCAssetCollectionPickerIsSelectOriginalImageDidChange,
                                                             sender.isSelected() ? "1" : "0");
}
