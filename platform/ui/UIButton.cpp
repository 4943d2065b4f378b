/*
 * Implements a control whose title, title colour, image and background image are stored per state.
 * Each is read back through a lookup that falls back to the normal state. `refresh` pushes the
 * current values into the title label and image view, which exist only once asked for, and marks
 * layout and display. Layout puts the image left of the title, or centres it when there is no
 * title. The dump shows the current title and image and hides those two inner views.
 */
#include "platform/ui/UIButton.h"

#include <algorithm>

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

// The type matters only in `currentTitleColor`, where Custom falls back to white.
std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
  auto button = std::make_shared<UIButton>();
  button->type_ = type;
  return button;
}

UIButton::UIButton(const CGRect& frame) : UIControl(frame) {}

// Bits are not combined. For Highlighted|Selected with only Highlighted set, the exact key misses
// and the normal value is used.
template <typename Map>
auto UIButton::lookup(const Map& map, std::uint32_t state) -> std::optional<typename Map::mapped_type> {
  if (auto it = map.find(state); it != map.end()) return it->second;
  if (auto it = map.find(UIControlStateNormal); it != map.end()) return it->second;
  return std::nullopt;
}

// Passing nullopt erases the entry, so that state falls back to normal again.
void UIButton::setTitle_forState(std::optional<std::string> title, std::uint32_t state) {
  if (title)
    titles_[state] = *title;
  else
    titles_.erase(state);
  refresh();
}

std::optional<std::string> UIButton::titleForState(std::uint32_t state) const { return lookup(titles_, state); }

void UIButton::setTitleColor_forState(std::optional<UIColor> color, std::uint32_t state) {
  if (color)
    titleColors_[state] = *color;
  else
    titleColors_.erase(state);
  refresh();
}

std::optional<UIColor> UIButton::titleColorForState(std::uint32_t state) const { return lookup(titleColors_, state); }

void UIButton::setImage_forState(const std::shared_ptr<UIImage>& image, std::uint32_t state) {
  if (image)
    images_[state] = image;
  else
    images_.erase(state);
  refresh();
}

// `value_or` turns "nothing set" into a null pointer. Stored images are never null, because a null
// argument erases the entry.
std::shared_ptr<UIImage> UIButton::imageForState(std::uint32_t state) const {
  return lookup(images_, state).value_or(nullptr);
}

void UIButton::setBackgroundImage_forState(const std::shared_ptr<UIImage>& image, std::uint32_t state) {
  if (image)
    backgroundImages_[state] = image;
  else
    backgroundImages_.erase(state);
  refresh();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(std::uint32_t state) const {
  return lookup(backgroundImages_, state).value_or(nullptr);
}

// The state's colour, or the normal colour if none is set for it. Otherwise white for Custom
// buttons, the tint when enabled, and gray when disabled.
UIColor UIButton::currentTitleColor() const {
  if (auto c = titleColorForState(state())) return *c;
  if (type_ == UIButtonType::Custom) return UIColor::whiteColor();
  return isEnabled() ? tintColor() : UIColor::grayColor();
}

// The label is refreshed right after it is added, so a newly made label already shows the current
// title and colour.
std::shared_ptr<UILabel> UIButton::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    addSubview(titleLabel_);
    refresh();
  }
  return titleLabel_;
}

std::shared_ptr<UIImageView> UIButton::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<UIImageView>();
    addSubview(imageView_);
    refresh();
  }
  return imageView_;
}

// Only subviews already made are updated, but layout and display are always marked.
void UIButton::refresh() {
  if (titleLabel_) {
    titleLabel_->setText(currentTitle().value_or(""));
    titleLabel_->setTextColor(currentTitleColor());
  }
  if (imageView_) imageView_->setImage(currentImage());
  setNeedsLayout();
  setNeedsDisplay();
}

// Content width 100 with a 20-wide image and a title: the image sits at `content.x` and the title
// at `content.x+20`, 80 wide. Without a title, the image is centred at mid−10 and the title keeps
// the full width. Image and title insets are applied after positioning.
void UIButton::layoutSubviews() {
  const CGRect content = UIEdgeInsetsInsetRect(bounds(), contentInsets_);
  CGFloat imageWidth = 0;
  if (imageView_) {
    const CGSize size = imageView_->image() ? imageView_->image()->size() : CGSizeZero;
    const bool titled = titleLabel_ && !titleLabel_->text().empty();
    const CGFloat x = titled ? content.origin.x : CGRectGetMidX(content) - size.width / 2;
    imageView_->setFrame(UIEdgeInsetsInsetRect(
        CGRectMake(x, CGRectGetMidY(content) - size.height / 2, size.width, size.height), imageInsets_));
    imageWidth = titled ? size.width : 0;
  }
  if (titleLabel_) {
    titleLabel_->setFrame(UIEdgeInsetsInsetRect(
        CGRectMake(content.origin.x + imageWidth, content.origin.y, std::max<CGFloat>(content.size.width - imageWidth, 0),
                   content.size.height),
        titleInsets_));
  }
}

// The title is measured with a throwaway label, using the real label's font once it exists. For a
// 40×18 title, a 20×20 image and insets of 5 on each side, the result is 70×30. A background image
// counts only when there is neither an image nor a title.
CGSize UIButton::intrinsicContentSize() const {
  CGSize title = CGSizeZero;
  if (const auto text = currentTitle(); text && !text->empty()) {
    auto probe = std::make_shared<UILabel>();
    if (titleLabel_) probe->setFont(titleLabel_->font());
    probe->setText(*text);
    const CGSize s = probe->intrinsicContentSize();
    title = CGSizeMake(std::max<CGFloat>(s.width, 0), std::max<CGFloat>(s.height, 0));
  }
  auto image = currentImage();
  if (!image && title == CGSizeZero) image = currentBackgroundImage();
  const CGSize picture = image ? image->size() : CGSizeZero;
  return CGSizeMake(title.width + picture.width + contentInsets_.left + contentInsets_.right,
                    std::max(title.height, picture.height) + contentInsets_.top + contentInsets_.bottom);
}

// An image without a name is shown as "(pixels)". When no image is set, the background image is
// reported instead.
void UIButton::describeForDump(DumpLine& line) const {
  UIControl::describeForDump(line);
  line.text = currentTitle().value_or("");
  auto image = currentImage();
  if (!image) image = currentBackgroundImage();
  if (image) line.image = image->name().empty() ? "(pixels)" : image->name();
}

// Leaves out the internal label and image view so only views added from outside are listed.
std::vector<std::shared_ptr<UIView>> UIButton::subviewsForDump() const {
  std::vector<std::shared_ptr<UIView>> shown;
  for (const auto& v : subviews())
    if (v != titleLabel_ && v != imageView_) shown.push_back(v);
  return shown;
}
