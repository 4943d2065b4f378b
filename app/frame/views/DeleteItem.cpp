#include "app/frame/views/DeleteItem.h"

#include "app/base/server/PublicMethod.h"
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
  deleteWork();
}

void DeleteItem::alertView_didDismissWithButtonIndex(UIAlertView&, NSInteger) { keptWhileAsking_.reset(); }

void DeleteItem::deleteWork() {
  const Value parameters{{"access_token", SignedInAccount::token()},
                         {"group_id", group_id_},
                         {"app_row_id", app_row_id_}};
  PublicMethod::deleteItemWithParameters_responseBlock(
      parameters, [groupID = group_id_](bool success, const std::string& text) {
        if (!success) {
          Alert::showAlert(text);
          return;
        }
        NSNotificationCenter::defaultCenter().postNotificationName(kDeleteSucceededNotification, groupID);
      });
}
