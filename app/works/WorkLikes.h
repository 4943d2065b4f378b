#pragma once
// A like or unlike of a feed work, from its like button (SjSqu/add_digg or
// del_digg, through the square's or the activity's call). Every screen that
// lists works likes them this way:
//
// - one call at a time for a work: while its call is out the work's like
//   button takes no taps, on every row and screen that draws it (showOn),
//   also one drawn before the call began (a screen underneath), the sender's
//   showing the like asked for, the others what they showed; a tap that
//   reaches a button of the work meanwhile is put back and asks nothing;
// - the screen shows the like at once (its own local update, `showLocally`);
// - taken: the work stays as shown;
// - refused with words that say the work already is in the asked state
//   ("已赞过", see saysAlreadySo): the work stays as shown, which is what the
//   server holds, and the server's text shows;
// - any other refusal: the work returns to what it was before the tap, which
//   is what the server holds, with the server's text, else "点赞失败" /
//   "取消点赞失败";
// - a request that failed: the server may have carried it out before its
//   answer was lost, so the work's like is read again (ItemState::askWork),
//   its button still waiting; the work shows the like the server holds and
//   its count, with "网络连接失败!" unless the server holds the like asked
//   for, and returns to what it was before the tap when the read fails too;
// - once the server's state is known, `redraw` redraws the work, whose
//   button takes taps again;
// - whatever the ending (taken, refused with or without a text, failed,
//   read back or not), every other screen that shows the work hears what
//   the server holds (LikeChange, kLikeChangedNotification, observe()) and
//   shows it too, also one opened while the call was out from the sender's
//   records, which showed the like asked for before the server held it; the
//   sending screen finds its own records already so.
//
//   WorkLikes::send(button, work, WorkLikes::Call::Square,
//                   [&] { ...the screen's own local update... }, [weak] { ...redraw... });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/SquareObject.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/LikeChange.h"
#include "platform/foundation/Value.h"

class DigButton;
class WriteTicket;

namespace WorkLikes {

// What a like changes locally on a work: its counters and its likers.
struct Before {
  Value counts;
  std::vector<std::shared_ptr<UserObject>> likers;
};
Before remember(const SquareObject& work);

// The server call a screen likes through: the square's (works of the square,
// and every work of a person's page) or the activity's.
enum class Call { Square, Activity };

// Whether a refusal's text says the work already is liked ("已赞过", "已赞")
// for a like, or not liked ("未赞", "已取消") for an unlike. The sample
// server takes a like of a liked work as done; a server that refuses it
// instead says so in these words.
bool saysAlreadySo(const std::string& refusal, bool liked);

// How a like's answer ends, once the server's state is known: whether the
// server holds the state asked for, and the work's like as the server said
// it after a lost answer (absent otherwise).
struct Settled {
  bool held = false;
  std::optional<ItemState::Work> server;
};

// A work as its like call names it, and the like the server holds, told to
// every screen that shows the work once a like's call has ended, however it
// ended (kLikeChangedNotification): their home is the server-call layer,
// whose reads settle a like whose ending was unknown (Likes).
using Likes::kLikeChangedNotification;
using Likes::LikeChange;
using Likes::LikedWork;
using Likes::likedWork;
using Likes::observe;

// Settles the answer to a like (`liked`) or an unlike of `work`, as
// described above, through ItemState::settleWrite: shows a refusal's text,
// reads the work's like again after a failed request (through the
// activity's detail when it is an activity work), ends `ticket` (every
// button of the work takes taps again), calls `settled` once, and then tells
// every screen what the server holds, whatever the ending (taken, refused
// with or without a text, failed, read back or not): the asked state when
// the server holds it, else the state before the tap, with the count a read
// gave. Every like control settles its answer here.
void settle(std::shared_ptr<WriteTicket> ticket, bool taken, const std::string& text, bool liked,
            const LikedWork& work, std::function<void(const Settled&)> settled);

// The work's item in WritesInFlight (its like's call, its kept ending): by
// its table and feed id.
std::string item(const LikedWork& work);

// Whether a like or unlike of the work is out.
bool isOut(const SquareObject& work);

// Draws the work's like on its button: liked or not, and waiting (no taps)
// while its call is out.
void showOn(DigButton& button, const SquareObject& work);
// The same where the screen reads the like its own way.
void showOn(DigButton& button, const SquareObject& work, bool liked);

// The tap on `button`, which has flipped itself to the state asked for, as
// described above. `showLocally` runs once the work says the new state
// (is_digged); both callbacks may be empty.
void send(DigButton& button, const std::shared_ptr<SquareObject>& work, Call call,
          const std::function<void()>& showLocally, std::function<void()> redraw);

}  // namespace WorkLikes
