/*
 * Extends UIControl. The control's `stateDidChange` hook triggers `refresh`, so the label and
 * image view follow state changes without callers doing anything. The per-state setters refresh at
 * once, while the inset setters only mark layout and leave label text and colours untouched. The
 * three adjust/shows flags are stored and returned without being read anywhere in the button's own
 * code.
 */
#pragma once
// A button: per-state title, title colour, image and background image. The
// value for the current state is the one set for exactly that state, else the
// normal state's. Its title label and image view are made on first use and
// kept in step with the state.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/image/UIImage.h"
#include "platform/ui/UIControl.h"

class UILabel;
class UIImageView;

class UIButton : public UIControl {
 public:
  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
  explicit UIButton(const CGRect& frame = CGRectZero);

  UIButtonType buttonType() const { return type_; }

  void setTitle_forState(std::optional<std::string> title, std::uint32_t state);
  std::optional<std::string> titleForState(std::uint32_t state) const;
  void setTitleColor_forState(std::optional<UIColor> color, std::uint32_t state);
  std::optional<UIColor> titleColorForState(std::uint32_t state) const;
  void setImage_forState(const std::shared_ptr<UIImage>& image, std::uint32_t state);
  std::shared_ptr<UIImage> imageForState(std::uint32_t state) const;
  void setBackgroundImage_forState(const std::shared_ptr<UIImage>& image, std::uint32_t state);
  std::shared_ptr<UIImage> backgroundImageForState(std::uint32_t state) const;

  // `state()` is the control's current state bitmask, passed straight to the fallback lookup.
  std::optional<std::string> currentTitle() const { return titleForState(state()); }
  UIColor currentTitleColor() const;
  std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }
  std::shared_ptr<UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

  std::shared_ptr<UILabel> titleLabel();
  std::shared_ptr<UIImageView> imageView();

  UIEdgeInsets contentEdgeInsets() const { return contentInsets_; }
  // Only marks layout. The new insets take effect at the next `layoutSubviews` and in
  // `intrinsicContentSize`.
  void setContentEdgeInsets(UIEdgeInsets i) { contentInsets_ = i; setNeedsLayout(); }
  UIEdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(UIEdgeInsets i) { titleInsets_ = i; setNeedsLayout(); }
  UIEdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(UIEdgeInsets i) { imageInsets_ = i; setNeedsLayout(); }
  bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool on) { adjustsWhenHighlighted_ = on; }
  bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool on) { adjustsWhenDisabled_ = on; }
  bool showsTouchWhenHighlighted() const { return showsTouch_; }
  void setShowsTouchWhenHighlighted(bool on) { showsTouch_ = on; }

  // Title and image side by side, plus the content insets.
  CGSize intrinsicContentSize() const override;
  void layoutSubviews() override;
  void describeForDump(DumpLine& line) const override;
  std::vector<std::shared_ptr<UIView>> subviewsForDump() const override;

 protected:
  // Keeps the label text, colour and image in step whenever the control's state changes.
  void stateDidChange() override { refresh(); }

 private:
  template <typename Map>
  static auto lookup(const Map& map, std::uint32_t state) -> std::optional<typename Map::mapped_type>;
  void refresh();

  // Without `buttonWithType` a button is Custom, so its default title colour is white, not the
  // tint.
  UIButtonType type_ = UIButtonType::Custom;
  // Keyed by the exact state bitmask. A missing key means the normal state's value is used.
  std::map<std::uint32_t, std::string> titles_;
  std::map<std::uint32_t, UIColor> titleColors_;
  std::map<std::uint32_t, std::shared_ptr<UIImage>> images_;
  std::map<std::uint32_t, std::shared_ptr<UIImage>> backgroundImages_;
  // Both stay null until `titleLabel()` or `imageView()` is called. `refresh` and `layoutSubviews`
  // skip them while they are null.
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> imageView_;
  UIEdgeInsets contentInsets_;
  UIEdgeInsets titleInsets_;
  UIEdgeInsets imageInsets_;
  bool adjustsWhenHighlighted_ = true;
  bool adjustsWhenDisabled_ = true;
  bool showsTouch_ = false;
};
