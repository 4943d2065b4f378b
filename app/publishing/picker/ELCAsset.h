#pragma once
// One photo of a grid as something that can be selected: the library asset,
// the grid that shows it, whether it is selected and its place in the order
// of selection (counted from 0; meaningful only while selected).

#include <cstdint>
#include <memory>
#include <string>

#include "app/publishing/picker/ELCAssetDelegate.h"
#include "platform/services/ALAsset.h"

class ELCAsset : public std::enable_shared_from_this<ELCAsset> {
 public:
  static std::shared_ptr<ELCAsset> initWithAsset(const std::shared_ptr<ALAsset>& asset);
  explicit ELCAsset(std::shared_ptr<ALAsset> asset) : asset_(std::move(asset)) {}

  const std::shared_ptr<ALAsset>& asset() const { return asset_; }
  void setAsset(const std::shared_ptr<ALAsset>& asset) { asset_ = asset; }
  std::shared_ptr<ELCAssetDelegate> parent() const { return parent_.lock(); }
  void setParent(const std::weak_ptr<ELCAssetDelegate>& parent) { parent_ = parent; }

  bool selected() const { return selected_; }
  // Asks the parent first (when it answers) and stops on NO; then stores the
  // flag and tells the parent.
  void setSelected(bool selected);
  void toggleSelection() { setSelected(!selected_); }

  std::int32_t index() const { return index_; }
  void setIndex(std::int32_t index) { index_ = index; }

  // -1, 0 or 1 by index: the order of selection.
  int compareWithIndex(const ELCAsset& other) const;
  std::string description() const;

 private:
  std::shared_ptr<ALAsset> asset_;
  std::weak_ptr<ELCAssetDelegate> parent_;
  bool selected_ = false;
  std::int32_t index_ = 0;
};
