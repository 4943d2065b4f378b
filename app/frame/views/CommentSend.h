#pragma once
// The one way a comment (or a reply to one) is sent from a screen's comment
// bar: the bar's send control takes no taps while the comment is out, and a
// comment whose answer was lost is looked for in the work's latest comments
// (SentWords) before the screen says it failed. The screen shows the ending:
// held (as sent, the field cleared, the count as the server holds it), or
// not (its words back in the field: giveBack; the toast has shown).
//
// The words stay the person's (SentWords keeps them): a bar that shows their
// place again, empty, takes them back (offerKept), also after a relaunch or
// a log-out; the person lets them go by clearing the bar, or by sending
// other words from it.
//
//   CommentSend::send(form, sendBtn_, [weak, ..](const SentWords::Ending& end) { ... });
//   CommentSend::offerKept(textView_, CommentSend::placeOf(form));

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/base/model/WorkTables.h"
#include "app/base/server/SentWords.h"
#include "platform/foundation/Value.h"

class CommentObject;
class SquareObject;
class UIControl;
class UITextView;

namespace CommentSend {

// The comments a comment form (SjSqu/add_comment) goes into: its source_id,
// the activity table's list when its source_table is WorkTables::kActivity.
SentWords::Place placeOf(const Value& form);

// Sends `form` into the comments of the form's own work (placeOf); `control`
// waits until `settled` has run.
void send(const Value& form, const std::shared_ptr<UIControl>& control,
          std::function<void(const SentWords::Ending&)> settled);

// Sends `sending` (SentWords::send) with `control` taking no taps until
// `settled` has run: every bar that sends words (a comment's, the chat's)
// waits this way. Words that may be on the server already, which no read
// can tell, are sent again only when the person answers askBeforeSendingAgain.
void sendHolding(SentWords::Send sending, const std::shared_ptr<UIControl>& control,
                 std::function<void(const SentWords::Ending&)> settled);

// The question before sending words again that may be held already:
// "这条评论可能已发送成功" (or "这条私信可能已发送成功") / "重发可能会多出一份",
// "取消" and "重发"; only "重发" sends.
inline constexpr const char* kCommentMayBeSent = "这条评论可能已发送成功";
inline constexpr const char* kMessageMayBeSent = "这条私信可能已发送成功";
inline constexpr const char* kMayBeSentTwice = "重发可能会多出一份";
inline constexpr const char* kKeepWaiting = "取消";
inline constexpr const char* kSendAgain = "重发";
std::function<void(std::function<void(bool)>)> askBeforeSendingAgain(const SentWords::Place& place);

// After a read of the work's comments: its comment_count as the server
// counts it (when a read gave a count).
void showServerCount(SquareObject& work, const SentWords::Ending& end);

// ---- Words that stay the person's in a bar

// The bar `field` shows for `place` (a reply's compose screen: for `reply`):
// when it is empty, or holds only words it gave back for another place,
// it takes back the newest words of the place waiting to be sent again in
// that form (SentWords::Kept::waits), and does so again whenever kept words
// of the place change while it is empty. Cleared by the person, the words
// they were are let go (SentWords::discard).
void offerKept(const std::shared_ptr<UITextView>& field, const SentWords::Place& place,
               const std::optional<SentWords::ReplyTarget>& reply = std::nullopt);
// The person gives up what `field` holds: kept words it gave back are let go.
void letGoOfKept(const std::shared_ptr<UITextView>& field);
// Words a send leaves to the person (not held) go back into `field` as
// `shown`, unless something else is being typed there: the same as words
// offered back.
void giveBack(const std::shared_ptr<UITextView>& field, const SentWords::Ending& end, const std::string& shown);

// ---- Comments found held after their ending was unknown (SentWords::observeHeld)

// Whether `comments` (a list read from the server) hold the comment.
bool lists(const std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held);
// A comment of the signed-in user's as a list shows it, with its words and
// its id ("" when not known).
std::shared_ptr<CommentObject> ownComment(const std::string& words, const std::string& id);
// Puts the comment among `comments` (newest first) where the read that
// found it listed it, below what it listed above it, unless they list it
// already; found earlier, it goes first only when `comments` hold none read
// from the server (else their reads show it in its place). Answers whether
// it was added.
bool showInPlace(std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held);

}  // namespace CommentSend
