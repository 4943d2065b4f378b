/*
 * Builds the round avatar, either in code or from a layout file, and turns a tap into a pushed
 * profile page. Every factory stores the border fields before calling setUp. setUp runs once: it
 * warns on a non-square frame, adds the hidden label and a transparent tap control sized to the
 * frame, and applies the border. A tap reaches checkUserInfoWithUID, which tells the delegate,
 * asks it for the user id and pushes the profile controller on the root navigation stack.
 */
#include "app/frame/views/AvatarImageView.h"

#include <mutex>
#include <string>

#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/RootNavigation.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

// Shared by the frame factories. The border fields must be set before setUp, because setUp applies
// them through applyBorder.
std::shared_ptr<AvatarImageView> AvatarImageView::made(const CGRect& frame, std::optional<UIColor> borderColor,
                                                       float borderWidth) {
  auto avatar = std::make_shared<AvatarImageView>(frame);
  avatar->borderColor_ = borderColor;
  avatar->borderWidth_ = borderWidth;
  avatar->setUp();
  return avatar;
}

std::shared_ptr<AvatarImageView> AvatarImageView::initWithFrame(const CGRect& frame) {
  return made(frame, std::nullopt, 0);
}

std::shared_ptr<AvatarImageView> AvatarImageView::initWithFrame_borderColor_borderWidth(
    const CGRect& frame, std::optional<UIColor> borderColor, float borderWidth) {
  return made(frame, borderColor, borderWidth);
}

std::shared_ptr<AvatarImageView> AvatarImageView::initWithImage_borderColor_borderWidth(
    const std::shared_ptr<UIImage>& image, std::optional<UIColor> borderColor, float borderWidth) {
  return initWithImage_highlightedImage_borderColor_borderWidth(image, nullptr, borderColor, borderWidth);
}

std::shared_ptr<AvatarImageView> AvatarImageView::initWithImage_highlightedImage_borderColor_borderWidth(
    const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIImage>& highlightedImage,
    std::optional<UIColor> borderColor, float borderWidth) {
  // A null image gives a 0 x 0 avatar. Its tap area is sized at set-up, so it stays 0 x 0 even if
  // the frame grows later.
  const CGSize size = image ? image->size() : CGSizeZero;
  auto avatar = std::make_shared<AvatarImageView>(CGRectMake(0, 0, size.width, size.height));
  avatar->setImage(image);
  avatar->setHighlightedImage(highlightedImage);
  avatar->borderColor_ = borderColor;
  avatar->borderWidth_ = borderWidth;
  avatar->setUp();
  return avatar;
}

AvatarImageView::AvatarImageView(const CGRect& frame) : UIImageView(frame) {}

void AvatarImageView::setUp() {
  // awakeFromNib also calls setUp. Without this flag a second call would add a second label and a
  // second tap control.
  if (setUpDone_) return;
  setUpDone_ = true;
  const CGRect made = frame();
  // The avatar is still made. The radius is half the height, so a non-square frame is not drawn as
  // a circle.
  if (made.size.width != made.size.height) LOG_WARN("{}", kSizeWarning);

  // The label takes the avatar's frame in its superview, as it always has.
  lab_ = UILabel::initWithFrame(made);
  lab_->setBackgroundColor(UIColor::clearColor());
  lab_->setFont(UIFont::systemFontOfSize(13));
  lab_->setTextAlignment(NSTextAlignment::Center);
  lab_->setTintColor(UIColor::lightGrayColor());
  lab_->setHidden(true);
  addSubview(lab_);

  setClipsToBounds(true);
  applyBorder();
  // The tap path asks the delegate for the id and never reads uid.
  uid_ = 1;

  // The control is sized to the frame at set-up and never resized. It is added after the label, so
  // it lies on top and takes the touches once user interaction is on.
  tapArea_ = std::make_shared<UIControl>(CGRectMake(0, 0, made.size.width, made.size.height));
  // The handler captures the avatar weakly so that the control does not keep it alive. The cast is
  // needed because weak_from_this yields the base type.
  tapArea_->addTarget_action_forControlEvents(
      shared_from_this(), "checkUserInfoWithUID:", UIControlEventTouchUpInside, [weak = weak_from_this()](UIControl&) {
        if (const auto self = std::static_pointer_cast<AvatarImageView>(weak.lock())) self->checkUserInfoWithUID();
      });
  addSubview(tapArea_);
}

void AvatarImageView::applyBorder() {
  layer()->setCornerRadius(frame().size.height * 0.5);
  // A negative width, such as the layout-file default of -1, is drawn as 0. The radius follows the
  // current height: a 40-point avatar gets 20.
  layer()->setBorderWidth(borderWidth_ >= 0 ? borderWidth_ : 0);
  layer()->setBorderColor(borderColor_.value_or(UIColor::lightGrayColor()));
}

void AvatarImageView::setBorderWidth(float width) {
  borderWidth_ = width;
  applyBorder();
}

void AvatarImageView::setBorderColor(std::optional<UIColor> color) {
  borderColor_ = color;
  applyBorder();
}

void AvatarImageView::checkUserInfoWithUID() {
  // Keeps the avatar alive through the delegate calls, which may release the owner's references to
  // it.
  auto self = std::static_pointer_cast<AvatarImageView>(shared_from_this());
  if (const auto owner = delegate()) owner->userWillCilckAvatarImageView(*this);
  // The owner may have gone while it was told.
  const auto owner = delegate();
  if (!owner) return;
  const std::optional<NSInteger> userId = owner->userIDForAvatarImageVIew(*this);
  // An unanswered question (nullopt) and an id of 0 both mean nobody, so nothing is pushed.
  if (!userId || *userId == 0) return;
  const auto ownId = SignedInAccount::userId();
  // With nobody signed in the own id counts as 0. For example, tapping user 42 while signed in as
  // 42 gives custom false (the own-profile page); while signed in as 7 it gives custom true.
  const long long signedIn = ownId ? integerValue(Value(*ownId)) : 0;
  const bool custom = *userId != signedIn;
  // The profile controller receives the id as its decimal string.
  RootNavigation::push(PersonalProfileTableViewController::initWithCustom_withUserID(custom, std::to_string(*userId)));
}

void AvatarImageView::awakeFromNib() {
  UIImageView::awakeFromNib();
  // Set-up waits until the layout file has set the frame, so the radius and tap area come from the
  // file's size.
  setUp();
}

void AvatarImageView::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<AvatarImageView>("AvatarImageView", "UIImageView",
                                                        [] {
                                                          // The decoding initialiser: no border until one is set.
                                                          auto avatar = std::make_shared<AvatarImageView>();
                                                          // -1 keeps the border off until the file's
                                                          // borderWidth property arrives. Each property setter
                                                          // reapplies the border, even before setUp.
                                                          avatar->borderWidth_ = -1;
                                                          return std::static_pointer_cast<UIView>(avatar);
                                                        })
        .property<double>("borderWidth",
                          [](AvatarImageView& a, const double& w) { a.setBorderWidth(static_cast<float>(w)); })
        .property<std::optional<UIColor>>("borderColor", [](AvatarImageView& a, const std::optional<UIColor>& c) {
          a.setBorderColor(c);
        })
        .property<bool>("bigSize", [](AvatarImageView& a, const bool& on) { a.setBigSize(on); });
  });
}
