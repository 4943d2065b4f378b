#pragma once
// The emoji panel comment and compose screens show instead of the keys. It
// pages horizontally through the emoji table ("EmojisList"), twenty emoji and
// the delete key per page (3 rows of 7, the delete key bottom right), with
// page dots and a caption below. It edits nothing: it tells its delegate the
// tapped emoji's token or that delete was tapped, and the owner edits its text.
//
//   keyboard_ = ZavoEmojiKeyboardView::init();        // screen width x 216
//   keyboard_->setDeleagte(self);
//   textView->setInputView(keyboard_);
//
// Only whole pages show: a table of 45 entries gives 2 pages (entries 0-39).

#include <memory>
#include <vector>

#include "app/frame/views/ZavoEmojiKeyboardViewDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UIView.h"

class NSBundle;
class UILabel;
class UIPageControl;

class ZavoEmojiKeyboardView : public UIView,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout {
 public:
  static constexpr const char* kEmojiCellIdentifier = "cell";
  static constexpr const char* kBackCellIdentifier = "backCell";

  // The frame given does not matter: the keyboard is the screen's width and 216 high.
  static std::shared_ptr<ZavoEmojiKeyboardView> init() { return initWithFrame(CGRectZero); }
  static std::shared_ptr<ZavoEmojiKeyboardView> initWithFrame(const CGRect& frame);
  // Use the factories: the set-up adds subviews.
  explicit ZavoEmojiKeyboardView(const CGRect& frame = CGRectZero) : UIView(frame) {}

  // The table's entries, each {text, emojiString}.
  const Value& emojiaArray() const { return emojiaArray_; }
  void setEmojiaArray(const Value& entries) { emojiaArray_ = entries; }
  NSUInteger maxPage() const { return maxPage_; }
  void setMaxPage(NSUInteger pages) { maxPage_ = pages; }
  NSUInteger currentPage() const { return currentPage_; }
  void setCurrentPage(NSUInteger page) { currentPage_ = page; }
  std::shared_ptr<ZavoEmojiKeyboardViewDelegate> deleagte() const { return delegate_.lock(); }
  void setDeleagte(const std::shared_ptr<ZavoEmojiKeyboardViewDelegate>& delegate) { delegate_ = delegate; }

  // Made on first access.
  std::shared_ptr<UICollectionView> collectionView();
  void setCollectionView(const std::shared_ptr<UICollectionView>& view) { collectionView_ = view; }
  std::shared_ptr<UIPageControl> pageControl();
  void setPageControl(const std::shared_ptr<UIPageControl>& control) { pageControl_ = control; }
  std::shared_ptr<UILabel> label();
  void setLabel(const std::shared_ptr<UILabel>& label) { label_ = label; }

  // ---- The grid
  std::optional<NSInteger> numberOfSectionsInCollectionView(UICollectionView&) override;
  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
                                                                              const NSIndexPath& path) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath&) override;
  std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                           NSInteger) override;
  // Between columns: seven columns and both side insets fill one screen width.
  std::optional<CGFloat> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                                   UICollectionViewLayout&,
                                                                                   NSInteger) override;
  // The page whose middle is nearest shows in the dots.
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // Where the table is read from: the main bundle unless a test sets another
  // (null puts the main bundle back). Read once per keyboard, at set-up.
  static void setEmojiBundle(std::shared_ptr<NSBundle> bundle);

 private:
  void commonInit();
  // The entry of an emoji item, or null past the table.
  const Value* entryAt(const NSIndexPath& path) const;

  Value emojiaArray_ = Value::array();
  NSUInteger maxPage_ = 0;
  NSUInteger currentPage_ = 0;
  std::weak_ptr<ZavoEmojiKeyboardViewDelegate> delegate_;
  std::shared_ptr<UICollectionView> collectionView_;
  std::shared_ptr<UIPageControl> pageControl_;
  std::shared_ptr<UILabel> label_;
};
