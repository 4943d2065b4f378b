/*
 * Supplies the Moments entry's share-sheet icon, the bundled image "pyq".
 */
#include "app/frame/views/SendMomentsToWeChatActivity.h"

#include "platform/image/UIImage.h"

std::shared_ptr<UIImage> SendMomentsToWeChatActivity::activityImage() const { return UIImage::imageNamed("pyq"); }
