#include "app/frame/views/DeleteItem.h"

#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/NSNotificationCenter.h"

std::string DeleteItem::deletedGroupID(const NSNotification& note) {
  return note.object.is_string() ? note.object.get<std::string>() : describe(note.object);
}

void DeleteItem::observe(const std::shared_ptr<void>& observer,
                         std::function<void(const std::string& groupId)> deleted) {
  NSNotificationCenter::defaultCenter().addObserver(
      observer, PublicMethod::kWorkDeletedNotification,
      [deleted = std::move(deleted)](const NSNotification& note) { deleted(deletedGroupID(note)); });
}

void DeleteItem::performActivity() {
  performActivityWithType(kType);
  const auto self = std::dynamic_pointer_cast<DeleteItem>(shared_from_this());
  auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "", " 确认删除？", self, "取消", {"确认"});
  alert->setTintColor(UIColor::redColor());
  keptWhileAsking_ = self;
  alert->show();
  activityDidFinish(true);
}

void DeleteItem::alertView_clickedButtonAtIndex(UIAlertView&, NSInteger buttonIndex) {
  if (buttonIndex == 0) return;
  sendDeletion(group_id_, app_row_id_, activityWork_);
}

void DeleteItem::alertView_didDismissWithButtonIndex(UIAlertView&, NSInteger) { keptWhileAsking_.reset(); }

void DeleteItem::sendDeletion(const std::string& groupId, const std::string& appRowId, bool activityWork) {
  const std::string item = WritesInFlight::deletion(groupId, activityWork);
  auto ticket = WritesInFlight::begin(item);
  if (!ticket) return;
  const Value parameters{{"access_token", SignedInAccount::token()}, {"group_id", groupId}, {"app_row_id", appRowId}};
  PublicMethod::deleteItemWithParameters_responseBlock(
      parameters, [ticket, item, groupId, activityWork](bool success, const std::string& text) {
        if (ItemState::failedRequest(success, text)) {
          // The server may have deleted the work before its answer was
          // lost: a read says whether it is still there, a second delete
          // asking nothing meanwhile, and only a work still held failed.
          // When the read fails too, the deletion is kept until a read of
          // the work, from any screen, tells how it ended.
          ItemState::askWorkListed(groupId, activityWork, [ticket, item, groupId, activityWork](std::optional<bool> listed) {
            ticket->end();
            WritesInFlight::readBackEnded(item, listed.has_value(),
                                          ItemState::workDeletionFacts(groupId, activityWork));
            if (listed == false) {
              Alert::showAlert(kDeletedToast);
              PublicMethod::postWorkDeleted(groupId);
            } else {
              ItemState::sayFailed();
            }
          });
          return;
        }
        ticket->end();
        // A refusal always has a text; one that says the work is not there
        // (deleted by a call whose answer was lost) has done what was asked.
        // Either tells how the work stands; another refusal does not.
        const bool gone = success || ItemState::saysGone(text, ItemState::Deleted::Work);
        if (gone) WritesInFlight::settleUnknown(item);
        if (!success) Alert::showAlert(text);
        if (gone) PublicMethod::postWorkDeleted(groupId);
      });
}
