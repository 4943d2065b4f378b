/*
 * Keeps items_ and views_ index-aligned so layout can pair each item with its view. Tint and
 * translucency are only stored here and play no part in layout.
 */
#pragma once
// A toolbar: bar button items in a row; flexible spaces share the room left.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIView.h"

class UIBarButtonItem;

class UIToolbar : public UIView {
 public:
  explicit UIToolbar(const CGRect& frame = CGRectMake(0, 0, 320, 44));

  const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
  // Same as the animated setter with the flag off; setItems_animated never reads the flag.
  void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) { setItems_animated(std::move(items), false); }
  void setItems_animated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated);
  std::optional<UIColor> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<UIColor> c) { barTint_ = c; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on) { translucent_ = on; }

  void layoutSubviews() override;

 private:
  std::vector<std::shared_ptr<UIBarButtonItem>> items_;
  // One entry per item, null for spaces. On replacement, only entries that are still this
  // toolbar's subviews are removed.
  std::vector<std::shared_ptr<UIView>> views_;
  std::optional<UIColor> barTint_;
  bool translucent_ = true;
};
