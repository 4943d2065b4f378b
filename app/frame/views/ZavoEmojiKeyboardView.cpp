/*
 * Builds a fixed-height keyboard of paged emoji: a horizontally paging grid, a row of page dots
 * and a caption, fed from an EmojisList table read once when the keyboard is made. Each page is
 * one section whose items are emoji keys followed, at index kEmojiPerPage, by a back key. A key's
 * "emojiString" is drawn and its "text" is the token sent to the delegate. Scrolling moves the
 * dots to the page most in view.
 */
#include "app/frame/views/ZavoEmojiKeyboardView.h"

#include <cmath>
#include <mutex>

#include "app/frame/views/EmojiCollectionViewCell.h"
#include "app/frame/views/EmojiCollectionViewCellWithBackButton.h"
#include "app/frame/views/EmojiKeyboardStyle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScreen.h"

namespace Style = EmojiKeyboardStyle;

namespace {

// Guards the bundle override, which setEmojiBundle may change while a keyboard is reading the
// table.
std::mutex& bundleMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<NSBundle>& bundleOverride() {
  static std::shared_ptr<NSBundle> bundle;
  return bundle;
}

// The override when one is set, otherwise the main bundle.
std::shared_ptr<NSBundle> emojiBundle() {
  const std::lock_guard lock(bundleMutex());
  return bundleOverride() ? bundleOverride() : NSBundle::mainBundle();
}

// The first list of the table, or an empty list when there is none.
Value readEmojiTable() {
  const auto path = emojiBundle()->pathForResource_ofType("EmojisList", "plist");
  const auto root = path ? PropertyList::arrayWithContentsOfFile(*path) : std::nullopt;
  // Only the root list's first element is used, and it must itself be a list. A missing file, an
  // empty root or a first element that is not a list all give an empty keyboard.
  if (!root || root->empty() || !root->front().is_array()) {
    LOG_WARN("the emoji table EmojisList is missing or has no list: the emoji keyboard stays empty");
    return Value::array();
  }
  return root->front();
}

CGFloat screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

void lightGreyBorder(UIView& view) {
  view.layer()->setBorderWidth(0.5);
  view.layer()->setBorderColor(UIColor::lightGrayColor());
}

}  // namespace

// Takes effect for keyboards made afterwards; a keyboard already made keeps the table it read.
void ZavoEmojiKeyboardView::setEmojiBundle(std::shared_ptr<NSBundle> bundle) {
  const std::lock_guard lock(bundleMutex());
  bundleOverride() = std::move(bundle);
}

std::shared_ptr<ZavoEmojiKeyboardView> ZavoEmojiKeyboardView::initWithFrame(const CGRect& frame) {
  auto keyboard = std::make_shared<ZavoEmojiKeyboardView>(frame);
  // commonInit needs the shared pointer: the grid takes the keyboard as delegate and data source
  // through shared_from_this, which fails inside the constructor.
  keyboard->commonInit();
  return keyboard;
}

void ZavoEmojiKeyboardView::commonInit() {
  // The frame is set before the lazy subviews are made, since the dots and caption take their
  // width from bounds.
  setFrame(CGRectMake(0, 0, screenWidth(), Style::kHeight));
  setBackgroundColor(Style::background());
  lightGreyBorder(*this);
  // Read before the page dots are made, because they take their count from maxPage_.
  emojiaArray_ = readEmojiTable();
  // Only whole pages show.
  maxPage_ = emojiaArray_.size() / Style::kEmojiPerPage;
  addSubview(collectionView());
  addSubview(pageControl());
  addSubview(label());
}

std::shared_ptr<UICollectionView> ZavoEmojiKeyboardView::collectionView() {
  if (!collectionView_) {
    auto layout = UICollectionViewFlowLayout::init();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    collectionView_ =
        UICollectionView::initWithFrame_collectionViewLayout(CGRectMake(0, 0, screenWidth(), Style::kGridHeight), layout);
    const auto self = std::static_pointer_cast<ZavoEmojiKeyboardView>(shared_from_this());
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    collectionView_->registerClass_forCellWithReuseIdentifier<EmojiCollectionViewCell>(kEmojiCellIdentifier);
    collectionView_->registerClass_forCellWithReuseIdentifier<EmojiCollectionViewCellWithBackButton>(
        kBackCellIdentifier);
    collectionView_->setBackgroundColor(Style::background());
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setClipsToBounds(false);
  }
  return collectionView_;
}

std::shared_ptr<UIPageControl> ZavoEmojiKeyboardView::pageControl() {
  if (!pageControl_) {
    pageControl_ = std::make_shared<UIPageControl>(
        CGRectMake(0, Style::kGridHeight, bounds().size.width, Style::kDotsHeight));
    pageControl_->setBackgroundColor(Style::background());
    pageControl_->setCurrentPageIndicatorTintColor(UIColor::grayColor());
    pageControl_->setPageIndicatorTintColor(UIColor::lightGrayColor());
    pageControl_->setNumberOfPages(static_cast<NSInteger>(maxPage_));
  }
  return pageControl_;
}

std::shared_ptr<UILabel> ZavoEmojiKeyboardView::label() {
  if (!label_) {
    label_ = UILabel::initWithFrame(
        CGRectMake(0, Style::kGridHeight + Style::kDotsHeight, bounds().size.width, Style::kCaptionHeight));
    label_->setBackgroundColor(Style::background());
    label_->setText("Emoji");
    label_->setTextColor(UIColor::grayColor());
    label_->setTextAlignment(NSTextAlignment::Center);
    lightGreyBorder(*label_);
  }
  return label_;
}

const Value* ZavoEmojiKeyboardView::entryAt(const NSIndexPath& path) const {
  // Pages are sections: item 3 of section 1 at 20 a page reads entry 23. The back key's index, and
  // anything past it, give null.
  const long index = path.section * Style::kEmojiPerPage + path.item();
  if (path.item() >= Style::kEmojiPerPage || index < 0 || static_cast<std::size_t>(index) >= emojiaArray_.size()) {
    return nullptr;
  }
  return &emojiaArray_[static_cast<std::size_t>(index)];
}

std::optional<NSInteger> ZavoEmojiKeyboardView::numberOfSectionsInCollectionView(UICollectionView&) {
  return static_cast<NSInteger>(maxPage_);
}

NSInteger ZavoEmojiKeyboardView::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  // Every section has the same item count, whatever entries the table holds; items with no entry,
  // other than the back key, get an empty emoji.
  return Style::kItemsPerPage;
}

std::shared_ptr<UICollectionViewCell> ZavoEmojiKeyboardView::collectionView_cellForItemAtIndexPath(
    UICollectionView& view, const NSIndexPath& path) {
  if (path.item() == Style::kEmojiPerPage) {
    return view.dequeueReusableCellWithReuseIdentifier_forIndexPath(kBackCellIdentifier, path);
  }
  auto cell = view.dequeueReusableCellWithReuseIdentifier_forIndexPath(kEmojiCellIdentifier, path);
  // A dequeued cell of another class is returned as it is.
  if (const auto emojiCell = std::dynamic_pointer_cast<EmojiCollectionViewCell>(cell)) {
    const Value* entry = entryAt(path);
    const Value* emoji = entry != nullptr ? findKey(*entry, "emojiString") : nullptr;
    emojiCell->setEmoji(emoji != nullptr && emoji->is_string() ? emoji->get<std::string>() : std::string());
  }
  return cell;
}

void ZavoEmojiKeyboardView::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                    const NSIndexPath& path) {
  // A key types and is let go: none stays selected.
  collectionView.deselectItemAtIndexPath_animated(path, false);
  const auto owner = deleagte();
  if (!owner) return;
  if (path.item() == Style::kEmojiPerPage) {
    owner->userdidClickBackButtonForZavoEmojiKeyboardView(*this);
    return;
  }
  const Value* entry = entryAt(path);
  const Value* text = entry != nullptr ? findKey(*entry, "text") : nullptr;
  // An entry without a string "text" is logged and sends nothing.
  if (text == nullptr || !text->is_string()) {
    LOG_WARN("emoji keyboard: no token for item {}.{}", path.section, path.item());
    return;
  }
  owner->ZavoEmojiKeyboardView_didSelectEmoji(*this, text->get<std::string>());
}

std::optional<CGSize> ZavoEmojiKeyboardView::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
                                                                                         UICollectionViewLayout&,
                                                                                         const NSIndexPath&) {
  return CGSizeMake(Style::kItemSide, Style::kItemSide);
}

std::optional<UIEdgeInsets> ZavoEmojiKeyboardView::collectionView_layout_insetForSectionAtIndex(
    UICollectionView&, UICollectionViewLayout&, NSInteger) {
  return UIEdgeInsets{20, 15, 0, 15};
}

std::optional<CGFloat> ZavoEmojiKeyboardView::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewLayout&, NSInteger) {
  // In a horizontal grid the line spacing is the gap between columns. It is the width left after
  // kColumns keys and both 15-point section insets, shared among kColumns - 1 gaps: on a 320-wide
  // screen with 7 keys of 30, (320 - 210 - 30) / 6 gives about 13.3.
  return (screenWidth() - Style::kColumns * Style::kItemSide - 30) / (Style::kColumns - 1);
}

void ZavoEmojiKeyboardView::scrollViewDidScroll(UIScrollView& scrollView) {
  const CGFloat width = scrollView.frame().size.width;
  // A grid not yet laid out has zero width, and the division below needs a positive one.
  if (width <= 0) return;
  // The page changes halfway across: at width 320, offset 150 gives floor(-10 / 320) + 1 = 0, and
  // offset 170 gives floor(10 / 320) + 1 = 1.
  const CGFloat page = std::floor((scrollView.contentOffset().x - width / 2) / width) + 1;
  // A bounce past the first page would give a negative page.
  currentPage_ = page > 0 ? static_cast<NSUInteger>(page) : 0;
  pageControl()->setCurrentPage(static_cast<NSInteger>(currentPage_));
}
