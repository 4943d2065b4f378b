/*
 * Fills one slider tile of the activity gallery from a HuoDongObject. fillTile is the entry point.
 * It resets the tile, blanks item 0 or a missing activity, and otherwise fills the joiner avatars,
 * a fading poster, the join and publish buttons, the counts and the hot badge, in that order.
 * Button taps reach a GalleryTileOwner through weak captures, so a tile never keeps its owner
 * alive. Because tiles are reused, each helper clears what an earlier activity may have left:
 * extra avatars, a pending join wait, hidden or shown buttons.
 */
#include "app/activities/GalleryTileFilling.h"

#include <algorithm>
#include <string>

#include "app/activities/ActivityJoin.h"
#include "app/activities/GalleryTileOwner.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/foundation/Value.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace GalleryTileFilling {
namespace {

// An absent text gives 0.
long long integerOf(const std::optional<std::string>& text) { return text ? integerValue(Value(*text)) : 0; }

using OwnerAction = void (GalleryTileOwner::*)(UIButton&);

// Touch-up-inside runs `action` on the owner while it lives. Added again to a
// reused tile, the same name is kept once.
void wire(UIButton& button, const std::shared_ptr<GalleryTileOwner>& owner, const std::string& name,
          OwnerAction action) {
  // Without an owner the button gets no action at all.
  if (!owner) return;
  const std::weak_ptr<GalleryTileOwner> weakOwner = owner;
  button.addTarget_action_forControlEvents(owner, name, UIControlEventTouchUpInside,
                                           [weakOwner, action](UIControl& sender) {
                                             auto strong = weakOwner.lock();
                                             // The action runs only while the owner lives and the
                                             // sender really is a UIButton.
                                             auto* pressed = dynamic_cast<UIButton*>(&sender);
                                             if (strong && pressed) ((*strong).*action)(*pressed);
                                           });
}

// A shown state text that takes no taps.
void showState(UIButton& button, const char* title) {
  button.setHidden(false);
  button.setTitle_forState(title, UIControlStateNormal);
  button.setUserInteractionEnabled(false);
}

void fillAvatars(ZZGallerySliderCell& tile, const HuoDongObject& activity,
                 const std::shared_ptr<GalleryTileOwner>& owner) {
  const auto& avatars = tile.avatars();
  // Only as many slots as there are joiners are filled; for example 5 slots and 2 joiners leave
  // slots 2 to 4 cleared and untouchable.
  const std::size_t shown = std::min(avatars.size(), activity.joinedArray.size());
  for (std::size_t i = 0; i < avatars.size(); ++i) {
    auto& avatar = *avatars[i];
    avatar.setDelegate(owner);
    if (i >= shown) {
      avatar.cancelCurrentImageLoad();
      avatar.setImage(nullptr);
      avatar.setUserInteractionEnabled(false);
      continue;
    }
    const auto& participant = activity.joinedArray[i];
    const auto user = participant ? participant->user : nullptr;
    const auto address = user && user->avatarURL ? PublicMethod::getImageP100AddressWithSuburl(*user->avatarURL)
                                                 : std::nullopt;
    // A joiner without an avatar address still gets the placeholder, loaded with an empty address.
    avatar.setImageWithURL_placeholderImage(address.value_or(""), UIImage::imageNamed("avatarPlaceholder.jpg"));
    avatar.setTag(static_cast<NSInteger>(user ? integerOf(user->user_id) : 0));
    avatar.setUserInteractionEnabled(true);
  }
}

void fadeInPoster(ZZGallerySliderCell& tile, const HuoDongObject& activity) {
  const auto poster = tile.imageView();
  poster->setAlpha(0);
  const auto address =
      activity.postImageURL ? PublicMethod::getImageP350AddressWithSuburl(*activity.postImageURL) : std::nullopt;
  const std::weak_ptr<UIImageView> weakPoster = poster;
  // Loaded or not, the poster fades in; a missing address ends the load at once.
  poster->setImageWithURL_placeholderImage_completed(
      address.value_or(""), nullptr, [weakPoster](std::shared_ptr<UIImage>, const NSError*, ImageCacheType,
                                                  const std::string&) {
        if (auto shown = weakPoster.lock())
          UIView::animateWithDuration_animations(kPosterFadeDuration, [shown] { shown->setAlpha(1); });
      });
}

void fillButtons(ZZGallerySliderCell& tile, NSUInteger item, const HuoDongObject& activity,
                 const std::shared_ptr<GalleryTileOwner>& owner) {
  // Both buttons carry the item index for the owner's actions.
  auto& join = *tile.joinGameButton();
  auto& publish = *tile.pubLishButton();
  join.setTag(static_cast<NSInteger>(item));
  publish.setTag(static_cast<NSInteger>(item));
  // A reused tile may have waited for another activity's join.
  WaitingControl::unfollow(join);
  WaitingControl::release(join);

  // Each case sets both buttons, because a reused tile may still show the other button for its
  // former activity.
  switch (activity.self_activityRelationship) {
    case ActivityRelationshipNotJoined:
      join.setHidden(false);
      join.setUserInteractionEnabled(true);
      join.setTitle_forState(kJoinTitle, UIControlStateNormal);
      join.setTitle_forState(kPendingTitle, UIControlStateSelected);
      wire(join, owner, "joinedGame:", &GalleryTileOwner::joinedGame);
      // A tile drawn while the activity's join is out waits for its answer.
      ActivityJoin::follow(join, activity);
      publish.setHidden(true);
      break;
    case ActivityRelationshipRejected:
      showState(join, kRejectedTitle);
      publish.setHidden(true);
      break;
    case ActivityRelationshipPending:
      showState(join, kPendingTitle);
      publish.setHidden(true);
      break;
    case ActivityRelationshipJoined:
      join.setHidden(true);
      publish.setHidden(false);
      publish.setTitle_forState(kPublishTitle, UIControlStateNormal);
      wire(publish, owner, "publishingImage:", &GalleryTileOwner::publishingImage);
      break;
    default:
      // A relation the server has not defined offers nothing, rather than
      // the button the tile showed for its former activity.
      join.setHidden(true);
      publish.setHidden(true);
      break;
  }
  // A closed sign-up replaces the join button for activities not yet joined. The check below runs
  // last, so a finished activity overrides every state.
  if (activity.time_status == 0 && activity.self_activityRelationship == ActivityRelationshipNotJoined) {
    publish.setHidden(true);
    showState(join, kSignUpClosedTitle);
  }
  if (activity.status == 1) {
    publish.setHidden(true);
    showState(join, kFinishedTitle);
  }
}

void fillCounts(ZZGallerySliderCell& tile, NSUInteger item, const HuoDongObject& activity,
                const std::shared_ptr<GalleryTileOwner>& owner) {
  tile.setPhotoCount(activity.joinedPhotoNumber.value_or(""));
  tile.setZavofanCount(activity.joinedNumber.value_or(""));
  // Both count buttons show one image in the normal and selected states and send push: with a tag
  // one less than the item.
  const auto place = [&](DigButton& button, const char* image) {
    button.setImage_forState(UIImage::imageNamed(image), UIControlStateNormal);
    button.setImage_forState(UIImage::imageNamed(image), UIControlStateSelected);
    button.setTag(static_cast<NSInteger>(item) - 1);
    wire(button, owner, "push:", &GalleryTileOwner::push);
  };
  place(*tile.photoCountButton(), "zuopin");
  place(*tile.zavofanCountButton(), "peolpe");
}

}  // namespace

void fillTile(ZZGallerySliderCell& tile, NSUInteger item, const std::shared_ptr<HuoDongObject>& activity,
              const std::shared_ptr<GalleryTileOwner>& owner) {
  // The controls sit on the tile itself.
  tile.contentView()->setUserInteractionEnabled(false);
  tile.setDelegate(owner);
  tile.setTag(static_cast<NSInteger>(item));
  tile.setIndex(item);
  // Reset and unselected before the early return below, so even a blank tile keeps none of its
  // former activity.
  tile.reset();
  tile.joinGameButton()->setSelected(false);
  // Item 0, or a missing activity, only gets its poster cleared and fills nothing else.
  if (item == 0 || !activity) {
    tile.imageView()->cancelCurrentImageLoad();
    tile.imageView()->setImage(nullptr);
    return;
  }
  // Only item 1 gets this position revision.
  if (item == 1) tile.revisePositionAtFirstCell();
  fillAvatars(tile, *activity, owner);
  tile.setNameLabel("Gallery nickname");
  tile.setDescLabel("Gallery description");
  fadeInPoster(tile, *activity);
  fillButtons(tile, item, *activity, owner);
  tile.setNameLabel(activity->title.value_or(""));
  // The tile keeps its text for an empty one: an activity without days
  // shows none, never the placeholder above.
  const std::string days = TimeText::span(activity->start_time, activity->end_time, "-");
  if (days.empty()) {
    tile.timeTitle()->setText("");
  } else {
    tile.setDescLabel(days);
  }
  fillCounts(tile, item, *activity, owner);
  // The hot badge shows only for an activity still in status 0 whose joined number reaches
  // kHotJoinedNumber; otherwise the image is cleared, which also removes a badge left on a reused
  // tile.
  const bool hot = integerOf(activity->joinedNumber) >= kHotJoinedNumber && activity->status == 0;
  tile.hotImageView()->setImage(hot ? UIImage::imageNamed("activity_icon_hot") : nullptr);
}

}  // namespace GalleryTileFilling
