// The detail page's share button: the pop-up menu (Weibo, WeChat chat and
// Moments, report, and delete on the user's own work), the messages handed
// to the outside clients, and the share sheet with its report-back.

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/AccusationActivity.h"
#include "app/frame/views/CopyLinkActivity.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/ReturnSquareActivity.h"
#include "app/frame/views/SendMomentsToWeChatActivity.h"
#include "app/frame/views/SendMsgToWeChatActivity.h"
#include "app/frame/views/SendMsgToWeiBoActivity.h"
#include "app/works/ContentViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/services/WBApiObject.h"
#include "platform/services/WXApi.h"
#include "platform/services/WXApiObject.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UINavigationController.h"

namespace {

// These values follow the order of menuItems. Delete, at 4, exists only when the menu was built
// for the user's own work.
enum ShareChoice : NSInteger { Weibo = 0, WeChatChat = 1, WeChatMoments = 2, Report = 3, Delete = 4 };

// The same message answers both the menu's report item and the share sheet's report activity.
constexpr const char* kReported = "举报成功，等待管理员处理";

// WeChat counts as usable only when it is installed and supports the API.
bool weChatUsable() { return WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi(); }

// The four share and report items are always present, and a fifth delete item is added only for
// the user's own work.
std::vector<std::shared_ptr<MenuItem>> menuItems(bool ownWork) {
  std::vector<std::shared_ptr<MenuItem>> items = {
      MenuItem::initWithTitle_iconName_glowColor("微博", "weibo",
                                                 UIColor::colorWithRed_green_blue_alpha(0.84, 0.264, 0.208, 0.8)),
      MenuItem::initWithTitle_iconName_glowColor("微信", "wexin",
                                                 UIColor::colorWithRed_green_blue_alpha(0.525, 0.752, 0.486, 0.8)),
      MenuItem::initWithTitle_iconName_glowColor("朋友圈", "wechat",
                                                 UIColor::colorWithRed_green_blue_alpha(0.498, 0.764, 0.643, 0.8)),
      MenuItem::initWithTitle_iconName_glowColor("举报", "accuse",
                                                 UIColor::colorWithRed_green_blue_alpha(0.937, 0.937, 0.937, 0.8)),
  };
  if (ownWork) {
    items.push_back(MenuItem::initWithTitle_iconName_glowColor(
        "删除", "delete", UIColor::colorWithRed_green_blue_alpha(0, 0.509, 0.687, 0.8)));
  }
  return items;
}

}  // namespace

bool ContentViewController::isOwnWork() {
  const ContentObject& work = content();
  const std::string me = SignedInAccount::userId().value_or("");
  // Returns false when the work has no author or no one is signed in, so two empty ids never
  // match.
  return work.user && !me.empty() && work.user->user_id.value_or("") == me;
}

std::shared_ptr<UIImage> ContentViewController::firstPhotoThumbnail() const {
  // With no content or no photos, the thumbnail is asked for with an empty URL.
  if (!contentObject_ || contentObject_->imageUrlArray.empty()) return PublicMethod::getThumbNailImageFromBufferURL({});
  return PublicMethod::getThumbNailImageFromBufferURL(contentObject_->imageUrlArray.front());
}

void ContentViewController::share() {
  // The menu is made once, with the items that fit the work's owner.
  if (!shareMenu_) shareMenu_ = PopMenu::initWithFrame_items(view()->bounds(), menuItems(isOwnWork()));
  // The animation type is set again on every call, whether or not the menu was just made.
  shareMenu_->setMenuAnimationType(1);
  // Tapping while the menu is already showing does nothing.
  if (shareMenu_->isShowed()) return;
  const std::weak_ptr<ContentViewController> weak = self();
  // The selection handler is replaced on each call and holds the page weakly. Which items exist
  // was fixed when the cached menu was made.
  shareMenu_->setDidSelectedItemCompletion([weak](const std::shared_ptr<MenuItem>&, NSInteger index) {
    const auto page = weak.lock();
    if (!page) return;
    switch (index) {
      case Weibo:
        page->shareToWeibo();
        break;
      case WeChatChat:
        page->shareToWeChat(WXSceneSession);
        break;
      case WeChatMoments:
        page->shareToWeChat(WXSceneTimeline);
        break;
      case Report:
        Alert::showAlert(kReported);
        break;
      case Delete:
        page->confirmDelete();
        break;
      default:
        break;
    }
  });
  shareMenu_->showMenuAtView(view());
}

void ContentViewController::shareToWeibo() {
  // The Weibo request carries an authorize request with the configured redirect URI and scope
  // "all". The access token comes from the app delegate, or is empty when there is none.
  auto authorize = WBAuthorizeRequest::request();
  authorize->redirectURI = Settings::shared().weiboRedirectURI;
  authorize->scope = "all";
  const auto delegate = AppDelegate::shared();
  WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage_authInfo_access_token(
      messageToShare(), authorize, delegate ? delegate->wbtoken() : std::string()));
}

// When WeChat is not usable, this alerts and sends nothing.
void ContentViewController::shareToWeChat(int scene) {
  if (!weChatUsable()) {
    Alert::showAlert("请先安装微信");
    return;
  }
  auto request = SendMessageToWXReq::init();
  request->bText = false;
  // A chat gets getWXMediaMessage and Moments gets getMediaMessage, which swap the roles of title
  // and description.
  request->message = scene == WXSceneSession ? getWXMediaMessage() : getMediaMessage();
  request->scene = scene;
  WXApi::sendReq(request);
}

std::shared_ptr<WBMessageObject> ContentViewController::messageToShare() {
  const ContentObject& work = content();
  // The heading puts the Weibo account and the share title inside brackets. A non-custom work gets
  // a space before the closing bracket.
  const std::string heading = std::string("【@") + SendMsgToWeiBoActivity::kWeiboAccountName + " " + kShareTitle +
                              (isCustom_ ? "】" : " 】");
  auto message = WBMessageObject::message();
  // The body is the heading, the work's web URL, and the store page URL, each link followed by
  // "#app".
  message->text = heading + "\n" + work.webURL.value_or("") + "#app " + "\n" + "app地址" +
                  Settings::shared().storePageURL + "#app";
  auto image = WBImageObject::object();
  // The first photo's thumbnail is attached as a JPEG at full quality when one is available.
  // Otherwise the image object stays empty.
  if (const auto thumbnail = firstPhotoThumbnail()) image->imageData = UIImageJPEGRepresentation(thumbnail, 1.0);
  message->imageObject = image;
  return message;
}

namespace {

// Builds a WeChat web-page message for the link. The thumbnail is re-encoded through JPEG before
// it is set, and is skipped when null.
std::shared_ptr<WXMediaMessage> webPageMessage(const std::string& title, const std::string& description,
                                               const std::string& address, const std::shared_ptr<UIImage>& thumb) {
  auto message = WXMediaMessage::message();
  message->title = title;
  message->description = description;
  if (thumb) message->setThumbImage(UIImage::imageWithData(UIImageJPEGRepresentation(thumb, 1.0)));
  auto page = WXWebpageObject::object();
  page->webpageUrl = address;
  message->mediaObject = page;
  return message;
}

}  // namespace

std::shared_ptr<WXMediaMessage> ContentViewController::getWXMediaMessage() {
  const ContentObject& work = content();
  // For a chat, the title is the share title plus a space, and the description is the work's text.
  return webPageMessage(std::string(kShareTitle) + " ", work.content.value_or(""), work.webURL.value_or(""),
                        firstPhotoThumbnail());
}

std::shared_ptr<WXMediaMessage> ContentViewController::getMediaMessage() {
  const ContentObject& work = content();
  // For Moments, the title is the work's text, and the description is the share title.
  return webPageMessage(work.content.value_or(""), kShareTitle, work.webURL.value_or(""), firstPhotoThumbnail());
}

std::shared_ptr<UIActivityViewController> ContentViewController::activityVC() {
  // The sheet is built once and cached in activityVC_. Later calls return it unchanged, even if
  // the content or sign-in has changed since.
  if (activityVC_) return activityVC_;
  const ContentObject& work = content();
  const std::string address = work.webURL.value_or("");
  const std::string text = work.content.value_or("");
  // The first photo's URL, or nullopt when the work has no photos, is used to ask for the sized
  // thumbnails below.
  const std::optional<std::string> firstPhoto =
      work.imageUrlArray.empty() ? std::nullopt : std::optional<std::string>(work.imageUrlArray.front());

  auto chat = SendMsgToWeChatActivity::init();
  chat->setWebURL(address);
  chat->setContent(text);
  chat->setThumbNail(firstPhotoThumbnail());
  auto moments = SendMomentsToWeChatActivity::init();
  moments->setWebURL(address);
  moments->setContent(text);
  // Each outside client gets its own thumbnail: the default thumbnail for chat, 50 by 50 for
  // Moments and a 300 by 300 cover for Weibo.
  moments->setThumbNail(PublicMethod::getThumbNailImageFromBufferURL_withSize(firstPhoto, CGSizeMake(50, 50)));
  auto weibo = SendMsgToWeiBoActivity::init();
  weibo->setWebURL(address);
  weibo->setContent(text);
  weibo->setCoverImage(PublicMethod::getThumbNailImageFromBufferURL_withSize(firstPhoto, CGSizeMake(300, 300)));
  weibo->setGroupID(work.groupID.value_or(""));

  auto accusation = AccusationActivity::init();
  auto copyLink = CopyLinkActivity::init();
  auto returnSquare = ReturnSquareActivity::init();
  auto deleteItem = DeleteItem::init();
  // These four activities report back through performActivityWithType.
  for (const auto& entry : std::vector<std::shared_ptr<ActivityDelegate>>{accusation, copyLink, returnSquare,
                                                                          deleteItem}) {
    entry->setActivityDelegate(self());
  }
  if (work.user) {
    deleteItem->setUserID(work.user->user_id.value_or(""));
    deleteItem->setUserName(work.user->userName.value_or(""));
  }
  deleteItem->setApp_row_id(work.appRowID.value_or(""));
  deleteItem->setGroup_id(work.groupID.value_or(""));
  // The delete item is marked as an activity work exactly when the work is not custom.
  deleteItem->setActivityWork(!isCustom_);

  // Report, return and Weibo are always offered. The two WeChat activities follow only when WeChat
  // is usable, and delete only for the user's own work.
  std::vector<std::shared_ptr<UIActivity>> offered = {accusation, returnSquare, weibo};
  if (weChatUsable()) {
    offered.push_back(moments);
    offered.push_back(chat);
  }
  if (isOwnWork()) offered.push_back(deleteItem);
  // The sheet's only activity item is an empty string; the activities carry their own data.
  activityVC_ = UIActivityViewController::initWithActivityItems_applicationActivities({Value("")}, offered);
  // These built-in system activities are excluded from the sheet.
  activityVC_->setExcludedActivityTypes({UIActivityTypeAirDrop, UIActivityTypeMail, UIActivityTypeMessage,
                                         UIActivityTypeCopyToPasteboard, UIActivityTypeAddToReadingList,
                                         UIActivityTypeAssignToContact, UIActivityTypePrint,
                                         UIActivityTypeSaveToCameraRoll, UIActivityTypePostToWeibo});
  return activityVC_;
}

void ContentViewController::performActivityWithType(const std::string& type) {
  // Return pops this page, copy link only logs, and report shows the report message. Any other
  // type does nothing.
  if (type == ReturnSquareActivity::kType) {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
  } else if (type == CopyLinkActivity::kType) {
    LOG_INFO("copylink");
  } else if (type == AccusationActivity::kType) {
    Alert::showAlert(kReported);
  }
}

// Cancelling the sheet only writes a log line.
void ContentViewController::didClickOnCancelButton() { LOG_INFO("didClickOnCancelButton"); }
