/*
 * Builds a WeChat web-page message from the entry's address, its thumbnail and the subclass's two
 * texts, sets it for the subclass's scene, and hands it to the WeChat client when the sheet
 * performs the entry.
 */
#include "app/frame/views/WeChatShareActivity.h"

#include <tuple>

#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/services/WXApi.h"

WeChatShareActivity::WeChatShareActivity(std::string title)
    : title_(std::move(title)), thumbNail_(UIImage::imageNamed("180.png")) {}

std::shared_ptr<SendMessageToWXReq> WeChatShareActivity::makeRequest() const {
  auto message = WXMediaMessage::message();
  std::tie(message->title, message->description) = messageTexts();
  // With no thumbnail the message goes without one.
  if (thumbNail_) message->setThumbImage(UIImage::imageWithData(UIImageJPEGRepresentation(thumbNail_, 1.0)));
  auto page = WXWebpageObject::object();
  page->webpageUrl = webURL_;
  message->mediaObject = page;

  auto request = SendMessageToWXReq::init();
  request->bText = false;
  request->message = message;
  request->scene = scene();
  return request;
}

void WeChatShareActivity::performActivity() { WXApi::sendReq(makeRequest()); }
