// The participants tab of the activity page: the organiser passes or rejects
// each participant in place; any other viewer may follow them.

#include <algorithm>
#include <cstdlib>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "app/activities/DetailViewController.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/base/server/ActivityChange.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {

constexpr const char* kFailed = "操作失败!";

std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

std::string viewerId() { return SignedInAccount::userId().value_or(""); }

// Whether a refusal of a pass (or reject) says the person already stands so
// ("已通过", "该用户已通过", "已经拒绝"): the words close the text, so a
// refusal that only mentions them ("已通过的人数已满") does not count.
bool saysAlreadySo(const std::string& refusal, bool pass) {
  std::string_view said = refusal;
  for (const std::string_view mark : {"！", "。", "!", ".", " "}) {
    while (said.ends_with(mark)) said.remove_suffix(mark.size());
  }
  static constexpr std::array<std::string_view, 3> passed = {"已通过", "已经通过", "已通过审核"};
  static constexpr std::array<std::string_view, 2> rejected = {"已拒绝", "已经拒绝"};
  const auto closesOn = [said](std::string_view w) { return said.ends_with(w); };
  return pass ? std::any_of(passed.begin(), passed.end(), closesOn)
              : std::any_of(rejected.begin(), rejected.end(), closesOn);
}

// One review (pass or reject) at a time for a participant.
std::string reviewItem(const HuoDongObject& activity, const HuodongMFObject& participant) {
  return WritesInFlight::review(text(activity.activity_id), participant.user ? text(participant.user->user_id) : "");
}

}  // namespace

NSInteger DetailViewController::participantRows() const {
  const auto& joined = huodong_->joinedArray;
  // With nobody to show after a failed first page, one row says so.
  if (joined.empty() && participantsRead_.hasFailed()) return 1;
  return static_cast<NSInteger>(joined.size());
}

std::shared_ptr<UITableViewCell> DetailViewController::participantCell(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
  if (huodong_->joinedArray.empty()) {
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("tableViewCell", indexPath);
    cell->textLabel()->setText(participantsRead_.hasFailed() ? ListReadState::kFailedPullDown : "");
    cell->textLabel()->setTextAlignment(NSTextAlignment::Center);
    cell->textLabel()->setTextColor(UIColor::lightGrayColor());
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<ZavoFanTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier_forIndexPath("zavofanCell", indexPath));
  const auto& joined = huodong_->joinedArray;
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(joined.size())) return cell;
  const auto& participant = joined[static_cast<std::size_t>(indexPath.row)];
  const auto user = participant->user ? participant->user : UserObject::init();
  const auto self = std::static_pointer_cast<DetailViewController>(shared_from_this());
  const auto weak = weakSelf();
  cell->setUserInteractionEnabled(true);
  if (const auto name = cell->nameLable()) name->setText(text(user->userName));
  const auto avatar = cell->avatar();
  if (const auto address = PublicMethod::getImageP100AddressWithSuburl(text(user->avatarURL)))
    avatar->setImageWithURL_placeholderImage(*address, UIImage::imageNamed("avatarPlaceholder.jpg"));
  avatar->setTag(std::atoll(text(user->user_id).c_str()));
  avatar->setDelegate(self);

  const auto pass = cell->passButton();
  const auto reject = cell->rejectButton();
  const auto follow = cell->fansButton();
  const std::string viewer = viewerId();
  const bool owner = !viewer.empty() && text(huodong_->user_id) == viewer;
  cell->showReviewButtons(owner);
  if (owner) {
    if (pass && reject) {
      if (participant->userStatus == ParticipantStatusPassed) {
        pass->setSelected(true);
        reject->setSelected(false);
      } else if (participant->userStatus == ParticipantStatusRejected) {
        pass->setSelected(false);
        reject->setSelected(true);
      } else if (participant->userStatus == ParticipantStatusPending) {
        pass->setSelected(false);
        reject->setSelected(false);
      }
      pass->setTag(indexPath.row);
      reject->setTag(indexPath.row);
      // A row drawn while its participant's review is out waits for the answer.
      const std::string item = reviewItem(*huodong_, *participant);
      WaitingControl::follow(*pass, item);
      WaitingControl::follow(*reject, item);
      pass->addTarget_action_forControlEvents(self, "passSomebody:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto page = weak.lock())
                                                  page->passSomebody(static_cast<UIButton&>(sender));
                                              });
      reject->addTarget_action_forControlEvents(self, "rejectSomebody:", UIControlEventTouchUpInside,
                                                [weak](UIControl& sender) {
                                                  if (const auto page = weak.lock())
                                                    page->rejectSomebody(static_cast<UIButton&>(sender));
                                                });
    }
    return cell;
  }
  follow->setDigStatus(user->isFollowed ? 1 : 0);
  follow->setImageNormal(UIImage::imageNamed("fans"));
  if (text(user->user_id) == viewer) {
    follow->setHidden(true);
    return cell;
  }
  // Set on every row: a reused toggle may carry another participant's picture.
  follow->setImageSelected(UIImage::imageNamed(user->isFollow ? "eachfans" : "fansed"));
  follow->setTag(std::atoll(text(user->user_id).c_str()));
  FollowToggle::showOn(*follow, text(user->user_id), user->isFollowed);
  follow->addTarget_action_forControlEvents(self, "followOther:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (const auto page = weak.lock())
                                                page->followOther(static_cast<UIButton&>(sender));
                                            });
  return cell;
}

void DetailViewController::reviewParticipant(UIButton& sender, bool pass) {
  const NSInteger row = sender.tag();
  auto& joined = huodong_->joinedArray;
  if (row < 0 || row >= static_cast<NSInteger>(joined.size())) return;
  const auto participant = joined[static_cast<std::size_t>(row)];
  const std::string item = reviewItem(*huodong_, *participant);
  auto ticket = WritesInFlight::begin(item);
  if (!ticket) return;
  // Both buttons of the row wait for the answer.
  std::vector<std::weak_ptr<UIView>> buttons;
  if (const auto cell = std::dynamic_pointer_cast<ZavoFanTableViewCell>(
          tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 1)))) {
    for (const auto& button : {cell->passButton(), cell->rejectButton()}) {
      if (button) buttons.push_back(button);
    }
  }
  if (buttons.empty()) buttons.push_back(sender.shared_from_this());
  for (const auto& button : buttons) {
    if (const auto control = std::dynamic_pointer_cast<UIControl>(button.lock())) {
      WaitingControl::follow(*control, item);
    }
  }
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] =
      SignedInAccount::token();
  parameters["actID"] = text(huodong_->activity_id);
  const std::string userId = participant->user ? text(participant->user->user_id) : "";
  parameters["otherUid"] = userId;
  const ParticipantStatus asked = pass ? ParticipantStatusPassed : ParticipantStatusRejected;
  const auto weak = weakSelf();
  // How the review ends: both buttons, wherever the row is drawn now, take
  // taps again and, when the server's state of the participant is known, the
  // row shows it.
  const std::string activityId = text(huodong_->activity_id);
  auto settle = [ticket, weak, participant, row, item, activityId, userId](std::optional<ParticipantStatus> status) {
    ticket->end();
    if (!status) return;
    // Known now: a review of the participant whose ending was unknown is
    // settled, and every participants list of the activity shows it.
    WritesInFlight::settleUnknown(item);
    participant->userStatus = *status;
    ActivityChange::postParticipant({activityId, userId, *status});
    const auto self = weak.lock();
    if (!self || self->status_ != 1) return;
    // The list may have been reloaded meanwhile; redraw the row only while it still holds this participant.
    const auto& list = self->huodong_->joinedArray;
    if (row < static_cast<NSInteger>(list.size()) && list[static_cast<std::size_t>(row)] == participant)
      self->tableView()->reloadRowsAtIndexPaths_withRowAnimation({NSIndexPath::indexPathForRow_inSection(row, 1)},
                                                                 UITableViewRowAnimation::Automatic);
  };
  auto answer = [settle, pass, asked, activityId, userId, item](bool success, const std::string& reason) {
    if (ItemState::failedRequest(success, reason)) {
      // The server may have taken the review before its answer was lost:
      // the participant list says how the person stands, the buttons
      // waiting meanwhile, and only a review it does not hold failed.
      ItemState::lookUpParticipant(
          activityId, userId, [settle, asked, item, activityId, userId](std::optional<ItemState::Participant> found) {
            const auto status = found && found->listed ? std::optional(found->status) : std::nullopt;
            if (status != asked) ItemState::sayFailed();
            if (!found) {
              // Nobody knows yet: kept for the account until a page of the
              // participants, on any screen, lists them (ItemState's review kind).
              WritesInFlight::keepUnknown(item,
                                          {{"activity_id", activityId}, {"user_id", userId}, {"status", asked}});
            } else if (!found->listed) {
              // Not in the activity (any more): no review of them is held.
              WritesInFlight::settleUnknown(item);
            }
            settle(status);
          });
      return;
    }
    if (success) {
      settle(asked);
      return;
    }
    // The server's reason, else the tab's own text; one that says the
    // person already stands so has done what was asked.
    Alert::showAlert(reason.empty() ? kFailed : reason);
    settle(saysAlreadySo(reason, pass) ? std::optional(asked) : std::nullopt);
  };
  if (pass)
    PublicMethod::passActivityZavofanWithParameter_responseBlock(parameters, answer);
  else
    PublicMethod::rejectActivityZavofanWithParameter_responseBlock(parameters, answer);
}

void DetailViewController::passSomebody(UIButton& sender) { reviewParticipant(sender, true); }

void DetailViewController::rejectSomebody(UIButton& sender) { reviewParticipant(sender, false); }

void DetailViewController::followOther(UIButton& sender) {
  const auto& button = static_cast<DigButton&>(sender);
  // The toggle has flipped itself: it shows the state asked for; its tag is
  // the participant's user id.
  const auto weak = weakSelf();
  FollowToggle::send(sender, std::to_string(sender.tag()), button.digStatus() == 1,
                     FollowToggle::applyingTo(weak, &DetailViewController::applyFollowing));
}
