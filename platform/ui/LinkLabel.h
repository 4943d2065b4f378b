#pragma once
// A label with tappable ranges. With automatic detection on, its links are
// found by text colour: the text splits into stretches of one exact colour
// (characters without a colour take the label's text colour), and every
// stretch whose colour is not the skip colour is one link; adjacent
// characters of one colour therefore form one link, and two colours side by
// side form two. Detection runs again whenever the text or a setting changes.
//
// A finger that comes down on a link highlights it (the highlight colour as
// its background); lifting it on the same link without having moved calls
// the selection handler with the link's range and text. A touch that moves
// calls nothing. Touches that do not start on a link go on up the responder
// chain, so a cell under the label still hears them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UILabel.h"

class LinkLabel : public UILabel {
 public:
  struct Link {
    NSRange range;
    std::string text;
    UIColor color;
    bool operator==(const Link&) const = default;
  };
  using SelectionHandler = std::function<void(NSRange range, const std::string& text)>;

  static std::shared_ptr<LinkLabel> initWithFrame(const CGRect& frame) { return std::make_shared<LinkLabel>(frame); }
  explicit LinkLabel(const CGRect& frame = CGRectZero);

  void setText(const std::string& text) override;
  void setAttributedText(const NSAttributedString& text) override;
  void setTextColor(const UIColor& color) override;

  bool isAutomaticLinkDetectionEnabled() const { return detection_; }
  void setAutomaticLinkDetectionEnabled(bool on);
  const UIColor& linkDetectionSkipColor() const { return skipColor_; }
  void setLinkDetectionSkipColor(const UIColor& color);
  std::optional<UIColor> linkHighlightColor() const { return highlightColor_; }
  void setLinkHighlightColor(std::optional<UIColor> color) { highlightColor_ = color; }
  void setSelectionHandler(SelectionHandler handler) { handler_ = std::move(handler); }

  const std::vector<Link>& links() const { return links_; }
  // The link under the point (label coordinates), if any.
  std::optional<Link> linkAtPoint(CGPoint point) const;
  // The link a resting finger highlights.
  std::optional<Link> highlightedLink() const { return touched_; }
  // The text as shown: the highlighted link with its background.
  NSAttributedString displayedAttributedText() const;

  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void describeForDump(DumpLine& line) const override;

 private:
  void detectLinks();
  CGPoint locationOf(const UITouchSet& touches) const;

  bool detection_ = false;
  UIColor skipColor_ = UIColor::blackColor();
  std::optional<UIColor> highlightColor_;
  SelectionHandler handler_;
  std::vector<Link> links_;
  std::optional<Link> touched_;
  bool moved_ = false;
  bool passingOn_ = false;
};
