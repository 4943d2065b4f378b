/*
 * Keeps a message's thumbnail and builds the values recorded for messages and send requests.
 */
#include "platform/services/WXApiObject.h"

#include "platform/image/ImageRepresentation.h"

void WXMediaMessage::setThumbImage(const std::shared_ptr<UIImage>& image) {
  thumbImage_ = image;
  // Encodes as JPEG at quality 0.9; a null image clears both the image and the bytes.
  thumbData = image ? UIImageJPEGRepresentation(image, 0.9) : Bytes{};
}

Value WXMediaMessage::describe() const {
  Value v{{"title", title}, {"description", description}, {"thumbBytes", thumbData.size()}};
  if (!mediaTagName.empty()) v["mediaTagName"] = mediaTagName;
  // thumbSize appears only for a thumbnail given through setThumbImage; bytes written straight
  // into thumbData show only in thumbBytes.
  if (thumbImage_) v["thumbSize"] = Value::array({thumbImage_->size().width, thumbImage_->size().height});
  v["mediaObject"] = mediaObject ? mediaObject->describe() : Value(nullptr);
  return v;
}

Value SendMessageToWXReq::describe() const {
  Value v{{"bText", bText}, {"scene", scene}};
  if (bText) v["text"] = text;
  v["message"] = message ? message->describe() : Value(nullptr);
  return v;
}
