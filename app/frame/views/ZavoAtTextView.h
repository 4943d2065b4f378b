#pragma once
// The comment and compose input: a text view with a placeholder that colours
// @-mentions in the link colour while the user types (tags stay black). Each
// change of the user's re-colours the text around what changed (from the
// blank, line break or "@" before it to the blank or line break after it:
// no mention reaches across those), keeping fonts and the cursor, so a
// keystroke costs the same in a long text as in a short one; while a
// syllable is still being composed the colours wait for it to be committed,
// so re-colouring never breaks composition. Made read-only (canEdit NO), the
// mentions also become links.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/PlaceholderTextView.h"

class ZavoAtTextView : public PlaceholderTextView {
 public:
  static std::shared_ptr<ZavoAtTextView> init() { return initWithFrame(CGRectZero); }
  static std::shared_ptr<ZavoAtTextView> initWithFrame(const CGRect& frame);
  // Use the factories (or a layout file): they observe the view's own changes.
  explicit ZavoAtTextView(const CGRect& frame = CGRectZero);

  bool canEdit() const { return canEdit_; }
  // Editable and scrolling follow the flag; NO sets the text again so the
  // mentions become links.
  void setCanEdit(bool canEdit);
  const UIColor& linkColor() const { return linkColor_; }
  void setLinkColor(const UIColor& color);

  // Sets and colours a whole text.
  void setText(const std::string& text) override;
  // Re-colours after a change of the user's.
  void textDidChange(const NSNotification& note);

  // Registers the class for layout files (once).
  static void registerLayoutClass();

 protected:
  void textStorageDidChange(const TextChange& change) override;

 private:
  void commonInit();
  // The current text with every colour removed and each mention in the link colour.
  NSMutableAttributedString recoloured() const;
  // Colours the mentions around the part that changed since the last time.
  void recolourChanges();

  bool canEdit_ = true;
  UIColor linkColor_;
  bool observing_ = false;
  // What the changes since the last re-colouring touched (in the current
  // text); everywhere else the colours follow the mentions.
  std::optional<NSRange> uncoloured_;
};
