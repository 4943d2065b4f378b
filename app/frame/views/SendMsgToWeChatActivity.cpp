/*
 * Supplies the chat entry's share-sheet icon, the bundled image "weixin@2x".
 */
#include "app/frame/views/SendMsgToWeChatActivity.h"

#include "platform/image/UIImage.h"

std::shared_ptr<UIImage> SendMsgToWeChatActivity::activityImage() const { return UIImage::imageNamed("weixin@2x"); }
