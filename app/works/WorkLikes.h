#pragma once
// A like or unlike of a feed work that a screen has already shown (the like
// button, the like count and the likers strip change at the tap) and then
// asks the server for (SjSqu/add_digg or del_digg, through the square's or
// the activity's call). Every screen that lists works likes them this way:
//
// - taken: the work stays as shown;
// - refused with words that say the work already is in the asked state
//   ("已赞过", see saysAlreadySo): the work stays as shown, which is what the
//   server holds, and the server's text shows;
// - any other refusal, or a request that failed: the work returns to what it
//   was before the tap, unless a later tap has changed it since, `undone`
//   redraws it, and the server's text shows (a failed request has shown the
//   server-call layer's toast).
//
//   auto before = WorkLikes::remember(*work);
//   ... the screen's own local update ...
//   WorkLikes::send(work, liked, std::move(before), WorkLikes::Call::Square, [weak] { ...redraw... });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/model/SquareObject.h"
#include "platform/foundation/Value.h"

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

// Sends the like (`liked`) or unlike of `work`, whose local update from
// `before` is already shown, as described above; `undone` may be empty.
void send(const std::shared_ptr<SquareObject>& work, bool liked, Before before, Call call,
          std::function<void()> undone);

}  // namespace WorkLikes
