#pragma once
// A multi-line label for works, comments and notices: the text in black,
// every @-mention and #tag# in the link colour, and each coloured stretch a
// tappable link (a tag with both its "#" marks is one link; mentions written
// without a blank between them form one link). Owners give it the shared
// link behaviour: label->setSelectionHandler(linkSelectionHandler).
// "【…】" stretches are plain text.

#include <memory>
#include <string>

#include "platform/ui/LinkLabel.h"

class ZavoAtLabel : public LinkLabel {
 public:
  static constexpr CGFloat kFontSize = 15;

  static std::shared_ptr<ZavoAtLabel> init() { return std::make_shared<ZavoAtLabel>(); }
  static std::shared_ptr<ZavoAtLabel> initWithFrame(const CGRect& frame) { return std::make_shared<ZavoAtLabel>(frame); }
  // Also the layout files' maker.
  explicit ZavoAtLabel(const CGRect& frame = CGRectZero);

  // Takes plain text and builds the coloured text and its links afresh.
  void setText(const std::string& text) override;

  const UIColor& linkColor() const { return linkColor_; }
  // Used by the next setText.
  void setLinkColor(const UIColor& color) { linkColor_ = color; }

  // Registers the class for layout files (once).
  static void registerLayoutClass();

 private:
  void commonInit();

  UIColor linkColor_;
};
