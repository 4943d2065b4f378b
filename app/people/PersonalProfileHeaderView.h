#pragma once
// The top block of a person's page (the personal centre and the profile
// page), from the layout file "PersonalProfileHeaderView": cover, avatar,
// nickname, intro, follow and fans counters with their tap areas, the edit,
// message and follow buttons, three tab buttons and a red badge counting new
// fans. The header owns only its styling, the badge, the tab indicator and
// the avatar tap; the screen that shows it fills and wires everything else.
//
//   auto header = PersonalProfileHeaderView::instancePersonalProfileHeaderView();
//   header->setStatus(1);
//   header->setAvatarDelegate(self);   // told through didClickedAvatarImageView
//   header->showPerson(user.get(), readFailed);   // name, counts, intro
//   header->openListsOf(self);                    // its selectFollow, selectFans

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/views/AvatarImageViewDelegate.h"
#include "platform/ui/UIView.h"

class AvatarImageView;
class UIButton;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;
class UserObject;

class PersonalProfileHeaderView : public UIView {
 public:
  static constexpr const char* kNibName = "PersonalProfileHeaderView";
  static constexpr CGFloat kHeight = 324;

  // The layout file's first top-level object; nullptr when the file cannot be loaded.
  static std::shared_ptr<PersonalProfileHeaderView> instancePersonalProfileHeaderView();

  // The texts of a person's intro and works count, for a profile that has
  // come (`intro`, `photoCount`) or not: before the answer nothing, after a
  // failed read the failure line, never "this person left nothing" or
  // "累计作品: 张" for a person not known.
  static constexpr const char* kNoIntro = "简介:这家伙什么都没有留";
  // Of a long intro only the start the label can show is read.
  static std::string introText(bool known, const std::string& intro, bool readFailed);
  // The same for a profile that has come (`user`) or not (null).
  static std::string introText(const UserObject* user, bool readFailed);
  // Shows the person's name (none: empty) without copying more of a long
  // one than the label keeps.
  void showName(const UserObject* user);
  // A works count that is no count (absent, "-3", "abc") shows as "  累计作品".
  static std::string worksCountText(const std::string& photoCount);
  // A follows or fans count as the header shows it: "" for no count.
  static std::string countText(const std::optional<std::string>& count);
  // Shows the person's name, follows and fans counts and intro, for a
  // profile that has come (`user`) or not (null).
  void showPerson(const UserObject* user, bool readFailed);

  NSInteger status() const { return status_; }
  // 1 works, 2 follow, anything else fans; moves the tab indicator. The
  // current tab's button shows selected and takes no taps (it is where the
  // person is); the other two take them.
  void setStatus(NSInteger status);

  // Wires the ways to the lists: a tap on the follow count or on the 关注
  // tab runs `openFollow`, on the fans count or the 粉丝 tab `openFans`.
  // `target` names who acts and is held weakly; the actions should hold the
  // screen weakly too. Called once for a new header.
  void openListsWith(const std::shared_ptr<void>& target, std::function<void()> openFollow,
                     std::function<void()> openFans);
  // The same for a screen that opens them with selectFollow and selectFans.
  template <class Screen>
  void openListsOf(const std::shared_ptr<Screen>& screen) {
    const std::weak_ptr<Screen> weak = screen;
    openListsWith(
        screen,
        [weak] {
          if (const auto shown = weak.lock()) shown->selectFollow();
        },
        [weak] {
          if (const auto shown = weak.lock()) shown->selectFans();
        });
  }
  const std::string& fansTipCount() const { return fansTipCount_; }
  // "0" hides the badge; 10 or more shows "9+"; other texts show as they are.
  void setFansTipCount(const std::string& count);
  std::shared_ptr<AvatarImageViewDelegate> avatarDelegate() const { return avatarDelegate_.lock(); }
  void setAvatarDelegate(const std::shared_ptr<AvatarImageViewDelegate>& delegate) { avatarDelegate_ = delegate; }

  // Made on first use.
  std::shared_ptr<AvatarImageView> redDot();
  void setRedDot(const std::shared_ptr<AvatarImageView>& view) { redDot_ = view; }
  std::shared_ptr<UILabel> countLabel();
  void setCountLabel(const std::shared_ptr<UILabel>& label) { countLabel_ = label; }
  // The tab indicator; made and moved but never added to the view tree.
  std::shared_ptr<UIView> line();
  void setLine(const std::shared_ptr<UIView>& view) { line_ = view; }

  // The avatar's tap: tells avatarDelegate.
  void handleTap();
  // Moves the indicator to the tab button of status over 0.2 s and marks
  // that button as the current tab.
  void changeState();

  // Outlets (weak: the views belong to the header's tree).
  std::shared_ptr<UIView> vc() const { return vc_.lock(); }
  void setVc(const std::shared_ptr<UIView>& v) { vc_ = v; }
  std::shared_ptr<UIView> followView() const { return followView_.lock(); }
  void setFollowView(const std::shared_ptr<UIView>& v) { followView_ = v; }
  std::shared_ptr<UIView> fansView() const { return fansView_.lock(); }
  void setFansView(const std::shared_ptr<UIView>& v) { fansView_ = v; }
  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  void setAvatar(const std::shared_ptr<AvatarImageView>& v) { avatar_ = v; }
  std::shared_ptr<UIImageView> backImg() const { return backImg_.lock(); }
  void setBackImg(const std::shared_ptr<UIImageView>& v) { backImg_ = v; }
  std::shared_ptr<UILabel> userNameLabel() const { return userNameLabel_.lock(); }
  void setUserNameLabel(const std::shared_ptr<UILabel>& v) { userNameLabel_ = v; }
  std::shared_ptr<UILabel> profileLabel() const { return profileLabel_.lock(); }
  void setProfileLabel(const std::shared_ptr<UILabel>& v) { profileLabel_ = v; }
  std::shared_ptr<UIButton> editButton() const { return editButton_.lock(); }
  void setEditButton(const std::shared_ptr<UIButton>& v) { editButton_ = v; }
  std::shared_ptr<UIButton> messageButton() const { return messageButton_.lock(); }
  void setMessageButton(const std::shared_ptr<UIButton>& v) { messageButton_ = v; }
  std::shared_ptr<UIButton> followButton() const { return followButton_.lock(); }
  void setFollowButton(const std::shared_ptr<UIButton>& v) { followButton_ = v; }
  std::shared_ptr<UILabel> imageCount() const { return imageCount_.lock(); }
  void setImageCount(const std::shared_ptr<UILabel>& v) { imageCount_ = v; }
  std::shared_ptr<UILabel> activityCount() const { return activityCount_.lock(); }
  void setActivityCount(const std::shared_ptr<UILabel>& v) { activityCount_ = v; }
  std::shared_ptr<UILabel> followCount() const { return followCount_.lock(); }
  void setFollowCount(const std::shared_ptr<UILabel>& v) { followCount_ = v; }
  std::shared_ptr<UILabel> fansCount() const { return fansCount_.lock(); }
  void setFansCount(const std::shared_ptr<UILabel>& v) { fansCount_ = v; }
  std::shared_ptr<UIButton> selectImageButton() const { return selectImageButton_.lock(); }
  void setSelectImageButton(const std::shared_ptr<UIButton>& v) { selectImageButton_ = v; }
  std::shared_ptr<UIButton> selectFollowButton() const { return selectFollowButton_.lock(); }
  void setSelectFollowButton(const std::shared_ptr<UIButton>& v) { selectFollowButton_ = v; }
  std::shared_ptr<UIButton> selectFansButton() const { return selectFansButton_.lock(); }
  void setSelectFansButton(const std::shared_ptr<UIButton>& v) { selectFansButton_ = v; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  void style();

  NSInteger status_ = 0;
  std::string fansTipCount_;
  std::weak_ptr<AvatarImageViewDelegate> avatarDelegate_;
  std::shared_ptr<AvatarImageView> redDot_;
  std::shared_ptr<UILabel> countLabel_;
  std::shared_ptr<UIView> line_;
  std::shared_ptr<UITapGestureRecognizer> tap_;
  bool styled_ = false;

  std::weak_ptr<UIView> vc_;
  std::weak_ptr<UIView> followView_;
  std::weak_ptr<UIView> fansView_;
  std::weak_ptr<AvatarImageView> avatar_;
  std::weak_ptr<UIImageView> backImg_;
  std::weak_ptr<UILabel> userNameLabel_;
  std::weak_ptr<UILabel> profileLabel_;
  std::weak_ptr<UIButton> editButton_;
  std::weak_ptr<UIButton> messageButton_;
  std::weak_ptr<UIButton> followButton_;
  std::weak_ptr<UILabel> imageCount_;
  std::weak_ptr<UILabel> activityCount_;
  std::weak_ptr<UILabel> followCount_;
  std::weak_ptr<UILabel> fansCount_;
  std::weak_ptr<UIButton> selectImageButton_;
  std::weak_ptr<UIButton> selectFollowButton_;
  std::weak_ptr<UIButton> selectFansButton_;
};
