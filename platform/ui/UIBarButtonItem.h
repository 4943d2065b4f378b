#pragma once
// An item on a navigation bar or toolbar: a title, an image, a system kind or
// a custom view, with a target-action. The bar shows it through a button made
// on first use (or through the custom view).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/UIColor.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UITypes.h"

class UIView;
class UIButton;

class UIBarButtonItem : public std::enable_shared_from_this<UIBarButtonItem> {
 public:
  using Action = std::function<void(UIBarButtonItem& sender)>;

  static std::shared_ptr<UIBarButtonItem> initWithTitle_style_target_action(const std::string& title,
                                                                            UIBarButtonItemStyle style,
                                                                            const std::shared_ptr<void>& target,
                                                                            const std::string& action, Action fn);
  static std::shared_ptr<UIBarButtonItem> initWithImage_style_target_action(const std::shared_ptr<UIImage>& image,
                                                                            UIBarButtonItemStyle style,
                                                                            const std::shared_ptr<void>& target,
                                                                            const std::string& action, Action fn);
  static std::shared_ptr<UIBarButtonItem> initWithBarButtonSystemItem_target_action(
      UIBarButtonSystemItem item, const std::shared_ptr<void>& target, const std::string& action, Action fn);
  static std::shared_ptr<UIBarButtonItem> initWithCustomView(const std::shared_ptr<UIView>& view);

  UIBarButtonItem() = default;
  UIBarButtonItem(const UIBarButtonItem&) = delete;
  UIBarButtonItem& operator=(const UIBarButtonItem&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(const std::shared_ptr<UIImage>& image);
  UIBarButtonItemStyle style() const { return style_; }
  void setStyle(UIBarButtonItemStyle style) { style_ = style; }
  std::optional<UIBarButtonSystemItem> systemItem() const { return systemItem_; }
  std::shared_ptr<UIView> customView() const { return customView_; }
  void setCustomView(const std::shared_ptr<UIView>& view) { customView_ = view; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  std::optional<UIColor> tintColor() const { return tint_; }
  void setTintColor(std::optional<UIColor> c);
  CGFloat width() const { return width_; }
  void setWidth(CGFloat w) { width_ = w; }

  void setTarget_action(const std::shared_ptr<void>& target, const std::string& action, Action fn);
  const std::string& action() const { return action_; }
  // A tap on the item: runs the action unless the item is disabled or its target is gone.
  void performAction();

  // The title shown: its own, else the system kind's ("完成", "取消", ...).
  std::string displayTitle() const;
  // The system kind's short name ("search", "add", ...), empty for other items.
  std::string systemItemName() const;
  bool isSpace() const;
  // What a bar shows for it: the custom view, else a button made on first use.
  std::shared_ptr<UIView> view();

 private:
  void refreshView();

  std::string title_;
  std::shared_ptr<UIImage> image_;
  UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
  std::optional<UIBarButtonSystemItem> systemItem_;
  std::shared_ptr<UIView> customView_;
  bool enabled_ = true;
  NSInteger tag_ = 0;
  std::optional<UIColor> tint_;
  CGFloat width_ = 0;
  std::weak_ptr<void> target_;
  bool heldTarget_ = false;
  std::string action_;
  Action fn_;
  std::shared_ptr<UIButton> button_;
};
