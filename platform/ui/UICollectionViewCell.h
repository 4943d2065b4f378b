#pragma once
// A collection item's view: a content view (made on first use), background
// views and the selected and highlighted states the collection view sets. A
// finger on it highlights it and, lifted inside, selects the item.

#include <memory>

#include "platform/ui/UICollectionReusableView.h"

class UICollectionView;

class UICollectionViewCell : public UICollectionReusableView {
 public:
  static std::shared_ptr<UICollectionViewCell> initWithFrame(const CGRect& frame);
  explicit UICollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionReusableView(frame) {}

  std::shared_ptr<UIView> contentView();
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(const std::shared_ptr<UIView>& view);
  std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(const std::shared_ptr<UIView>& view);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);

  std::shared_ptr<UICollectionView> collectionView() const;

  void layoutSubviews() override;
  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void describeForDump(DumpLine& line) const override;

 private:
  void showSelectionBackground();

  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
  bool touchMoved_ = false;
};
