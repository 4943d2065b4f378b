#include "app/works/WorkLikes.h"

#include <array>
#include <string_view>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"

namespace WorkLikes {

namespace {

bool likedNow(const SquareObject& work) {
  return boolValue(Value(SafeStringForKey::safeStringForKey(work.feed_data_count, "is_digged")));
}

}  // namespace

Before remember(const SquareObject& work) { return {work.feed_data_count, work.likeArray}; }

bool saysAlreadySo(const std::string& refusal, bool liked) {
  constexpr std::array<std::string_view, 2> notLiked = {"未赞", "已取消"};
  const auto mentions = [&refusal](std::string_view words) { return refusal.find(words) != std::string::npos; };
  for (const auto words : notLiked) {
    if (mentions(words)) return !liked;
  }
  return liked && mentions("已赞");
}

void send(const std::shared_ptr<SquareObject>& work, bool liked, Before before, Call call,
          std::function<void()> undone) {
  if (!work) return;
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                            {"feed_id", work->feedID.value_or("")}};
  auto answered = [work, liked, before = std::move(before), undone = std::move(undone)](bool taken,
                                                                                      const std::string& text) {
    if (taken) return;
    // A failed request has shown the server-call layer's toast.
    if (!text.empty()) Alert::showAlert(text);
    if (saysAlreadySo(text, liked)) return;
    // A later tap on the same work has the last word.
    if (likedNow(*work) != liked) return;
    work->feed_data_count = before.counts;
    work->likeArray = before.likers;
    if (undone) undone();
  };
  const std::string act = liked ? "add_digg" : "del_digg";
  if (call == Call::Activity) {
    PublicMethod::likeAActivityGruopWithParameters_aAct_responseBlock(parameters, act, std::move(answered));
  } else {
    PublicMethod::likeAGruopWithParameters_aAct_responseBlock(parameters, act, std::move(answered));
  }
}

}  // namespace WorkLikes
