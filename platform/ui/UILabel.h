#pragma once
// A label's state: text or attributed text, font, colours, alignment, lines.
// It takes no touches unless switched on. It measures and lays out its text by
// the model of TextLayout.h: the label's line-break mode and line count apply,
// and its text sits centred vertically in its bounds.
//
// A label keeps at most the start of a text (kMostKeptUnits, cut between
// characters): it never shows more, so a five-megabyte name costs it what a
// screenful does. Such a text shows as cut ("…" on its last line),
// `isTextCut()` says so and the dump marks it.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIView.h"

class UILabel : public UIView {
 public:
  // The most of a text a label keeps, in UTF-16 units: some seventy full
  // lines of a 320-point screen, far more than any label here shows.
  static constexpr unsigned long kMostKeptUnits = 4096;

  static std::shared_ptr<UILabel> initWithFrame(const CGRect& frame) { return std::make_shared<UILabel>(frame); }
  explicit UILabel(const CGRect& frame = CGRectZero);

  // The text kept: all of it, or the start of a text longer than a label shows.
  const std::string& text() const { return text_; }
  bool isTextCut() const { return textCut_; }
  // Plain text in the label's font and colour (any attributed text is dropped).
  virtual void setText(const std::string& text);
  // The attributed text set, else the text with the label's font, colour and paragraph settings.
  NSAttributedString attributedText() const;
  virtual void setAttributedText(const NSAttributedString& text);
  bool hasAttributedText() const { return attributedText_.has_value(); }
  const UIFont& font() const { return font_; }
  virtual void setFont(const UIFont& font);
  const UIColor& textColor() const { return textColor_; }
  virtual void setTextColor(const UIColor& color);
  std::optional<UIColor> highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<UIColor> color) { highlightedTextColor_ = color; }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment a) { alignment_ = a; }
  NSInteger numberOfLines() const { return lines_; }
  void setNumberOfLines(NSInteger n) { lines_ = n; }
  NSLineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(NSLineBreakMode mode) { lineBreak_ = mode; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on) { highlighted_ = on; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
  void setAdjustsFontSizeToFitWidth(bool on) { adjustsFont_ = on; }
  CGFloat minimumScaleFactor() const { return minimumScale_; }
  void setMinimumScaleFactor(CGFloat f) { minimumScale_ = f; }
  // The width a multi-line label wraps at for its intrinsic size (0: none).
  CGFloat preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
  void setPreferredMaxLayoutWidth(CGFloat width) { preferredMaxWidth_ = width; }

  // A one-line label answers its whole line whatever the width; others wrap
  // at `size.width` (0: no limit). Empty text measures zero.
  CGSize sizeThatFits(CGSize size) const override;
  CGSize intrinsicContentSize() const override;
  CGRect textRectForBounds_limitedToNumberOfLines(const CGRect& bounds, NSInteger numberOfLines) const;

  // The text laid out in the bounds as it shows: the lines that fit.
  TextLayout layoutInBounds() const;
  std::vector<std::string> renderedLines() const;
  NSInteger visibleLineCount() const;
  // Where the laid-out text starts in the label (vertically centred).
  CGPoint textOrigin(const TextLayout& layout) const;
  // The UTF-16 index of the character under a point of the label, or NSNotFound.
  unsigned long characterIndexAtPoint(CGPoint point) const;

  void describeForDump(DumpLine& line) const override;

 protected:
  TextLayout::Constraints layoutConstraints(CGFloat width, CGFloat height, NSInteger lines) const;
  // The text set since is the start of a longer one (a label that styles
  // what it kept of a text it was given).
  void markTextCut() { textCut_ = true; }

 private:
  void applyToAttributedText(const std::string& name, const NSAttributeValue& value);

  std::string text_;
  bool textCut_ = false;
  std::optional<NSAttributedString> attributedText_;
  CGFloat preferredMaxWidth_ = 0;
  UIFont font_ = UIFont::systemFontOfSize(17);
  UIColor textColor_ = UIColor::blackColor();
  std::optional<UIColor> highlightedTextColor_;
  NSTextAlignment alignment_ = NSTextAlignment::Left;
  NSInteger lines_ = 1;
  NSLineBreakMode lineBreak_ = NSLineBreakMode::ByTruncatingTail;
  bool highlighted_ = false;
  bool enabled_ = true;
  bool adjustsFont_ = false;
  CGFloat minimumScale_ = 0;
};
