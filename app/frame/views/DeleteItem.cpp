#include "app/frame/views/DeleteItem.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/NSNotificationCenter.h"

std::string DeleteItem::deletedGroupID(const NSNotification& note) {
  return note.object.is_string() ? note.object.get<std::string>() : describe(note.object);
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
  sendDeletion(group_id_, app_row_id_);
}

void DeleteItem::alertView_didDismissWithButtonIndex(UIAlertView&, NSInteger) { keptWhileAsking_.reset(); }

void DeleteItem::sendDeletion(const std::string& groupId, const std::string& appRowId) {
  auto ticket = WritesInFlight::begin(WritesInFlight::deletion(groupId));
  if (!ticket) return;
  const Value parameters{{"access_token", SignedInAccount::token()}, {"group_id", groupId}, {"app_row_id", appRowId}};
  PublicMethod::deleteItemWithParameters_responseBlock(
      parameters, [ticket, groupId](bool success, const std::string& text) {
        ticket->end();
        if (!success) {
          // A refusal always has a text; a failed request has shown the
          // server-call layer's toast.
          Alert::showAlert(text);
          return;
        }
        NSNotificationCenter::defaultCenter().postNotificationName(kDeleteSucceededNotification, groupId);
      });
}
