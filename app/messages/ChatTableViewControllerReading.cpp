// The messages the chat's reads bring: taken into what the chat knows of the
// conversation (ChatHistory) and shown as its stretch that ends with the
// newest, the messages sent from here that no read has named yet after it,
// and the words kept for the person last.

#include <algorithm>

#include "app/base/model/ReadingRules.h"
#include "app/messages/ChatTableViewController.h"
#include "platform/ui/UITableView.h"

void ChatTableViewController::mergeRead(const std::vector<std::shared_ptr<MessageDetail>>& details,
                                        const Value& messageInfo, const ReadPage& where) {
  const bool showedTheEnd = showsTheEnd();
  ChatHistory::Read read;
  read.messages = getTextMessagesFromMessageInfo_detailList(messageInfo, details);
  read.page = where.page;
  read.limit = where.limit;
  read.totalCount = where.totalCount;
  read.totalPages = where.totalPages;
  const auto change = history_.take(read);
  const bool named = nameSentBubbles(change.added);
  present(change, named, showedTheEnd);
  reachBack();
}

bool ChatTableViewController::nameSentBubbles(const std::vector<std::shared_ptr<ChatMessage>>& read) {
  if (sentBubbles_.empty() || read.empty()) return false;
  std::vector<const ChatMessage*> claimed;
  bool named = false;
  for (auto sent = sentBubbles_.begin(); sent != sentBubbles_.end();) {
    // It went after every message read just before it: newer than the
    // newest of them the chat knows.
    std::optional<long long> after;
    for (const auto& id : sent->idsBefore) {
      if (const auto place = history_.placeOf(id)) after = std::max(after.value_or(*place), *place);
    }
    const auto found = std::find_if(read.begin(), read.end(), [&](const std::shared_ptr<ChatMessage>& message) {
      if (!sent->entryId.empty()) return message->identifier() == sent->entryId;
      if (message->bubbleMessageType() != BubbleMessageTypeSending ||
          !SentWords::sameWords(message->text(), sent->message->text()) ||
          std::count(claimed.begin(), claimed.end(), message.get()) > 0 ||
          std::count(sent->idsBefore.begin(), sent->idsBefore.end(), message->identifier()) > 0) {
        return false;
      }
      const auto place = history_.placeOf(message->identifier());
      return !after || !place || *place > *after;
    });
    if (found == read.end()) {
      ++sent;
      continue;
    }
    // The read's message stands for it, in its place.
    claimed.push_back(found->get());
    sent = sentBubbles_.erase(sent);
    named = true;
  }
  return named;
}

bool ChatTableViewController::showsTheEnd() {
  const auto table = messageTableView();
  return table->contentOffset().y + table->bounds().size.height >= table->contentSize().height - 1;
}

void ChatTableViewController::present(const ChatHistory::Change& change, bool named, bool showedTheEnd) {
  if (!change.shownChanged() && !named) return;
  const auto& shown = history_.shown();
  if (!named && !change.replaced && change.addedAtEnd == 0) {
    // Rows on screen stay where they are.
    insertOldMessages({shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(change.addedOnTop)});
    return;
  }
  const auto& rows = messages();
  const auto kept = rows.begin() + static_cast<std::ptrdiff_t>(keptTail(rows));
  std::vector<std::shared_ptr<ChatMessage>> shownNow;
  shownNow.reserve(shown.size() + sentBubbles_.size() + static_cast<std::size_t>(rows.end() - kept));
  shownNow.insert(shownNow.end(), shown.begin(), shown.end());
  for (const auto& sent : sentBubbles_) shownNow.push_back(sent.message);
  shownNow.insert(shownNow.end(), kept, rows.end());
  setMessages(std::move(shownNow));
  // A chat read to its end stays at its end (what came in shows); one read
  // further up stays where it is, unless it shows another stretch now.
  if (change.replaced || showedTheEnd) scrollToBottomAnimated(false);
}

void ChatTableViewController::reachBack() {
  std::erase_if(wantedIds_, [this](const std::string& id) { return history_.shows(id); });
  const auto newest = history_.newestPlace();
  const auto top = history_.topPlace();
  // A message sent from here is newer than what the chat knew when it showed
  // it: once reads show newer messages without it, it is above them.
  const bool sentAbove = top && std::any_of(sentBubbles_.begin(), sentBubbles_.end(), [&](const SentBubble& sent) {
                           if (!sent.newestBefore) return !history_.reachesStart();
                           return *newest > *sent.newestBefore && *top > *sent.newestBefore + 1;
                         });
  if (wantedIds_.empty() && !sentAbove) {
    pagesReachedBack_ = 0;
    return;
  }
  if (loadingMoreMessage() || !top) return;
  if (history_.reachesStart()) {
    // Read to the first message: what is wanted is not there.
    wantedIds_.clear();
    return;
  }
  if (pagesReachedBack_ >= kMostPagesReachedBack) return;
  ++pagesReachedBack_;
  loadOlder(0);
}

void ChatTableViewController::heardConversationRead(const Value& read) {
  const std::string listId = Reading::plain(read, "list_id").value_or("");
  const std::string partner = Reading::plain(read, "partner").value_or("");
  if (!isThisConversation(listId, partner)) return;
  // A chat begun for a person reads on in the conversation its first
  // message began.
  if (!hasConversation() && !listId.empty() && listId != kNewChatListID) listID_ = listId;
  std::vector<std::shared_ptr<MessageDetail>> details;
  const Value& list = Reading::member(read, "message_detail_list");
  for (const Value& entry : list.is_array() ? list : Value::array()) {
    if (entry.is_object()) details.push_back(MessageDetail::parseMessageDetailWithDictionary(entry));
  }
  const Value info = partnerInfo(Reading::member(read, "message_info"));
  const auto count = [&read](const char* key) { return ChatHistory::countIn(Reading::plain(read, key).value_or("")); };
  ReadPage where;
  where.page = static_cast<int>(std::clamp<long long>(count("page").value_or(1), 1, 1'000'000));
  where.limit = static_cast<int>(std::clamp<long long>(count("limit").value_or(0), 0, 1'000'000));
  where.totalCount = count("total_count");
  where.totalPages = count("total_page");
  mergeRead(details, info, where);
}
