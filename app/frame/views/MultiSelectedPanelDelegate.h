#pragma once
// What the picker's chosen-people strip asks of its owner: to unchoose a
// person whose picture was tapped (the owner removes the entry from the list
// it shares with the strip), and that the confirm button was pressed.

class MultiSelectItem;
class MultiSelectedPanel;

class MultiSelectedPanelDelegate {
 public:
  virtual ~MultiSelectedPanelDelegate() = default;
  virtual void willDeleteRowWithItem_withMultiSelectedPanel(MultiSelectItem& item, MultiSelectedPanel& panel) = 0;
  virtual void didConfirmWithMultiSelectedPanel(MultiSelectedPanel& panel) = 0;
};
