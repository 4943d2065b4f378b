#pragma once
// The picker's vertical index bar: an optional search icon, then one letter
// per key, in rows of at most 15 points centred in the bar. A finger on the
// bar (down or moving) highlights the letter under it and tells the delegate;
// lifting it clears the highlight.

#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/MLLetterIndexNavigationViewDelegate.h"
#include "platform/ui/UIView.h"

class MLLetterIndexNavigationItem;

class MLLetterIndexNavigationView : public UIView {
 public:
  static constexpr CGFloat kMaxRowHeight = 15;
  static constexpr NSInteger kSearchIconTag = 888;

  explicit MLLetterIndexNavigationView(const CGRect& frame = CGRectZero);

  const std::vector<std::string>& keys() const { return keys_; }
  // Nothing happens when the keys are the same.
  void setKeys(const std::vector<std::string>& keys);
  bool isNeedSearchIcon() const { return isNeedSearchIcon_; }
  void setIsNeedSearchIcon(bool on);
  std::shared_ptr<MLLetterIndexNavigationViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<MLLetterIndexNavigationViewDelegate>& delegate) { delegate_ = delegate; }

  // Made on first use.
  std::shared_ptr<UIView> contentView();
  std::shared_ptr<UIView> searchIconView();
  const std::vector<std::shared_ptr<MLLetterIndexNavigationItem>>& items() const { return items_; }

  // A point in contentView's coordinates.
  void findAndSelectItemWithTouchPoint(CGPoint point);
  void unHighlightAllItem();

  void layoutSubviews() override;
  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event) override;

 private:
  void followTouch(const UITouchSet& touches);
  void tellDelegate(NSInteger index);

  std::vector<std::string> keys_;
  bool isNeedSearchIcon_ = false;
  std::weak_ptr<MLLetterIndexNavigationViewDelegate> delegate_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIView> searchIconView_;
  std::vector<std::shared_ptr<MLLetterIndexNavigationItem>> items_;
};
