#pragma once
// Share-sheet entry "删除": tells the screen "deleteItem", then asks
// " 确认删除？" and, on "确认", deletes the work (group_id, app_row_id) on the
// server with the signed-in token (sendDeletion, which every screen's delete
// goes through). The entry stays alive while its question is up, since the
// sheet lets go of it once it has closed.

#include <functional>
#include <memory>
#include <string>

#include "app/base/server/PublicMethod.h"
#include "app/frame/views/ForwardingActivity.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIAlertView.h"

class DeleteItem : public ForwardingActivity, public UIAlertViewDelegate {
 public:
  static constexpr const char* kType = "deleteItem";
  // PublicMethod::kWorkDeletedNotification ("DELETESUCCEED"), by its old name.
  static constexpr const char* kDeleteSucceededNotification = PublicMethod::kWorkDeletedNotification;
  // What a deletion the server took says (the server-call layer's toast on
  // its answer).
  static constexpr const char* kDeletedToast = "删除成功！";
  // The group id a kDeleteSucceededNotification names.
  static std::string deletedGroupID(const NSNotification& note);
  // Runs `deleted` with the group id of every deletion broadcast, for as
  // long as `observer` lives: a screen that lists works drops that one.
  static void observe(const std::shared_ptr<void>& observer, std::function<void(const std::string& groupId)> deleted);

  static std::shared_ptr<DeleteItem> init() { return std::make_shared<DeleteItem>(); }
  DeleteItem() : ForwardingActivity(kType, "删除", "delete") {}

  const std::string& group_id() const { return group_id_; }
  void setGroup_id(const std::string& value) { group_id_ = value; }
  const std::string& app_row_id() const { return app_row_id_; }
  void setApp_row_id(const std::string& value) { app_row_id_ = value; }
  // The work's publisher, kept for the screen; the entry does not use them.
  const std::string& userID() const { return userID_; }
  void setUserID(const std::string& value) { userID_ = value; }
  const std::string& userName() const { return userName_; }
  void setUserName(const std::string& value) { userName_ = value; }
  // Whether the work is one inside an activity (read back by its own detail).
  bool activityWork() const { return activityWork_; }
  void setActivityWork(bool value) { activityWork_ = value; }

  // Deletes a work on the server, one call at a time for a work (a second
  // confirmation while one is out asks nothing). A deletion the server took
  // is broadcast as DELETESUCCEED with the work's group id as the object,
  // after the toast "删除成功！"; a refusal shows the server's text, else
  // "删除失败", and one that says the work is not there
  // (ItemState::saysGone: it went with an earlier call whose answer was
  // lost) is broadcast too. After a failed request the work's detail is
  // read (ItemState::askWorkListed; `activityWork` for a work inside an
  // activity), the work still counting as out: a work the server no
  // longer holds is broadcast after "删除成功！", else "网络连接失败!".
  // When that read fails too, the deletion's ending is unknown and is kept
  // (WritesInFlight::deletion) until a read of the work tells it: the work
  // then leaves every screen, or stays where the server still holds it.
  static void sendDeletion(const std::string& groupId, const std::string& appRowId, bool activityWork);

  void performActivity() override;
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;
  void alertView_didDismissWithButtonIndex(UIAlertView& alertView, NSInteger buttonIndex) override;

 private:
  std::string group_id_;
  std::string app_row_id_;
  std::string userID_;
  std::string userName_;
  bool activityWork_ = false;
  std::shared_ptr<UIActivity> keptWhileAsking_;
};
