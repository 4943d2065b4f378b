/*
 * Loads the person header from its layout file and keeps its own parts: styling, the new-fans
 * badge, the tab indicator and the avatar tap. Loading first registers the class and its outlet
 * setters once, so the loader can bind the outlets. awakeFromNib then styles the header, which
 * also places the badge over the fans area. setStatus drives changeState, which marks the current
 * tab and slides the indicator. The static text helpers turn user fields into the intro, count and
 * works texts that showPerson writes into the outlets.
 */
#include "app/people/PersonalProfileHeaderView.h"

#include <mutex>

#include "app/base/util/CountText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/base/model/UserObject.h"
#include "app/frame/views/ListReadState.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// The badge and its label are both squares of this size. The badge is centred on the top-right
// corner of the fans count.
constexpr CGFloat kBadgeSize = 18;
constexpr CGFloat kLineWidth = 35;
constexpr CGFloat kLineHeight = 2;
constexpr NSTimeInterval kTabMoveDuration = 0.2;

// The indicator's centre sits 2 points above the works button's bottom edge. For a button with
// maxY 320, the 2-point line centres at 318 and spans 317 to 319. With no button, the centre is at
// 0.
CGFloat indicatorY(const std::shared_ptr<UIButton>& worksButton) {
  return worksButton ? CGRectGetMaxY(worksButton->frame()) - 2 : 0;
}

}  // namespace

std::shared_ptr<PersonalProfileHeaderView> PersonalProfileHeaderView::instancePersonalProfileHeaderView() {
  // Registration must come before loading, or the loader cannot create this class or bind its
  // outlets.
  registerLayoutClass();
  const auto nib = UINib::nibWithNibName_bundle(kNibName, nullptr);
  if (!nib) return nullptr;
  // nullptr also when the first top-level object is not this class.
  return std::dynamic_pointer_cast<PersonalProfileHeaderView>(nib->instantiateFirstTopLevelObject(nullptr));
}

void PersonalProfileHeaderView::registerLayoutClass() {
  static std::once_flag once;
  // Repeated header creation registers the class only once, even from several threads.
  std::call_once(once, [] {
    // The avatar outlet is typed AvatarImageView, so that class is registered here as well.
    AvatarImageView::registerLayoutClass();
    using H = PersonalProfileHeaderView;
    // Each outlet name maps a connection in the layout file to a setter that stores a weak
    // pointer.
    LayoutClassRegistry::registerClass<H>("PersonalProfileHeaderView", "UIView")
        .outlet<UIView>("vc", &H::setVc)
        .outlet<UIView>("followView", &H::setFollowView)
        .outlet<UIView>("fansView", &H::setFansView)
        .outlet<AvatarImageView>("avatar", &H::setAvatar)
        .outlet<UIImageView>("backImg", &H::setBackImg)
        .outlet<UILabel>("userNameLabel", &H::setUserNameLabel)
        .outlet<UILabel>("profileLabel", &H::setProfileLabel)
        .outlet<UIButton>("editButton", &H::setEditButton)
        .outlet<UIButton>("messageButton", &H::setMessageButton)
        .outlet<UIButton>("followButton", &H::setFollowButton)
        .outlet<UILabel>("imageCount", &H::setImageCount)
        .outlet<UILabel>("activityCount", &H::setActivityCount)
        .outlet<UILabel>("followCount", &H::setFollowCount)
        .outlet<UILabel>("fansCount", &H::setFansCount)
        .outlet<UIButton>("selectImageButton", &H::setSelectImageButton)
        .outlet<UIButton>("selectFollowButton", &H::setSelectFollowButton)
        .outlet<UIButton>("selectFansButton", &H::setSelectFansButton);
  });
}

// The header is styled before the screen fills it, so what the screen sets
// (texts, pictures, hidden buttons) is never overwritten by the styling.
void PersonalProfileHeaderView::awakeFromNib() {
  UIView::awakeFromNib();
  style();
}

void PersonalProfileHeaderView::style() {
  // styled_ keeps the styling to a single run even if awakeFromNib comes again.
  if (styled_) return;
  styled_ = true;
  // The recognizer is kept in tap_, so a strong capture of the header here would make the header
  // own itself.
  const std::weak_ptr<PersonalProfileHeaderView> weak =
      std::static_pointer_cast<PersonalProfileHeaderView>(shared_from_this());
  tap_ = UITapGestureRecognizer::initWithTarget_action(shared_from_this(), "handleTap", [weak](UIGestureRecognizer&) {
    if (auto header = weak.lock()) header->handleTap();
  });
  if (auto picture = avatar()) {
    picture->addGestureRecognizer(tap_);
    picture->setBorderColor(UIColor::whiteColor().colorWithAlphaComponent(0.5));
    picture->setBorderWidth(2.5);
    // The header reports avatar taps itself: the avatar's own control must
    // not swallow them.
    if (auto area = picture->tapArea()) area->setUserInteractionEnabled(false);
  }
  // The edit and message buttons share one bordered grey style. Outlets that are missing are
  // skipped.
  for (const auto& button : {editButton(), messageButton()}) {
    if (!button) continue;
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor::lightGrayColor());
    button->layer()->setCornerRadius(3);
    button->setTintColor(UIColor::lightGrayColor());
  }
  if (auto button = editButton()) button->setImage_forState(UIImage::imageNamed("edit"), UIControlStateNormal);
  if (auto button = messageButton()) button->setImage_forState(UIImage::imageNamed("msg"), UIControlStateNormal);
  if (auto button = followButton()) {
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(UIColor::lightGrayColor());
    button->layer()->setCornerRadius(3);
    button->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateNormal);
    button->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateSelected);
    button->setTintColor(UIColor::clearColor());
  }
  // The badge is built here, placed from fansCount's frame at this moment and kept in front of the
  // fans area. With no fansView it is built later, by setFansTipCount.
  if (auto area = fansView()) {
    const auto dot = redDot();
    area->addSubview(dot);
    area->bringSubviewToFront(dot);
  }
  setBackgroundColor(UIColor::whiteColor());
}

void PersonalProfileHeaderView::setStatus(NSInteger status) {
  // The status is stored before changeState reads it.
  status_ = status;
  changeState();
}

void PersonalProfileHeaderView::setFansTipCount(const std::string& count) {
  fansTipCount_ = count;
  const auto dot = redDot();
  const auto label = countLabel();
  // Only a count above zero shows; "(null)", a negative one or a text is no news.
  dot->setHidden(CountText::isEmpty(count));
  label->setText(CountText::badge(count, 9));
  LOG_DEBUG("new fans badge {}", label->text());
}

std::shared_ptr<AvatarImageView> PersonalProfileHeaderView::redDot() {
  if (redDot_) return redDot_;
  // For a fans count framed at x 100, y 200, width 40, height 20, the badge's origin is (131,
  // 191).
  CGRect frame = CGRectMake(0, 0, kBadgeSize, kBadgeSize);
  if (auto count = fansCount()) {
    const CGRect anchor = count->frame();
    frame.origin = CGPointMake(CGRectGetMaxX(anchor) - kBadgeSize / 2, CGRectGetMinY(anchor) - kBadgeSize / 2);
  }
  redDot_ = AvatarImageView::initWithFrame(frame);
  redDot_->setHidden(true);
  redDot_->setBackgroundColor(UIColor::redColor());
  // The count label is added once, when the badge is first made.
  redDot_->addSubview(countLabel());
  return redDot_;
}

std::shared_ptr<UILabel> PersonalProfileHeaderView::countLabel() {
  if (countLabel_) return countLabel_;
  countLabel_ = UILabel::initWithFrame(CGRectMake(0, 0, kBadgeSize, kBadgeSize));
  countLabel_->setTextColor(UIColor::whiteColor());
  countLabel_->setTextAlignment(NSTextAlignmentCenter);
  countLabel_->setBackgroundColor(UIColor::clearColor());
  countLabel_->setFont(UIFont::systemFontOfSize(12));
  return countLabel_;
}

std::shared_ptr<UIView> PersonalProfileHeaderView::line() {
  if (line_) return line_;
  line_ = UIView::initWithFrame(CGRectMake(0, 0, kLineWidth, kLineHeight));
  line_->setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(0.6, 0.78, 0.2, 1));
  if (auto works = selectImageButton()) line_->setCenter(CGPointMake(CGRectGetMidX(works->frame()), indicatorY(works)));
  return line_;
}

void PersonalProfileHeaderView::changeState() {
  // Status 1 picks the works tab, 2 the follow tab, and any other value the fans tab.
  const auto tab = status_ == 1 ? selectImageButton() : status_ == 2 ? selectFollowButton() : selectFansButton();
  for (const auto& button : {selectImageButton(), selectFollowButton(), selectFansButton()}) {
    if (!button) continue;
    // Only the chosen tab is selected and disabled. If its outlet is missing, all three stay
    // unselected and enabled, and the indicator does not move.
    button->setSelected(button == tab);
    button->setUserInteractionEnabled(button != tab);
  }
  if (!tab) return;
  const auto indicator = line();
  // The x comes from the chosen tab; the y always comes from the works button, so every tab shares
  // one indicator row.
  const CGPoint target = CGPointMake(CGRectGetMidX(tab->frame()), indicatorY(selectImageButton()));
  UIView::animateWithDuration_animations(kTabMoveDuration, [indicator, target] { indicator->setCenter(target); });
}

void PersonalProfileHeaderView::openListsWith(const std::shared_ptr<void>& target, std::function<void()> openFollow,
                                              std::function<void()> openFans) {
  const auto wire = [&target](const std::shared_ptr<UIView>& area, const std::shared_ptr<UIButton>& tab,
                              const char* action, const std::function<void()>& open) {
    // The same open action serves both the count area and its tab button. The area's touches are
    // turned on so its tap recognizer receives them.
    if (area) {
      area->setUserInteractionEnabled(true);
      area->addGestureRecognizer(
          UITapGestureRecognizer::initWithTarget_action(target, action, [open](UIGestureRecognizer&) { open(); }));
    }
    if (tab) {
      tab->addTarget_action_forControlEvents(target, action, UIControlEventTouchUpInside,
                                             [open](UIControl&) { open(); });
    }
  };
  wire(followView(), selectFollowButton(), "selectFollow", openFollow);
  wire(fansView(), selectFansButton(), "selectFans", openFans);
}

void PersonalProfileHeaderView::handleTap() {
  const auto picture = avatar();
  if (!picture) return;
  // Nothing happens when the avatar or the delegate is gone.
  if (auto delegate = avatarDelegate()) delegate->didClickedAvatarImageView(*picture);
}

std::string PersonalProfileHeaderView::introText(bool known, const std::string& intro, bool readFailed) {
  // Not known: the failure line after a failed read, otherwise "". Known with an empty intro:
  // kNoIntro. Otherwise "简介:" followed by the intro cut to TextLayout::kMostUnits units.
  if (!known) return readFailed ? ListReadState::kFailedPullDown : "";
  if (intro.empty()) return kNoIntro;
  // A text longer than the label keeps stays longer, so the label shows it as cut.
  return "简介:" + std::string(Text::prefixWithinUnits(intro, TextLayout::kMostUnits));
}

std::string PersonalProfileHeaderView::introText(const UserObject* user, bool readFailed) {
  // Stands in for a missing intro. With no user, the known flag is false, so it is never shown.
  static const std::string kNone;
  return introText(user != nullptr, user && user->descr ? *user->descr : kNone, readFailed);
}

void PersonalProfileHeaderView::showName(const UserObject* user) {
  const auto label = userNameLabel();
  if (!label) return;
  // Set to empty rather than left alone, so an earlier person's name does not stay.
  if (user && user->userName)
    label->setText(*user->userName);
  else
    label->setText("");
}

void PersonalProfileHeaderView::showPerson(const UserObject* user, bool readFailed) {
  showName(user);
  // Null when there is no user or no userdata. Both counts then show "".
  const UserData* counts = user ? user->userdata.get() : nullptr;
  if (const auto label = followCount()) label->setText(countText(counts ? counts->following_count : std::nullopt));
  if (const auto label = fansCount()) label->setText(countText(counts ? counts->followed_count : std::nullopt));
  if (const auto label = profileLabel()) label->setText(introText(user, readFailed));
}

std::string PersonalProfileHeaderView::countText(const std::optional<std::string>& count) {
  // CountText::full with "" as the fallback, so an unusable count leaves the label blank.
  return CountText::full(count, "");
}

std::string PersonalProfileHeaderView::worksCountText(const std::string& photoCount) {
  const std::string count = CountText::full(photoCount, "");
  // "12" gives "  累计作品: 12张"; an unusable count gives only "  累计作品". The leading spaces pad the
  // text from the label's left edge, which sits at x 0 in the mode bar.
  return count.empty() ? "  累计作品" : "  累计作品: " + count + "张";
}
