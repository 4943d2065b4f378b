#pragma once
// A multi-line label for the name of the activity a work belongs to: the
// whole text in white and one tappable link. Its owner sets the selection
// handler (the square opens the activity).

#include <memory>
#include <string>

#include "platform/ui/LinkLabel.h"

class ZavoActivityLabel : public LinkLabel {
 public:
  static constexpr CGFloat kFontSize = 15;

  static std::shared_ptr<ZavoActivityLabel> init() { return std::make_shared<ZavoActivityLabel>(); }
  static std::shared_ptr<ZavoActivityLabel> initWithFrame(const CGRect& frame) {
    return std::make_shared<ZavoActivityLabel>(frame);
  }
  // Also the layout files' maker.
  explicit ZavoActivityLabel(const CGRect& frame = CGRectZero);

  void setText(const std::string& text) override;

  // Kept for owners; the text shows in white whatever it holds.
  const UIColor& linkColor() const { return linkColor_; }
  void setLinkColor(const UIColor& color) { linkColor_ = color; }

  // Registers the class for layout files (once).
  static void registerLayoutClass();

 private:
  void commonInit();

  UIColor linkColor_;
};
