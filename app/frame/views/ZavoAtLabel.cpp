/*
 * Styles each text set on a word-wrapping label: a black system font throughout, with mentions and
 * tags recoloured in the link colour, then links found from those colours.
 */
#include "app/frame/views/ZavoAtLabel.h"

#include <mutex>

#include "app/frame/views/LinkLabelStyle.h"
#include "app/frame/views/ReferenceScan.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/ui/LayoutClassRegistry.h"

ZavoAtLabel::ZavoAtLabel(const CGRect& frame) : LinkLabel(frame) { commonInit(); }

void ZavoAtLabel::commonInit() {
  linkColor_ = ZavoColors::link();
  setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  setNumberOfLines(0);
}

void ZavoAtLabel::setText(const std::string& text) {
  LinkLabel::setText(text);
  // Styled and scanned: what the label kept, no more of a long text.
  const bool cut = isTextCut();
  const std::string kept = this->text();
  NSMutableAttributedString styled(kept, {{NSFontAttributeName, UIFont::systemFontOfSize(kFontSize)},
                                          {NSForegroundColorAttributeName, UIColor::blackColor()}});
  // Ranges come in UTF-16 units, the attributed string's own indexing.
  for (const NSRange range : ReferenceScan::scan(styled.utf16(), ReferenceScan::Kinds::MentionsAndTags)) {
    styled.addAttribute_value_range(NSForegroundColorAttributeName, linkColor_, range);
  }
  setAttributedText(styled);
  if (cut) markTextCut();
  // Links are found last, from the finished colouring.
  LinkLabelStyle::detectLinksByColour(*this);
}

void ZavoAtLabel::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<ZavoAtLabel>("ZavoAtLabel", "UILabel")
        .property<UIColor>("linkColor", [](ZavoAtLabel& label, const UIColor& color) { label.setLinkColor(color); });
  });
}
