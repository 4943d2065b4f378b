#include "app/frame/views/ZavoAtTextView.h"

#include <algorithm>
#include <mutex>
#include <vector>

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

void ZavoAtTextView::setLinkColor(const UIColor& color) {
  linkColor_ = color;
  uncoloured_ = NSRange{0, text_.length()};
}

void ZavoAtTextView::textStorageDidChange(const TextChange& change) {
  PlaceholderTextView::textStorageDidChange(change);
  const unsigned long changedEnd = change.range.location + change.range.length;
  // Where an index of the text before the change stands now.
  const auto moved = [&](unsigned long index) {
    if (index <= change.range.location) return index;
    if (index >= changedEnd) return index - change.range.length + change.replacementLength;
    return change.range.location + change.replacementLength;
  };
  unsigned long from = change.range.location;
  unsigned long to = change.range.location + change.replacementLength;
  if (uncoloured_) {
    from = std::min(from, moved(uncoloured_->location));
    to = std::max(to, moved(uncoloured_->location + uncoloured_->length));
  }
  uncoloured_ = NSRange{from, to - from};
}

void ZavoAtTextView::recolourChanges() {
  if (!uncoloured_) return;
  const std::u16string& units = text_.utf16();
  const unsigned long length = units.size();
  // A mention starts at an "@" and ends before a blank, a line break or the
  // next "@": the scan can start afresh at any of those before the change
  // (an "@" just before it may start a mention or not by what follows) and
  // end at a blank or line break after it.
  unsigned long from = std::min(uncoloured_->location, length);
  while (from > 0 && units[from - 1] != u' ' && units[from - 1] != u'\n' && units[from - 1] != u'@') --from;
  if (from > 0) --from;
  unsigned long to = std::min(uncoloured_->location + uncoloured_->length, length);
  while (to < length && units[to] != u' ' && units[to] != u'\n') ++to;
  uncoloured_.reset();
  if (from >= to) return;

  std::vector<NSRange> mentions =
      ReferenceScan::scan(std::u16string_view(units).substr(from, to - from), ReferenceScan::Kinds::MentionsOnly);
  for (NSRange& mention : mentions) mention.location += from;
  // Unchanged colours (the usual keystroke) are left alone.
  std::vector<NSRange> coloured;
  bool other = false;
  text_.enumerateAttribute_inRange_options_usingBlock(
      NSForegroundColorAttributeName, {from, to - from}, 0, [&](const NSAttributeValue* value, NSRange range, bool&) {
        if (!value) return;
        const auto* color = std::get_if<UIColor>(value);
        if (color && *color == linkColor_)
          coloured.push_back(range);
        else
          other = true;
      });
  // Touching mentions ("@a@b") show as one coloured stretch.
  std::vector<NSRange> wanted;
  for (const NSRange mention : mentions) {
    if (!wanted.empty() && wanted.back().location + wanted.back().length == mention.location)
      wanted.back().length += mention.length;
    else if (mention.length > 0)
      wanted.push_back(mention);
  }
  const auto same = [](const NSRange& a, const NSRange& b) { return a.location == b.location && a.length == b.length; };
  if (!other && std::equal(wanted.begin(), wanted.end(), coloured.begin(), coloured.end(), same)) return;
  removeTextAttribute(NSForegroundColorAttributeName, {from, to - from});
  for (const NSRange mention : mentions) addTextAttribute(NSForegroundColorAttributeName, linkColor_, mention);
}

void ZavoAtTextView::textDidChange(const NSNotification&) {
  // Colouring in the middle of a half-typed syllable would disturb it; its
  // commit is a change of its own and re-colours then.
  if (markedTextRange()) return;
  recolourChanges();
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
  // Coloured whole.
  uncoloured_.reset();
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
