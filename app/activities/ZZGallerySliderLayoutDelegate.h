#pragma once
// Told the gallery's vertical offset at every layout pass, for a header that
// follows the gallery. Optional: the default does nothing.

class ZZGallerySliderLayoutDelegate {
 public:
  virtual ~ZZGallerySliderLayoutDelegate() = default;
  virtual void setEffectOfHead(double offset) { static_cast<void>(offset); }
};
