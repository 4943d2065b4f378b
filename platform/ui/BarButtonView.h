#pragma once
// The button a bar makes for a bar button item; a tap performs the item's action.

#include <memory>

#include "platform/ui/UIButton.h"

class UIBarButtonItem;

class BarButtonView : public UIButton {
 public:
  explicit BarButtonView(const std::shared_ptr<UIBarButtonItem>& item);

  // Wires the tap to the item (after construction, when the view is shared).
  void connect();
  void refresh();
  std::shared_ptr<UIBarButtonItem> item() const { return item_.lock(); }

  std::string dumpKind() const override { return "UIBarButtonItem"; }
  void describeForDump(DumpLine& line) const override;

 private:
  std::weak_ptr<UIBarButtonItem> item_;
};
