#pragma once
// The link settings the app's link labels share: every stretch that is not
// black is a link, and a finger resting on one greys its background.

#include "platform/ui/LinkLabel.h"

namespace LinkLabelStyle {

inline UIColor highlightColor() { return UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1); }

inline void detectLinksByColour(LinkLabel& label) {
  label.setLinkDetectionSkipColor(UIColor::blackColor());
  label.setLinkHighlightColor(highlightColor());
  label.setAutomaticLinkDetectionEnabled(true);
}

}  // namespace LinkLabelStyle
