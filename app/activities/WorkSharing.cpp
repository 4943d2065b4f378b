/*
 * Builds and shows the share menu for one work, then carries out the chosen item. share looks the
 * work up through the works block, adds the delete item only for the signed-in author and keeps
 * the menu in activityShareMenu_. The menu's completion calls choose with that same work record.
 * choose sends the Weibo or WeChat message, shows the report alert, or opens the delete
 * confirmation, whose answer reaches alertView_clickedButtonAtIndex and sends the deletion through
 * DeleteItem.
 */
#include "app/activities/WorkSharing.h"

#include <utility>

#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ZavoHTTPRequestManager.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/SendMsgToWeiBoActivity.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UIView.h"

namespace {

// The values are the menu items' indices set in getMenu and deleteMenuItem, which the menu passes
// back as the choice.
enum Choice : NSInteger { ChoiceWeibo = 0, ChoiceChat = 1, ChoiceMoments = 2, ChoiceReport = 3, ChoiceDelete = 4 };

// An absent value reads as an empty string.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

// Empty when the work has no source, no images or a null first image.
std::string firstPhotoPath(const SquareObject& work) {
  if (!work.source || work.source->imageArray.empty() || !work.source->imageArray.front()) return "";
  return text(work.source->imageArray.front()->img_url);
}

std::string workContent(const SquareObject& work) { return work.source ? text(work.source->content) : ""; }

// The cached thumbnail, through JPEG and back as the clients expect it.
std::shared_ptr<UIImage> thumbnailFor(const std::optional<std::string>& address) {
  const auto thumbnail = PublicMethod::getThumbNailImageFromBufferURL(address);
  if (!thumbnail) return nullptr;
  return UIImage::imageWithData(UIImageJPEGRepresentation(thumbnail, 1.0));
}

// Common shape of both WeChat messages: a web page linking to the work's share_url, with the
// cached thumbnail of thumbAddress, which is null when nothing is cached.
std::shared_ptr<WXMediaMessage> webPageMessage(const SquareObject& work, const std::optional<std::string>& thumbAddress) {
  auto message = WXMediaMessage::message();
  message->setThumbImage(thumbnailFor(thumbAddress));
  auto page = WXWebpageObject::object();
  page->webpageUrl = text(work.share_url);
  message->mediaObject = page;
  return message;
}

// Both WeChat choices need the app installed and its API supported.
bool weChatReady() { return WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi(); }

}  // namespace

std::shared_ptr<WorkSharing> WorkSharing::initWithWorks(WorksBlock works) {
  return std::make_shared<WorkSharing>(std::move(works));
}

std::vector<std::shared_ptr<MenuItem>> WorkSharing::getMenu() {
  return {
      MenuItem::initWithTitle_iconName_glowColor_index("微博", "weibo",
                                                       UIColor::colorWithRed_green_blue_alpha(0.84, 0.264, 0.208, 0.8), 0),
      MenuItem::initWithTitle_iconName_glowColor_index("微信", "wexin",
                                                       UIColor::colorWithRed_green_blue_alpha(0.525, 0.752, 0.486, 0.8), 1),
      MenuItem::initWithTitle_iconName_glowColor_index("朋友圈", "wechat",
                                                       UIColor::colorWithRed_green_blue_alpha(0.498, 0.764, 0.643, 0.8), 2),
      MenuItem::initWithTitle_iconName_glowColor_index("举报", "accuse",
                                                       UIColor::colorWithRed_green_blue_alpha(0.937, 0.937, 0.937, 0.8), 3),
  };
}

std::shared_ptr<MenuItem> WorkSharing::deleteMenuItem() {
  return MenuItem::initWithTitle_iconName_glowColor_index("删除", "delete",
                                                          UIColor::colorWithRed_green_blue_alpha(0, 0.509, 0.687, 0.8), 4);
}

// Calls the works block afresh on each call; a missing block, or an index outside 0 to size minus
// 1, gives null.
std::shared_ptr<SquareObject> WorkSharing::workAt(NSInteger index) const {
  const auto works = works_ ? works_() : std::vector<std::shared_ptr<SquareObject>>{};
  if (index < 0 || index >= static_cast<NSInteger>(works.size())) return nullptr;
  return works[static_cast<std::size_t>(index)];
}

void WorkSharing::share(NSInteger index, const std::shared_ptr<UIView>& view) {
  const auto work = workAt(index);
  if (!work || !view) return;
  auto items = getMenu();
  // A new menu for every work, so one work's delete never shows on another.
  if (activityShareMenu_ && activityShareMenu_->isShowed()) return;
  activityShareMenu_.reset();
  const auto viewer = SignedInAccount::userId();
  // The delete item is added only when someone is signed in and their id equals the work's
  // user_id; a work with no user never gets it.
  if (work->user && viewer && text(work->user->user_id) == *viewer) items.push_back(deleteMenuItem());
  activityShareMenu_ = PopMenu::initWithFrame_items(view->bounds(), std::move(items));
  activityShareMenu_->setMenuAnimationType(1);
  // This object holds the menu, so a strong capture of self in the menu's completion would keep
  // both alive in a cycle.
  const std::weak_ptr<WorkSharing> weak = weak_from_this();
  activityShareMenu_->setDidSelectedItemCompletion(
      [weak, index, work](const std::shared_ptr<MenuItem>&, NSInteger choice) {
        if (const auto self = weak.lock()) self->choose(choice, index, work);
      });
  activityShareMenu_->showMenuAtView(view);
}

void WorkSharing::choose(NSInteger choice, NSInteger index, const std::shared_ptr<SquareObject>& work) {
  if (!work) return;
  switch (choice) {
    case ChoiceWeibo: {
      // The Weibo request carries an authorize request and the app delegate's token, or an empty
      // token when there is no delegate.
      auto authorize = WBAuthorizeRequest::request();
      authorize->redirectURI = Settings::shared().weiboRedirectURI;
      authorize->scope = "all";
      const auto delegate = AppDelegate::shared();
      WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage_authInfo_access_token(
          messageToShare(*work), authorize, delegate ? delegate->wbtoken() : std::string()));
      break;
    }
    case ChoiceChat:
    case ChoiceMoments: {
      // Without a usable WeChat, both choices show an alert and send nothing.
      if (!weChatReady()) {
        Alert::showAlert(kInstallWeChat);
        return;
      }
      auto request = SendMessageToWXReq::init();
      request->bText = false;
      // Chat gets the message with the share-address thumbnail, in the session scene; Moments gets
      // the other message, in the timeline scene.
      request->message = choice == ChoiceChat ? getWXMediaMessage(*work) : getMediaMessage(*work);
      request->scene = choice == ChoiceChat ? WXSceneSession : WXSceneTimeline;
      WXApi::sendReq(request);
      break;
    }
    case ChoiceReport:
      Alert::showAlert(kReported);
      break;
    case ChoiceDelete: {
      // The alert's delegate is this object, which shared_from_this requires to be owned by a
      // shared_ptr; the work is kept in deleteWork_ for the answer.
      deleteAlert_ = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
          "", kDeleteQuestion, shared_from_this(), "取消", {"确认"});
      deleteAlert_->setTintColor(UIColor::redColor());
      deleteAlert_->setTag(index);
      deleteWork_ = work;
      deleteAlert_->show();
      break;
    }
    default:
      break;
  }
}

std::string WorkSharing::weiboText(const SquareObject& work) {
  // Activity works close the bracket as "】" and all others as " 】"; the share link followed by
  // "#app", and then the store page URL, come on new lines.
  const bool activityWork = text(work.app_row_table) == WorkTables::kActivity;
  return std::string("【@") + SendMsgToWeiBoActivity::kWeiboAccountName + " " + kWorkShareTitle +
         (activityWork ? "】" : " 】") + "\n" + text(work.share_url) + "#app " + "\n" + "app地址" +
         Settings::shared().storePageURL + "#app";
}

std::shared_ptr<WBMessageObject> WorkSharing::messageToShare(const SquareObject& work) {
  auto message = WBMessageObject::message();
  message->text = weiboText(work);
  auto image = WBImageObject::object();
  // The first photo is downloaded here, before the message returns; with no address or a failed
  // download, the image object goes out with no data.
  if (const auto address = PublicMethod::getImageP720AddressShareWithSuburl(firstPhotoPath(work))) {
    if (auto data = ZavoHTTPRequestManager::manager()->dataWithContentsOfURL(*address)) image->imageData = std::move(*data);
  }
  message->imageObject = image;
  return message;
}

std::shared_ptr<WXMediaMessage> WorkSharing::getWXMediaMessage(const SquareObject& work) {
  // Chat message: titled kWorkShareTitle plus a trailing space, described by the work's text, with
  // the thumbnail from the share-size address.
  auto message = webPageMessage(work, PublicMethod::getImageP720AddressShareWithSuburl(firstPhotoPath(work)));
  message->description = workContent(work);
  message->title = std::string(kWorkShareTitle) + " ";
  return message;
}

std::shared_ptr<WXMediaMessage> WorkSharing::getMediaMessage(const SquareObject& work) {
  // The Moments message swaps the roles: the work's text is the title and kWorkShareTitle the
  // description, and the thumbnail comes from the non-share address.
  auto message = webPageMessage(work, PublicMethod::getImageP720AddressWithSuburl(firstPhotoPath(work)));
  message->title = workContent(work);
  message->description = kWorkShareTitle;
  return message;
}

void WorkSharing::alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) {
  // Only answers from the delete alert count. std::exchange clears deleteWork_ first, so after a
  // cancel (button 0) or a repeated answer nothing is pending, and each confirmation sends at most
  // one deletion.
  if (&alertView != deleteAlert_.get()) return;
  const auto work = std::exchange(deleteWork_, nullptr);
  if (buttonIndex == 0 || !work) return;
  const std::string groupId = work->source ? text(work->source->gruopID) : "";
  LOG_DEBUG("delete group {} row {}", groupId, text(work->feedID));
  // The last argument tells DeleteItem whether the work comes from the activity table.
  DeleteItem::sendDeletion(groupId, text(work->feedID), work->app_row_table == WorkTables::kActivity);
}
