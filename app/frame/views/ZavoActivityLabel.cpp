/*
 * Sets up a word-wrapping label with no line limit, and restyles every text set on it in one white
 * system font before finding its links.
 */
#include "app/frame/views/ZavoActivityLabel.h"

#include <mutex>

#include "app/frame/views/LinkLabelStyle.h"
#include "platform/ui/LayoutClassRegistry.h"

ZavoActivityLabel::ZavoActivityLabel(const CGRect& frame) : LinkLabel(frame) { commonInit(); }

void ZavoActivityLabel::commonInit() {
  linkColor_ = UIColor::whiteColor();
  setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  setNumberOfLines(0);
}

void ZavoActivityLabel::setText(const std::string& text) {
  LinkLabel::setText(text);
  // The base setText runs first, and this styled text then replaces it. Links are detected last,
  // so they follow its colours.
  setAttributedText(NSAttributedString(text, {{NSFontAttributeName, UIFont::systemFontOfSize(kFontSize)},
                                              {NSForegroundColorAttributeName, UIColor::whiteColor()}}));
  LinkLabelStyle::detectLinksByColour(*this);
}

void ZavoActivityLabel::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<ZavoActivityLabel>("ZavoActivityLabel", "UILabel")
        .property<UIColor>("linkColor",
                           [](ZavoActivityLabel& label, const UIColor& color) { label.setLinkColor(color); });
  });
}
