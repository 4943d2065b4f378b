#include "app/works/WorkLikes.h"

#include <array>
#include <string_view>

#include "app/base/model/WorkTables.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/CountText.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/WaitingControl.h"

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

std::string item(const LikedWork& work) { return WritesInFlight::like(work.feedId, work.activityWork); }

bool isOut(const SquareObject& work) { return WritesInFlight::isOut(item(likedWork(work))); }

void showOn(DigButton& button, const SquareObject& work) { showOn(button, work, likedNow(work)); }

void showOn(DigButton& button, const SquareObject& work, bool liked) {
  button.setDigStatus(liked ? 1 : 0);
  // Waiting while the work's call is out, with the look of the state it now shows.
  WaitingControl::follow(button, item(likedWork(work)));
}

void settle(std::shared_ptr<WriteTicket> ticket, bool taken, const std::string& text, bool liked,
            const LikedWork& work, std::function<void(const Settled&)> settled) {
  ItemState::StateWrite<ItemState::Work> write;
  write.ticket = std::move(ticket);
  write.saysAlreadySo = !taken && saysAlreadySo(text, liked);
  write.readBack = [work](std::function<void(std::optional<ItemState::Work>)> answered) {
    ItemState::askWork(work.groupId, work.activityWork, std::move(answered));
  };
  write.isAsked = [liked](const ItemState::Work& server) { return server.liked == liked; };
  // What ItemState's like kind needs to settle it when its ending stays unknown.
  write.item = item(work);
  write.facts = {{"feed_id", work.feedId},
                 {"group_id", work.groupId},
                 {"activity_work", work.activityWork},
                 {"liked", liked}};
  ItemState::settleWrite<ItemState::Work>(
      taken, text, std::move(write),
      [work, liked, settled = std::move(settled)](const ItemState::Ending<ItemState::Work>& ending) {
        // The sending screen first, then every other screen, whatever the
        // ending: a refusal or a failure puts back a like that a screen
        // opened meanwhile took from the sender's records.
        if (settled) settled({ending.held, ending.read});
        if (ending.read) {
          Likes::tell({work, ending.read->liked, CountText::digits(ending.read->likeCount)});
        } else {
          Likes::tell({work, ending.held ? liked : !liked, std::nullopt});
        }
      });
}

void send(DigButton& button, const std::shared_ptr<SquareObject>& work, Call call,
          const std::function<void()>& showLocally, std::function<void()> redraw) {
  if (!work) return;
  const bool liked = button.digStatus() == 1;
  // One call at a time for the work as every row draws it (showOn).
  auto ticket = WritesInFlight::begin(item(likedWork(*work)));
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
  LikedWork named = likedWork(*work);
  const std::string table = work->app_row_table.value_or("");
  named.activityWork = table == WorkTables::kActivity || (table != WorkTables::kSquare && call == Call::Activity);
  auto answered = [ticket, weakButton, tag, work, liked, named, before = std::move(before),
                   redraw = std::move(redraw)](bool taken, const std::string& text) mutable {
    settle(ticket, taken, text, liked, named,
           [weakButton, tag, work, before = std::move(before), redraw = std::move(redraw)](const Settled& end) {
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
