/*
 * Implements a single photo's selection flag, which defers to the parent grid before changing it
 * and reports each change back.
 */
#include "app/publishing/picker/ELCAsset.h"

std::shared_ptr<ELCAsset> ELCAsset::initWithAsset(const std::shared_ptr<ALAsset>& asset) {
  return std::make_shared<ELCAsset>(asset);
}

void ELCAsset::setSelected(bool selected) {
  const auto owner = parent();
  if (owner) {
    const auto allowed = selected ? owner->shouldSelectAsset(*this) : owner->shouldDeselectAsset(*this);
    // An unanswered question counts as yes; only an explicit NO stops the change.
    if (allowed && !*allowed) return;
  }
  selected_ = selected;
  if (!owner) return;
  if (selected) {
    owner->assetSelected(*this);
  } else {
    owner->assetDeselected(*this);
  }
}

int ELCAsset::compareWithIndex(const ELCAsset& other) const {
  if (index_ < other.index_) return -1;
  return index_ > other.index_ ? 1 : 0;
}

std::string ELCAsset::description() const { return "ELCAsset index:" + std::to_string(index_); }
