#pragma once
// A one-line text input: text, placeholder, font and colours, left and right
// views and the clear button shown by their modes, secure entry, keyboard
// traits, a weakly held delegate. A tap (touch up inside) begins editing.
//
// Editing: becoming first responder asks should-begin; then did-begin, the
// editing-did-begin event, the did-begin notification and the keyboard.
// Resigning asks should-end (ignored when the field leaves its window); then
// did-end, the event, the notification and the keyboard hides. A user's
// change asks should-change and then sends editing-changed and posts
// UITextFieldTextDidChangeNotification (sender: the field). Return asks
// should-return and, when it answers YES and the field has actions for
// editing-did-end-on-exit, sends them and ends editing. The clear button asks
// should-clear and empties the field as a user's change that no
// should-change is asked for.
//
// The screen dump prints the text (bullets when secure) or the placeholder,
// with the words `placeholder`, `editing` and `marked=LOCATION+LENGTH`.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextInput.h"

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

class UITextField : public UIControl, public UITextInput {
 public:
  static std::shared_ptr<UITextField> initWithFrame(const CGRect& frame) {
    return std::make_shared<UITextField>(frame);
  }
  explicit UITextField(const CGRect& frame = CGRectZero);

  std::string text() const { return text_.string(); }
  // In code: no delegate call, no notification; the cursor goes to the end.
  void setText(const std::string& text);
  NSAttributedString attributedText() const { return text_; }
  void setAttributedText(const NSAttributedString& text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& text) { placeholder_ = text; }
  bool isShowingPlaceholder() const { return !hasText() && !placeholder_.empty(); }

  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font);
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color);
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  UITextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }

  UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(UITextFieldViewMode mode);
  // Made when a mode first asks for it; shown while the mode and a text say so.
  std::shared_ptr<UIButton> clearButton() const { return clearButton_; }
  std::shared_ptr<UIView> leftView() const { return leftView_; }
  void setLeftView(const std::shared_ptr<UIView>& view);
  UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(UITextFieldViewMode mode);
  std::shared_ptr<UIView> rightView() const { return rightView_; }
  void setRightView(const std::shared_ptr<UIView>& view);
  UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(UITextFieldViewMode mode);

  std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) { delegate_ = delegate; }
  bool isEditing() const { return isFirstResponder(); }

  bool pressReturn() override;

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool insertText(const std::string& text) override { return insertTypedText(text); }

  virtual CGRect textRectForBounds(const CGRect& bounds) const;
  virtual CGRect leftViewRectForBounds(const CGRect& bounds) const;
  virtual CGRect rightViewRectForBounds(const CGRect& bounds) const;
  virtual CGRect clearButtonRectForBounds(const CGRect& bounds) const;
  void layoutSubviews() override;
  void willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) override;
  void endTrackingWithTouch_withEvent(UITouch* touch, UIEvent* event) override;
  void describeForDump(DumpLine& line) const override;

 protected:
  UIResponder& responder() override { return *this; }
  bool isEditingText() const override { return isFirstResponder(); }
  NSAttributes typingAttributes() const override;
  bool shouldChangeText(NSRange range, const std::string& replacement) override;
  void textDidChangeByUser() override;
  void textStorageDidChange(const TextChange& change) override;

 private:
  bool showsByMode(UITextFieldViewMode mode) const;
  void replaceAccessory(std::shared_ptr<UIView>& slot, const std::shared_ptr<UIView>& view);
  void updateAccessoryViews();
  void clearTapped();
  void post(const char* name);
  void finishEditing();

  std::string placeholder_;
  UIFont font_ = UIFont::systemFontOfSize(17);
  UIColor textColor_ = UIColor::blackColor();
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
  bool clearsOnBeginEditing_ = false;
  UITextFieldViewMode clearButtonMode_ = UITextFieldViewMode::Never;
  UITextFieldViewMode leftViewMode_ = UITextFieldViewMode::Never;
  UITextFieldViewMode rightViewMode_ = UITextFieldViewMode::Never;
  std::shared_ptr<UIButton> clearButton_;
  std::shared_ptr<UIView> leftView_;
  std::shared_ptr<UIView> rightView_;
  std::weak_ptr<UITextFieldDelegate> delegate_;
  bool leavingWindow_ = false;
};
