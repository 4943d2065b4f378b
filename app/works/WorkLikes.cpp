#include "app/works/WorkLikes.h"

#include <array>
#include <string_view>

#include "app/base/model/SourceObject.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/WaitingControl.h"

namespace WorkLikes {

namespace {

constexpr const char* kActivityTable = "activitygrouppic";
constexpr const char* kSquareTable = "squgrouppic";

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

bool isOut(const std::string& feedId) { return WritesInFlight::isOut(WritesInFlight::like(feedId)); }

bool isOut(const SquareObject& work) { return isOut(work.feedID.value_or("")); }

void showOn(DigButton& button, const SquareObject& work) { showOn(button, work, likedNow(work)); }

void showOn(DigButton& button, const SquareObject& work, bool liked) {
  button.setDigStatus(liked ? 1 : 0);
  // Waiting while the work's call is out, with the look of the state it now shows.
  WaitingControl::follow(button, WritesInFlight::like(work.feedID.value_or("")));
}

void settle(bool taken, const std::string& text, bool liked, const std::string& groupId, bool activityWork,
            std::function<void(const Settled&)> settled) {
  if (ItemState::failedRequest(taken, text)) {
    // The server may have liked the work before the answer was lost: it says
    // how the work stands, and only a like it does not hold failed.
    ItemState::askWork(groupId, activityWork,
                       [liked, settled = std::move(settled)](std::optional<ItemState::Work> server) {
                         const bool held = server && server->liked == liked;
                         if (!held) ItemState::sayFailed();
                         settled({held, server});
                       });
    return;
  }
  // A refusal always has a text.
  if (!taken) Alert::showAlert(text);
  settled({taken || saysAlreadySo(text, liked), std::nullopt});
}

void send(DigButton& button, const std::shared_ptr<SquareObject>& work, Call call,
          const std::function<void()>& showLocally, std::function<void()> redraw) {
  if (!work) return;
  const bool liked = button.digStatus() == 1;
  auto ticket = WritesInFlight::begin(WritesInFlight::like(work->feedID.value_or("")));
  if (!ticket) {
    // The work's call is out: this tap asks nothing.
    button.setDigStatus(liked ? 0 : 1);
    return;
  }
  auto before = remember(*work);
  work->feed_data_count["is_digged"] = liked ? "1" : "0";
  if (showLocally) showLocally();
  // The button tapped, if the local update has not drawn it anew already.
  showOn(button, *work);
  const std::weak_ptr<UIView> weakButton = button.shared_from_this();
  const NSInteger tag = button.tag();
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                            {"feed_id", work->feedID.value_or("")}};
  // The work's own table says which detail holds its like (the activity page
  // also lists square works); without one, the call it was liked through.
  const std::string table = work->app_row_table.value_or("");
  const bool activityWork = table == kActivityTable || (table != kSquareTable && call == Call::Activity);
  const std::string groupId = work->source && work->source->gruopID ? *work->source->gruopID
                                                                    : work->app_row_id.value_or("");
  auto answered = [ticket, weakButton, tag, work, liked, groupId, activityWork, before = std::move(before),
                   redraw = std::move(redraw)](bool taken, const std::string& text) mutable {
    settle(taken, text, liked, groupId, activityWork,
           [ticket, weakButton, tag, work, before = std::move(before), redraw = std::move(redraw)](const Settled& end) {
             ticket->end();
             if (!end.held) {
               // The server holds what the work showed before the tap.
               work->feed_data_count = before.counts;
               work->likeArray = before.likers;
             }
             if (end.server) {
               work->feed_data_count["is_digged"] = end.server->liked ? "1" : "0";
               if (end.server->likeCount) work->feed_data_count["digg_count"] = *end.server->likeCount;
             }
             if (const auto shown = std::dynamic_pointer_cast<DigButton>(weakButton.lock());
                 shown && shown->tag() == tag) {
               showOn(*shown, *work);
             }
             if (redraw) redraw();
           });
  };
  const std::string act = liked ? "add_digg" : "del_digg";
  if (call == Call::Activity) {
    PublicMethod::likeAActivityGruopWithParameters_aAct_responseBlock(parameters, act, std::move(answered));
  } else {
    PublicMethod::likeAGruopWithParameters_aAct_responseBlock(parameters, act, std::move(answered));
  }
}

}  // namespace WorkLikes
