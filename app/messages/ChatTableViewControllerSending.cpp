// The chat's sending, and the words kept for the person as unsent
// messages.

#include <algorithm>
#include <map>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/Question.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/ConversationList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"

namespace {

// A kept message's identifier among the shown ones.
constexpr const char* kKeptPrefix = "kept:";

bool isKeptBubble(const ChatMessage& message) { return message.identifier().starts_with(kKeptPrefix); }

}  // namespace

std::size_t ChatTableViewController::keptTail(const std::vector<std::shared_ptr<ChatMessage>>& shown) {
  std::size_t tail = shown.size();
  while (tail > 0 && isKeptBubble(*shown[tail - 1])) --tail;
  return tail;
}

void ChatTableViewController::addAboveKept(const std::shared_ptr<ChatMessage>& message) {
  auto shown = messages();
  shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(keptTail(shown)), message);
  setMessages(std::move(shown));
  // In view, whatever waits unsent below it.
  scrollToMessageAnimated(message, true);
}

// ---- Sending

SentWords::Send ChatTableViewController::sendingOf(const std::string& text) const {
  Value parameters = Value::object();
  // Without a token the server refuses, and the refusal is handled as one.
  SignedInAccount::addToken(parameters);
  parameters["content"] = text;
  std::string act;
  if (userID_) {
    act = "message_create";
    parameters["to_user_id"] = *userID_;
  } else {
    act = "message_send";
    parameters["list_id"] = listID_;
  }
  SentWords::Send sending;
  sending.into = latestMessages();
  sending.words = text;
  sending.write = [parameters, act](ResponseBlock answered) {
    PublicMethod::sendMSGWithParameters_act_responseBlock(parameters, act, std::move(answered));
  };
  sending.failure = FailureToast::kNetworkFailureFullWidth;
  sending.form = SentWords::Form::Bubble;
  return sending;
}

void ChatTableViewController::didSendText_fromSender_onDate(const std::string& text, const std::string&,
                                                            NSTimeInterval) {
  // One message at a time: the text stays in the bar until the answer, and
  // "发送" takes no taps meanwhile, so it is never sent twice. A message whose
  // answer was lost is looked for in the conversation before the chat says
  // it failed; one that did not go moves from the bar to an unsent message.
  const auto send = messageInputView()->sendButton();
  // The bar as it reads now (the kit sends it without its outer blanks).
  const std::string typed = messageInputView()->inputTextView()->text();
  const auto weak = weakSelf();
  CommentSend::sendHolding(sendingOf(text), send, [weak, text, typed](const SentWords::Ending& end) {
    const auto self = weak.lock();
    if (!self) return;
    const auto input = self->messageInputView();
    const bool stillTheWords = input && input->inputTextView()->text() == typed;
    if (end.joined) {
      // The same words were being sent already ("重发" of their unsent
      // message): that send shows them; the bar gives them up.
      if (stillTheWords) self->finishSendMessageWithBubbleMessageType(BubbleMessageTypeSending);
      self->showKept();
      return;
    }
    if (end.held) {
      self->showSent(text, end);
    } else {
      const auto kept = SentWords::kept(end.record);
      // Refused: the words stay in the bar, to be changed there.
      if (!kept || kept->form != SentWords::Form::Bubble) {
        if (input) CommentSend::giveBack(input->inputTextView(), end, typed);
        return;
      }
      // The words are in the unsent message now.
      self->showKept();
    }
    // The bar is cleared unless something else has been typed there since.
    if (stillTheWords) self->finishSendMessageWithBubbleMessageType(BubbleMessageTypeSending);
    // In view: the message sent (above words that wait unsent), or the
    // words kept.
    if (end.held) {
      self->scrollToNewestGoneAnimated(true);
    } else {
      self->scrollToBottomAnimated(true);
    }
  });
}

SentWords::List ChatTableViewController::latestMessages() const {
  // The conversation is one place however the chat was opened: by its list
  // id, with the partner as far as the chat knows them (a message whose
  // ending is unknown is found by either).
  const std::string partner = partnerID().value_or("");
  if (hasConversation()) return SentWords::conversation(listID_, partner);
  // A chat begun for a person: the conversation the message went into, if
  // the server holds one with them by now.
  const std::string person = userID_.value_or(partner);
  return {SentWords::Place::conversation("", person),
          [person](std::function<void(std::optional<SentWords::Page>)> answered) {
            ConversationList::lookUpListIdWithPartner(person, [answered, person](ConversationList::Lookup found) {
              if (found.failed) {
                answered(std::nullopt);
              } else if (!found.listId) {
                // No conversation yet: an empty list, and all of it.
                SentWords::Page none;
                none.wholeList = true;
                none.partner = person;
                answered(std::move(none));
              } else {
                SentWords::conversation(*found.listId, person).latest(answered);
              }
            });
          }};
}

bool ChatTableViewController::hasConversation() const {
  return !listID_.empty() && listID_ != kNewChatListID;
}

std::optional<SentWords::Place> ChatTableViewController::place() const {
  const std::string listId = hasConversation() ? listID_ : std::string();
  const std::string partner = partnerID().value_or("");
  if (listId.empty() && partner.empty()) return std::nullopt;
  return SentWords::Place::conversation(listId, partner);
}

bool ChatTableViewController::isThisConversation(const std::string& listId, const std::string& partner) const {
  const auto shown = place();
  return shown && shown->sameAs(SentWords::Place::conversation(listId, partner));
}

std::shared_ptr<ChatMessage> ChatTableViewController::sentMessage(const std::string& text) const {
  auto message = ChatMessage::initWithText_sender_timestamp(text, messageSender(), Clock::now());
  message->setAvatar(ownAvatarPicture());
  message->setAvatarUrl(ownAvatarAddress());
  message->setBubbleMessageType(BubbleMessageTypeSending);
  return message;
}

void ChatTableViewController::showSent(const std::string& text, const SentWords::Ending& end) {
  // Found held from an earlier send: the chat has been told, and shows it.
  // Found by the read after a lost answer: that read shows it.
  if (end.told || end.server) return;
  // Taken: after what came in before it, until a read names it.
  auto message = sentMessage(text);
  std::vector<std::string> before;
  if (end.before) {
    for (const auto& entry : end.before->entries) before.push_back(entry.id);
  }
  sentBubbles_.push_back({message, std::move(before), history_.newestPlace(), ""});
  addAboveKept(message);
}

bool ChatTableViewController::showHeld(const SentWords::Held& held) {
  if (!held.isInConversation(hasConversation() ? listID_ : std::string(), partnerID().value_or(""))) return false;
  if (!hasConversation() && !held.place.listId.empty()) listID_ = held.place.listId;
  if (!held.entryId.empty() && history_.newestPlace()) {
    // Shown in its place: read on above what is shown until it is there.
    if (!history_.shows(held.entryId)) {
      wantedIds_.push_back(held.entryId);
      reachBack();
    }
  } else {
    // Nothing read yet (or a list without ids): after what is shown, until
    // a read names it.
    auto message = sentMessage(held.words);
    message->setIdentifier(held.entryId);
    sentBubbles_.push_back({message, {}, history_.newestPlace(), held.entryId});
    addAboveKept(message);
  }
  // The words went: the bar that still holds them is cleared.
  const auto input = messageInputView();
  if (input && SentWords::sameWords(input->inputTextView()->text(), held.words)) {
    finishSendMessageWithBubbleMessageType(BubbleMessageTypeSending);
  }
  return true;
}

// ---- Words kept for the person

void ChatTableViewController::showKept() {
  const auto shownPlace = place();
  std::vector<SentWords::Kept> kept;
  std::vector<SentWords::Kept> found;
  if (shownPlace) {
    for (const auto& words : SentWords::keptIn(*shownPlace)) {
      const bool again = std::count(sendingAgain_.begin(), sendingAgain_.end(), words.record) > 0;
      if (words.form != SentWords::Form::Bubble) continue;
      if (words.state == SentWords::Kept::State::Held && !again) {
        found.push_back(words);
      } else if (words.waits() || again) {
        kept.push_back(words);
      }
    }
  }
  // Found on the server while no chat showed them: shown now, as sent.
  for (const auto& words : found) {
    SentWords::Held held;
    held.place = words.place;
    held.words = words.words;
    held.entryId = words.heldEntry;
    if (!showHeld(held)) continue;
    SentWords::discard(words.record);
  }
  std::vector<std::shared_ptr<ChatMessage>> shown = messages();
  bool changed = false;
  // Gone from what is kept: sent, told, or let go.
  const auto before = shown.size();
  std::erase_if(shown, [&kept](const auto& message) {
    return isKeptBubble(*message) && std::none_of(kept.begin(), kept.end(), [&message](const auto& words) {
             return message->identifier() == kKeptPrefix + words.record;
           });
  });
  changed = shown.size() != before;
  bool added = false;
  for (const auto& words : kept) {
    const std::string identifier = kKeptPrefix + words.record;
    auto found = std::find_if(shown.begin(), shown.end(),
                              [&identifier](const auto& message) { return message->identifier() == identifier; });
    std::shared_ptr<ChatMessage> message;
    if (found == shown.end()) {
      message = sentMessage(words.words);
      message->setIdentifier(identifier);
      shown.push_back(message);
      added = true;
    } else {
      message = *found;
    }
    const bool again = std::count(sendingAgain_.begin(), sendingAgain_.end(), words.record) > 0;
    const std::string note = again                                           ? kSendingNote
                             : words.state == SentWords::Kept::State::Unsent ? kUnsentNote
                                                                             : kMaybeUnsentNote;
    if (message->note() != note || message->showsFailureMark() == again) {
      message->setNote(note);
      message->setShowsFailureMark(!again);
      changed = true;
    }
  }
  if (!changed && !added) return;
  setMessages(std::move(shown));
  if (added) scrollToBottomAnimated(false);
}

void ChatTableViewController::didSelectedFailureMarkOnMessage_atIndexPath(const std::shared_ptr<ChatMessage>& message,
                                                                         const NSIndexPath&) {
  if (!message || !isKeptBubble(*message)) return;
  const std::string record = message->identifier().substr(std::string(kKeptPrefix).size());
  const auto weak = weakSelf();
  Question::choose(view(), "", {kSendAgain, kDiscard}, kCancel, [weak, record](const std::string& chosen) {
    const auto self = weak.lock();
    if (!self) return;
    if (chosen == kSendAgain) {
      self->sendAgain(record);
    } else if (chosen == kDiscard) {
      SentWords::discard(record);
    }
  });
}

void ChatTableViewController::sendAgain(const std::string& record) {
  const auto kept = SentWords::kept(record);
  if (!kept || !kept->waits() || std::count(sendingAgain_.begin(), sendingAgain_.end(), record) > 0) return;
  LOG_INFO("{}: sent again from the chat", record);
  sendingAgain_.push_back(record);
  SentWords::Send sending = sendingOf(kept->words);
  sending.record = record;
  const auto weak = weakSelf();
  CommentSend::sendHolding(std::move(sending), nullptr, [weak, record, words = kept->words](const SentWords::Ending& end) {
    const auto self = weak.lock();
    if (!self) return;
    std::erase(self->sendingAgain_, record);
    if (end.held) self->showSent(words, end);
    // Refused: the words go to the bar, to be changed there.
    const auto kept = end.held ? std::nullopt : SentWords::kept(end.record);
    if (kept && kept->form == SentWords::Form::Bar) {
      CommentSend::giveBack(self->messageInputView()->inputTextView(), end, words);
    }
    self->showKept();
  });
  showKept();
}
