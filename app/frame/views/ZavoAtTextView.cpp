#include "app/frame/views/ZavoAtTextView.h"

#include <mutex>

#include "app/frame/views/ReferenceScan.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/foundation/Text.h"
#include "platform/ui/LayoutClassRegistry.h"

namespace {

// The key the view registers under (and the sender its changes come from).
const void* keyOf(const ZavoAtTextView* view) { return static_cast<const UITextView*>(view); }

}  // namespace

std::shared_ptr<ZavoAtTextView> ZavoAtTextView::initWithFrame(const CGRect& frame) {
  auto view = std::make_shared<ZavoAtTextView>(frame);
  view->commonInit();
  return view;
}

ZavoAtTextView::ZavoAtTextView(const CGRect& frame) : PlaceholderTextView(frame), linkColor_(ZavoColors::link()) {}

void ZavoAtTextView::commonInit() {
  if (!observing_) {
    // The centre holds its observers weakly: the registration ends with the view.
    const auto self = std::static_pointer_cast<ZavoAtTextView>(shared_from_this());
    const std::weak_ptr<ZavoAtTextView> weakSelf = self;
    NSNotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<UITextView>(self), UITextViewTextDidChangeNotification,
        [weakSelf](const NSNotification& note) {
          if (const auto view = weakSelf.lock()) view->textDidChange(note);
        },
        keyOf(this));
    observing_ = true;
  }
  setCanEdit(true);
  setSelectable(true);
  linkColor_ = ZavoColors::link();
}

void ZavoAtTextView::setCanEdit(bool canEdit) {
  canEdit_ = canEdit;
  setEditable(canEdit);
  setScrollEnabled(canEdit);
  if (!canEdit) setText(text());
}

NSMutableAttributedString ZavoAtTextView::recoloured() const {
  NSMutableAttributedString styled(attributedText());
  styled.removeAttribute_range(NSForegroundColorAttributeName, {0, styled.length()});
  for (const NSRange range : ReferenceScan::scan(styled.utf16(), ReferenceScan::Kinds::MentionsOnly)) {
    styled.addAttribute_value_range(NSForegroundColorAttributeName, linkColor_, range);
  }
  return styled;
}

void ZavoAtTextView::textDidChange(const NSNotification&) {
  // Setting the text would commit a half-typed syllable; its commit is a
  // change of its own and re-colours then.
  if (markedTextRange()) return;
  const NSRange cursor = selectedRange();
  setAttributedText(recoloured());
  setSelectedRange(cursor);
}

void ZavoAtTextView::setText(const std::string& text) {
  PlaceholderTextView::setText(text);
  NSMutableAttributedString styled = recoloured();
  if (!canEdit_) {
    const std::u16string& units = styled.utf16();
    for (const NSRange range : ReferenceScan::scan(units, ReferenceScan::Kinds::MentionsOnly)) {
      styled.addAttribute_value_range(NSLinkAttributeName,
                                      Text::fromUTF16(std::u16string_view(units).substr(range.location, range.length)),
                                      range);
    }
    setLinkTextAttributes({{NSForegroundColorAttributeName, linkColor_},
                           {NSUnderlineColorAttributeName, UIColor::lightGrayColor()},
                           {NSUnderlineStyleAttributeName, NSInteger{NSUnderlineStyleNone}}});
  }
  setAttributedText(styled);
}

void ZavoAtTextView::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<ZavoAtTextView>(
        "ZavoAtTextView", "UITextView",
        [] { return std::static_pointer_cast<UIView>(ZavoAtTextView::initWithFrame(CGRectZero)); })
        .property<UIColor>("linkColor", [](ZavoAtTextView& view, const UIColor& color) { view.setLinkColor(color); })
        .property<bool>("canEdit", [](ZavoAtTextView& view, const bool& on) { view.setCanEdit(on); });
  });
}
