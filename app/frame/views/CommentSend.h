#pragma once
// The one way a comment (or a reply to one) is sent from a screen's comment
// bar: the bar's send control takes no taps while the comment is out, and a
// comment whose answer was lost is looked for in the work's latest comments
// (SentWords) before the screen says it failed. The screen shows the ending:
// held (as sent, the field cleared, the count as the server holds it), or
// not (its words back in the field; the toast has shown).
//
//   CommentSend::send(form, sendBtn_, [weak, ..](const SentWords::Ending& end) { ... });

#include <functional>
#include <memory>
#include <vector>

#include "app/base/model/WorkTables.h"
#include "app/base/server/SentWords.h"
#include "platform/foundation/Value.h"

class CommentObject;
class SquareObject;
class UIControl;

namespace CommentSend {

// Sends `form` (SjSqu/add_comment) into the comments of the form's own
// work: its source_id, the activity table's list when its source_table is
// WorkTables::kActivity; `control` waits until `settled` has run.
void send(const Value& form, const std::shared_ptr<UIControl>& control,
          std::function<void(const SentWords::Ending&)> settled);

// Sends `sending` (SentWords::send) with `control` taking no taps until
// `settled` has run: every bar that sends words (a comment's, the chat's)
// waits this way.
void sendHolding(SentWords::Send sending, const std::shared_ptr<UIControl>& control,
                 std::function<void(const SentWords::Ending&)> settled);

// After a read of the work's comments: its comment_count as the server
// counts them (when the read gave a count).
void showServerCount(SquareObject& work, const SentWords::Ending& end);

// ---- Comments found held after their ending was unknown (SentWords::observeHeld)

// Whether `comments` (a list read from the server) hold the comment.
bool lists(const std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held);
// A comment of the signed-in user's as a list shows it, with its words and
// its id ("" when not known).
std::shared_ptr<CommentObject> ownComment(const std::string& words, const std::string& id);
// Puts the comment first among `comments` (newest first) unless they list
// it already; answers whether it was added.
bool showFirst(std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held);

}  // namespace CommentSend
