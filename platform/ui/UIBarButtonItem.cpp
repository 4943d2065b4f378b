/*
 * Builds bar items through static factories and keeps their target-action, drawing state and
 * display rules. The target is held weakly, so a tap does nothing once a given target is gone. The
 * button for an item without a custom view is made only by the first `view()` call. Until then
 * `refreshView` does nothing, and the setters that call it only store values.
 */
#include "platform/ui/UIBarButtonItem.h"

#include "platform/ui/BarButtonView.h"

namespace {

struct SystemKind {
  const char* name;
  const char* title;
};

// Maps a system kind to its short name and its shown title. Kinds drawn as pictures (add, search,
// trash, ...) get an empty title.
SystemKind kindOf(UIBarButtonSystemItem item) {
  switch (item) {
    case UIBarButtonSystemItem::Done: return {"done", "完成"};
    case UIBarButtonSystemItem::Cancel: return {"cancel", "取消"};
    case UIBarButtonSystemItem::Edit: return {"edit", "编辑"};
    case UIBarButtonSystemItem::Save: return {"save", "存储"};
    case UIBarButtonSystemItem::Add: return {"add", ""};
    case UIBarButtonSystemItem::FlexibleSpace: return {"flexibleSpace", ""};
    case UIBarButtonSystemItem::FixedSpace: return {"fixedSpace", ""};
    case UIBarButtonSystemItem::Compose: return {"compose", ""};
    case UIBarButtonSystemItem::Reply: return {"reply", ""};
    case UIBarButtonSystemItem::Action: return {"action", ""};
    case UIBarButtonSystemItem::Organize: return {"organize", ""};
    case UIBarButtonSystemItem::Bookmarks: return {"bookmarks", ""};
    case UIBarButtonSystemItem::Search: return {"search", ""};
    case UIBarButtonSystemItem::Refresh: return {"refresh", ""};
    case UIBarButtonSystemItem::Stop: return {"stop", ""};
    case UIBarButtonSystemItem::Camera: return {"camera", ""};
    case UIBarButtonSystemItem::Trash: return {"trash", ""};
    case UIBarButtonSystemItem::Play: return {"play", ""};
    case UIBarButtonSystemItem::Pause: return {"pause", ""};
    case UIBarButtonSystemItem::Rewind: return {"rewind", ""};
    case UIBarButtonSystemItem::FastForward: return {"fastForward", ""};
    case UIBarButtonSystemItem::Undo: return {"undo", "撤销"};
    case UIBarButtonSystemItem::Redo: return {"redo", "重做"};
    case UIBarButtonSystemItem::PageCurl: return {"pageCurl", ""};
  }
  // Reached only for a value outside the listed enumerators, such as an integer cast to the enum.
  return {"", ""};
}

}  // namespace

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithTitle_style_target_action(const std::string& title,
                                                                                   UIBarButtonItemStyle style,
                                                                                   const std::shared_ptr<void>& target,
                                                                                   const std::string& action,
                                                                                   Action fn) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->title_ = title;
  item->style_ = style;
  item->setTarget_action(target, action, std::move(fn));
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithImage_style_target_action(
    const std::shared_ptr<UIImage>& image, UIBarButtonItemStyle style, const std::shared_ptr<void>& target,
    const std::string& action, Action fn) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->image_ = image;
  item->style_ = style;
  item->setTarget_action(target, action, std::move(fn));
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithBarButtonSystemItem_target_action(
    UIBarButtonSystemItem system, const std::shared_ptr<void>& target, const std::string& action, Action fn) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->systemItem_ = system;
  // Only the Done kind changes style; every other system kind keeps the Plain default.
  if (system == UIBarButtonSystemItem::Done) item->style_ = UIBarButtonItemStyle::Done;
  item->setTarget_action(target, action, std::move(fn));
  return item;
}

// No target or action is set, so `performAction` returns at once because `fn_` is empty.
std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithCustomView(const std::shared_ptr<UIView>& view) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->customView_ = view;
  return item;
}

void UIBarButtonItem::setTitle(const std::string& title) {
  title_ = title;
  refreshView();
}

void UIBarButtonItem::setImage(const std::shared_ptr<UIImage>& image) {
  image_ = image;
  refreshView();
}

void UIBarButtonItem::setEnabled(bool on) {
  enabled_ = on;
  refreshView();
}

void UIBarButtonItem::setTintColor(std::optional<UIColor> c) {
  tint_ = c;
  refreshView();
}

// `heldTarget_` records whether a target was given at all. A weak pointer made from null is
// already expired, so without the flag an item with no target could never fire.
void UIBarButtonItem::setTarget_action(const std::shared_ptr<void>& target, const std::string& action, Action fn) {
  target_ = target;
  heldTarget_ = target != nullptr;
  action_ = action;
  fn_ = std::move(fn);
}

void UIBarButtonItem::performAction() {
  if (!enabled_ || !fn_ || (heldTarget_ && target_.expired())) return;
  // `keep` holds the item alive if the action drops its last owner, for example by removing it
  // from the bar. `fn` is copied so a call to `setTarget_action` inside the action does not
  // destroy the closure that is running.
  auto keep = shared_from_this();
  auto fn = fn_;
  fn(*this);
}

std::string UIBarButtonItem::displayTitle() const {
  // An own title wins even on a system item. With an empty title, Done shows "完成", and Add shows
  // "" because its kind has no title.
  if (!title_.empty() || !systemItem_) return title_;
  return kindOf(*systemItem_).title;
}

std::string UIBarButtonItem::systemItemName() const { return systemItem_ ? kindOf(*systemItem_).name : ""; }

bool UIBarButtonItem::isSpace() const {
  return systemItem_ &&
         (*systemItem_ == UIBarButtonSystemItem::FlexibleSpace || *systemItem_ == UIBarButtonSystemItem::FixedSpace);
}

// The custom view wins even after a button was made. `shared_from_this` requires the item to be
// owned by a shared_ptr, which the factories ensure. The button is made once and then reused.
std::shared_ptr<UIView> UIBarButtonItem::view() {
  if (customView_) return customView_;
  if (!button_) {
    auto button = std::make_shared<BarButtonView>(shared_from_this());
    button->connect();
    button_ = button;
  }
  return button_;
}

void UIBarButtonItem::refreshView() {
  // Does nothing until `view()` has made the button, or when the button is not a `BarButtonView`.
  if (auto b = std::dynamic_pointer_cast<BarButtonView>(button_)) b->refresh();
}
