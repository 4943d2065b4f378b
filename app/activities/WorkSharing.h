#pragma once
// Sharing one work of a works list: the pop-up icon menu (Weibo, WeChat chat,
// Moments, report, and delete on one's own work), the three outgoing
// messages, the report toast and the delete confirmation with its request
// and the DELETESUCCEED broadcast. The page owns one and hands it the list
// at each share; a menu is built anew for every work.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITypes.h"

class MenuItem;
class PopMenu;
class SquareObject;
class UIImage;
class UIView;
class WBMessageObject;
class WXMediaMessage;

class WorkSharing : public UIAlertViewDelegate, public std::enable_shared_from_this<WorkSharing> {
 public:
  using WorksBlock = std::function<std::vector<std::shared_ptr<SquareObject>>()>;

  static constexpr const char* kWorkShareTitle = "这焦点、这曝光、这构图→_→";
  static constexpr const char* kInstallWeChat = "请先安装微信";
  static constexpr const char* kReported = "举报成功，等待管理员处理";
  static constexpr const char* kDeleteQuestion = " 确认删除？";

  // `works` reads the host's current list. The work is looked up once, when
  // the menu opens; the menu's choice and the delete confirmation act on that
  // record, so a reload of the list in between never moves them to another.
  static std::shared_ptr<WorkSharing> initWithWorks(WorksBlock works);
  explicit WorkSharing(WorksBlock works) : works_(std::move(works)) {}

  // The four items every work offers: 微博, 微信, 朋友圈, 举报.
  static std::vector<std::shared_ptr<MenuItem>> getMenu();
  static std::shared_ptr<MenuItem> deleteMenuItem();

  // Shows the menu of the work at `index` over `view` (unless one shows).
  void share(NSInteger index, const std::shared_ptr<UIView>& view);
  const std::shared_ptr<PopMenu>& activityShareMenu() const { return activityShareMenu_; }

  // The Weibo message (text and the first photo's JPEG, read at once), the
  // WeChat chat message and the Moments message of a work.
  static std::shared_ptr<WBMessageObject> messageToShare(const SquareObject& work);
  static std::shared_ptr<WXMediaMessage> getWXMediaMessage(const SquareObject& work);
  static std::shared_ptr<WXMediaMessage> getMediaMessage(const SquareObject& work);
  // The Weibo text alone.
  static std::string weiboText(const SquareObject& work);

  // The delete confirmation's answer (its tag: the work's index when asked).
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;
  const std::shared_ptr<UIAlertView>& deleteAlert() const { return deleteAlert_; }

 private:
  void choose(NSInteger choice, NSInteger index, const std::shared_ptr<SquareObject>& work);
  std::shared_ptr<SquareObject> workAt(NSInteger index) const;

  WorksBlock works_;
  std::shared_ptr<PopMenu> activityShareMenu_;
  std::shared_ptr<UIAlertView> deleteAlert_;
  // The work the delete confirmation asks about.
  std::shared_ptr<SquareObject> deleteWork_;
};
