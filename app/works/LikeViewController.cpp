#include "app/works/LikeViewController.h"

#include <string>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"

std::shared_ptr<LikeViewController> LikeViewController::init() { return std::make_shared<LikeViewController>(); }

void LikeViewController::viewDidLoad() { loadPage(1); }

void LikeViewController::loadPage(int page) {
  Value parameters = {{"group_id", groupId_}, {"page", std::to_string(page)}, {"limit", std::to_string(kPageSize)}};
  if (auto token = EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kAccessToken)) {
    parameters[PreferenceKeys::kAccessToken] = *token;
  }
  // The reply may come after the screen was popped: it then changes nothing.
  const std::weak_ptr<UIViewController> weakSelf = weak_from_this();
  const auto screen = [weakSelf] { return std::static_pointer_cast<LikeViewController>(weakSelf.lock()); };
  auto completion = [screen, page](std::optional<std::vector<std::shared_ptr<CommentObject>>> likers) {
    const auto self = screen();
    if (!self || !likers) return;
    if (page == 1) self->likeArray_.clear();
    self->likeArray_.insert(self->likeArray_.end(), likers->begin(), likers->end());
  };
  auto response = [screen](bool, const std::string&) {
    if (const auto self = screen()) self->loading_ = false;
  };
  auto info = [screen](const std::string& totalPage, const std::string&) {
    if (const auto self = screen()) self->totalPage_ = static_cast<int>(integerValue(Value(totalPage)));
  };
  loading_ = true;
  if (activitySeed_) {
    PublicMethod::getActivityContentLikeWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion,
                                                                                               response, info);
  } else {
    PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion, response,
                                                                                       info);
  }
}
