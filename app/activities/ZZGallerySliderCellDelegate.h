#pragma once
// What a gallery tile's owner adopts. The tile calls nothing on it: the
// owner wires the tile's controls to its own actions when it fills the tile.

class ZZGallerySliderCellDelegate {
 public:
  virtual ~ZZGallerySliderCellDelegate() = default;
};
