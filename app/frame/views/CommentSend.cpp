#include "app/frame/views/CommentSend.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/base/model/CommentObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/SquareObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/Question.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITextViewDelegate.h"

namespace CommentSend {

namespace {

// A bar that gives kept words back: its place, and the words it holds for
// them (the record; "" when it holds none of them).
struct KeptBar {
  std::weak_ptr<UITextView> field;
  SentWords::Place place;
  std::optional<SentWords::ReplyTarget> reply;
  std::string record;
  std::string shown;
  // The person emptied it: nothing comes back into it while they type, until
  // it shows its place again (offerKept).
  bool clearedByPerson = false;
};

std::map<const UITextView*, KeptBar>& keptBars() {
  static NoDestructor<std::map<const UITextView*, KeptBar>> bars;
  return *bars;
}

bool fits(const SentWords::Kept& kept, const KeptBar& bar) {
  if (!kept.waits()) return false;
  if (bar.reply) return kept.form == SentWords::Form::Reply && kept.reply == *bar.reply;
  return kept.form == SentWords::Form::Bar;
}

// Puts words in a bar as if typed there: the screen that owns it hears of
// the change (its 发送 takes taps, its placeholder goes).
void showIn(UITextView& field, const std::string& words) {
  field.setText(words);
  if (const auto delegate = field.delegate()) delegate->textViewDidChange(field);
}

// The newest words of the bar's place it may give back, while nothing of
// the place is being sent.
void fill(KeptBar& bar) {
  const auto field = bar.field.lock();
  if (!field || !field->text().empty() || !field->window() || bar.clearedByPerson) return;
  const auto kept = SentWords::keptIn(bar.place);
  if (std::any_of(kept.begin(), kept.end(), [](const auto& k) { return k.state == SentWords::Kept::State::Sending; })) {
    return;
  }
  const auto newest = std::find_if(kept.rbegin(), kept.rend(), [&bar](const auto& k) { return fits(k, bar); });
  if (newest == kept.rend()) return;
  LOG_INFO("{}: the words come back into the bar", newest->record);
  showIn(*field, newest->shown());
  bar.record = newest->record;
  bar.shown = newest->shown();
}

// Hears the person clearing a bar, and kept words changing.
void watchBars() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  static NoDestructor<std::shared_ptr<int>> observer(std::make_shared<int>());
  NSNotificationCenter::defaultCenter().addObserver(
      *observer, UITextViewTextDidChangeNotification, [](const NSNotification& note) {
        const auto found = keptBars().find(static_cast<const UITextView*>(note.sender.get()));
        if (found == keptBars().end() || found->second.record.empty()) return;
        const auto field = found->second.field.lock();
        if (!field || !field->text().empty()) return;
        found->second.clearedByPerson = true;
        SentWords::discard(std::exchange(found->second.record, std::string()));
      });
  // What bars show of kept words now: a send from one replaces them.
  SentWords::answerShownInBars(*observer, [] {
    std::vector<std::string> shown;
    for (const auto& [key, bar] : keptBars()) {
      const auto field = bar.field.lock();
      if (field && !bar.record.empty()) shown.push_back(bar.record);
    }
    return shown;
  });
  SentWords::observeKept(*observer, [](const SentWords::Place& place) {
    for (auto it = keptBars().begin(); it != keptBars().end();) {
      if (it->second.field.expired()) {
        it = keptBars().erase(it);
        continue;
      }
      if (it->second.place.sameAs(place)) fill(it->second);
      ++it;
    }
  });
}

}  // namespace

SentWords::Place placeOf(const Value& form) {
  return SentWords::Place::comments(SafeStringForKey::safeStringForKey(form, "source_id"),
                                    SafeStringForKey::safeStringForKey(form, "source_table") == WorkTables::kActivity);
}

std::function<void(std::function<void(bool)>)> askBeforeSendingAgain(const SentWords::Place& place) {
  const bool message = place.kind == SentWords::Place::Kind::Conversation;
  return [message](std::function<void(bool)> answered) {
    Question::ask(message ? kMessageMayBeSent : kCommentMayBeSent, kMayBeSentTwice, kKeepWaiting, {kSendAgain},
                  [answered = std::move(answered)](NSInteger button) { answered(button == 1); });
  };
}

void sendHolding(SentWords::Send sending, const std::shared_ptr<UIControl>& control,
                 std::function<void(const SentWords::Ending&)> settled) {
  if (control) WaitingControl::hold(*control);
  if (!sending.ask) sending.ask = askBeforeSendingAgain(sending.into.place);
  const std::weak_ptr<UIView> waiting = control;
  SentWords::send(std::move(sending), [waiting, settled = std::move(settled)](const SentWords::Ending& end) {
    WaitingControl::release(waiting);
    if (settled) settled(end);
  });
}

void send(const Value& form, const std::shared_ptr<UIControl>& control,
          std::function<void(const SentWords::Ending&)> settled) {
  SentWords::Send sending;
  const SentWords::Place place = placeOf(form);
  sending.into = SentWords::commentsOf(place.groupId, place.activityTable);
  sending.words = SafeStringForKey::safeStringForKey(form, "content");
  sending.write = [form](ResponseBlock answered) {
    PublicMethod::sendCommentWithParameters_responseBlock(form, std::move(answered));
  };
  sending.failure = FailureToast::kCommentFailure;
  sendHolding(std::move(sending), control, std::move(settled));
}

void showServerCount(SquareObject& work, const SentWords::Ending& end) {
  if (end.server && end.server->totalCount) {
    work.feed_data_count["comment_count"] = *end.server->totalCount;
    return;
  }
  // The count read just before the words went, with them when the server took them.
  if (!end.before || !end.before->totalCount) return;
  const long long before = integerValue(Value(*end.before->totalCount));
  work.feed_data_count["comment_count"] = std::to_string(before + (end.held && !end.told ? 1 : 0));
}

void offerKept(const std::shared_ptr<UITextView>& field, const SentWords::Place& place,
               const std::optional<SentWords::ReplyTarget>& reply) {
  if (!field) return;
  watchBars();
  auto& bar = keptBars()[field.get()];
  const bool another = !bar.place.sameAs(place) || bar.reply != reply;
  // Words given back for another place stay kept for it.
  if (another && !bar.record.empty() && field->text() == bar.shown) showIn(*field, "");
  if (another) bar.record.clear();
  bar.field = field;
  bar.place = place;
  bar.reply = reply;
  bar.clearedByPerson = false;
  fill(bar);
}

void letGoOfKept(const std::shared_ptr<UITextView>& field) {
  const auto bar = field ? keptBars().find(field.get()) : keptBars().end();
  if (bar == keptBars().end() || bar->second.record.empty() || field->text() != bar->second.shown) return;
  SentWords::discard(std::exchange(bar->second.record, std::string()));
}

void giveBack(const std::shared_ptr<UITextView>& field, const SentWords::Ending& end, const std::string& shown) {
  if (!field || end.held) return;
  // Unless something else is typed there; offered back already, when the
  // words became kept while the bar was empty.
  if (field->text().empty()) showIn(*field, shown);
  if (field->text() != shown || end.record.empty()) return;
  const auto kept = SentWords::kept(end.record);
  if (!kept) return;
  watchBars();
  auto& bar = keptBars()[field.get()];
  if (bar.field.lock() != field || !bar.place.sameAs(kept->place)) {
    bar.place = kept->place;
    bar.reply = kept->form == SentWords::Form::Reply ? std::optional(kept->reply) : std::nullopt;
  }
  bar.field = field;
  bar.record = end.record;
  bar.shown = shown;
}

bool lists(const std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held) {
  return !held.entryId.empty() && std::any_of(comments.begin(), comments.end(), [&held](const auto& comment) {
    return comment && Reading::plain(comment->commentInfo, "comment_id") == held.entryId;
  });
}

std::shared_ptr<CommentObject> ownComment(const std::string& words, const std::string& id) {
  auto comment = CommentObject::init();
  comment->user = UserObject::init();
  comment->user->user_id = SignedInAccount::userId();
  comment->user->userName = SignedInAccount::userName();
  comment->user->avatarURL = SignedInAccount::userAvatar();
  comment->uid = SignedInAccount::userId();
  comment->content = words;
  comment->commentInfo = {{"comment_id", id}, {"content", words}};
  return comment;
}

bool showInPlace(std::vector<std::shared_ptr<CommentObject>>& comments, const SentWords::Held& held) {
  if (lists(comments, held)) return false;
  const auto idOf = [](const std::shared_ptr<CommentObject>& comment) {
    return comment ? Reading::plain(comment->commentInfo, "comment_id").value_or("") : std::string();
  };
  auto at = comments.begin();
  if (held.placed) {
    // Below every comment the read listed above it.
    at = std::find_if(comments.begin(), comments.end(), [&](const auto& comment) {
      const std::string id = idOf(comment);
      return id.empty() || std::find(held.newerIds.begin(), held.newerIds.end(), id) == held.newerIds.end();
    });
  } else if (std::any_of(comments.begin(), comments.end(), [&](const auto& comment) { return !idOf(comment).empty(); })) {
    // Where it stands among the comments read is the server's to say: the
    // screen's reads show it there.
    return false;
  }
  comments.insert(at, ownComment(held.words, held.entryId));
  return true;
}

}  // namespace CommentSend
