#pragma once
// A multi-line text input and text display, scrolling its text. Editing
// follows UITextInput.h: should-begin, did-begin, the did-begin notification
// and the keyboard; a user's change asks should-change (return types "\n")
// and then calls did-change and posts UITextViewTextDidChangeNotification
// (sender: the view); setting the text in code does neither. A tap begins
// editing when the view is editable; otherwise a tap on a character with a
// link attribute asks should-interact-with-URL and, on YES, the application
// opens the address.
//
// Layout: the text sits inside textContainerInset (8, 0, 8, 0) with a line
// fragment padding of 5 on each side and wraps at what is left of the width.
// The used rect adds one line in the view's font when the text is empty or
// ends with a line break (the line the cursor then stands on). The content
// size is the bounds width by the used height plus the insets.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextLayout.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UITextViewDelegate.h"

inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

class UITextView : public UIScrollView, public UITextInput {
 public:
  static constexpr CGFloat kLineFragmentPadding = 5;

  static std::shared_ptr<UITextView> initWithFrame(const CGRect& frame) { return std::make_shared<UITextView>(frame); }
  explicit UITextView(const CGRect& frame = CGRectZero);

  std::string text() const { return text_.string(); }
  // In code: no delegate call, no notification; the cursor goes to the end.
  virtual void setText(const std::string& text);
  NSAttributedString attributedText() const { return text_; }
  virtual void setAttributedText(const NSAttributedString& text);
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font);
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color);
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  bool isEditable() const { return editable_; }
  void setEditable(bool on);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool on) { selectable_ = on; }
  UIEdgeInsets textContainerInset() const { return inset_; }
  void setTextContainerInset(UIEdgeInsets inset);
  // How links show when the view is not editable.
  const NSAttributes& linkTextAttributes() const { return linkAttributes_; }
  void setLinkTextAttributes(const NSAttributes& attributes) { linkAttributes_ = attributes; }

  std::shared_ptr<UITextViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate);

  // The text laid out at the container's width (view coordinates, before
  // scrolling). The layout is kept between changes: a person's edit lays
  // out again only the lines it reaches, a change of width, inset, font or
  // alignment lays out anew.
  const TextLayout& textLayout() const;
  // Changes an attribute over a range in place, as the text storage's own
  // attribute edits do: the characters, the selection and any composition
  // stay and nothing is reported; only a font, paragraph style or attachment
  // lays the text out again.
  void addTextAttribute(const std::string& name, const NSAttributeValue& value, NSRange range);
  void removeTextAttribute(const std::string& name, NSRange range);
  // The rect the layout uses for the text, in the text container.
  CGRect usedRect() const;
  // The view's width asked (its own when none) by the height its text takes
  // there with the container's insets: a view of that size shows all its
  // text and has nothing to scroll.
  CGSize sizeThatFits(CGSize size) const override;
  // Scrolls the least that shows the lines holding the range.
  void scrollRangeToVisible(NSRange range);
  // The UTF-16 index of the character under a point of the view, or NSNotFound.
  unsigned long characterIndexAtPoint(CGPoint point) const;

  bool pressReturn() override;
  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool insertText(const std::string& text) override { return insertTypedText(text); }
  bool isEditing() const { return isFirstResponder(); }

  void layoutSubviews() override;
  void willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) override;
  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void describeForDump(DumpLine& line) const override;

 protected:
  UIResponder& responder() override { return *this; }
  bool isEditingText() const override { return isFirstResponder(); }
  NSAttributes typingAttributes() const override;
  bool shouldChangeText(NSRange range, const std::string& replacement) override;
  void textDidChangeByUser() override;
  void textStorageDidChange(const TextChange& change) override;
  void selectionDidChangeByUser() override;
  // Where the text container starts in the view's content.
  CGPoint textContainerOrigin() const;

 private:
  void post(const char* name);
  void updateContentSize();
  TextLayout::Constraints layoutConstraints() const;
  CGRect usedRectOf(const TextLayout& layout) const;
  void attributesDidChange(const std::string& name);
  void tapLinkAt(CGPoint point);

  UIFont font_ = UIFont::systemFontOfSize(12);
  UIColor textColor_ = UIColor::blackColor();
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  bool editable_ = true;
  bool selectable_ = true;
  UIEdgeInsets inset_{8, 0, 8, 0};
  NSAttributes linkAttributes_;
  std::weak_ptr<UITextViewDelegate> delegate_;
  bool leavingWindow_ = false;
  bool touchMoved_ = false;
  mutable std::optional<TextLayout> layout_;
};
