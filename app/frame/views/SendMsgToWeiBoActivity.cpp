/*
 * Builds and sends the Weibo share. messageToShare joins the title, content, web address and store
 * page into the post text and adds the cover as a full-quality JPEG. makeRequest wraps that
 * message with an authorisation request and the delegate's token, and performActivity sends it.
 */
#include "app/frame/views/SendMsgToWeiBoActivity.h"

#include "app/frame/AppDelegate.h"
#include "platform/foundation/Settings.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/services/WeiboSDK.h"

// The title embeds the account name, and the cover starts as the bundled image "180" until
// setCoverImage replaces it.
SendMsgToWeiBoActivity::SendMsgToWeiBoActivity()
    : title_(std::string("【我在 @") + kWeiboAccountName + " 分享了一组作品】"), coverImage_(UIImage::imageNamed("180")) {}

std::shared_ptr<UIImage> SendMsgToWeiBoActivity::activityImage() const { return UIImage::imageNamed("sdk_weibo_logo"); }

std::shared_ptr<WBMessageObject> SendMsgToWeiBoActivity::messageToShare() const {
  auto message = WBMessageObject::message();
  message->text =
      title_ + "\n" + content_ + "\n" + webURL_ + "#app " + "\n" + "app地址" + Settings::shared().storePageURL + "#app";
  auto image = WBImageObject::object();
  // With no cover, the post still carries an image object, just one without data.
  if (coverImage_) image->imageData = UIImageJPEGRepresentation(coverImage_, 1.0);
  message->imageObject = image;
  return message;
}

std::shared_ptr<WBSendMessageToWeiboRequest> SendMsgToWeiBoActivity::makeRequest() const {
  auto authorize = WBAuthorizeRequest::request();
  authorize->redirectURI = Settings::shared().weiboRedirectURI;
  authorize->scope = "all";
  const auto delegate = AppDelegate::shared();
  return WBSendMessageToWeiboRequest::requestWithMessage_authInfo_access_token(
      messageToShare(), authorize, delegate ? delegate->wbtoken() : std::string());
}

void SendMsgToWeiBoActivity::performActivity() { WeiboSDK::sendRequest(makeRequest()); }
