#pragma once
// The private chat with one other user, on the chat screen kit: the kit
// draws the bubbles, time lines and input bar; this screen loads the
// conversation (20 messages a page, page 1 when the view loads, older pages
// when the user drags to the top), sends what is typed and opens the profile
// of a tapped avatar.
//
// Opened for an existing conversation by its list id (messages go out with
// message_send), or for a chat with a user by that user's id (messages go out
// with message_create): such a chat first looks for the conversation the two
// already have (ConversationList) and shows its history, else asks with list
// id "-1" as a new chat. The opener sets
// the other user's name, which is the title ("私信" when there is none), and
// pushes the screen on the root navigation stack. Server answers that come
// after the screen is gone change nothing.
//
// The chat shows exactly the server's conversation as its reads know it
// (ChatHistory): its own pages, and every page of the conversation read
// for a send (the read before it, the read after a lost answer, a kept
// send's read again: SentWords), each message once, at its place in the
// server's order, so a message the partner wrote meanwhile shows (and,
// read, counts as read) before the bubble sent after it. It shows the
// stretch that ends with the newest message read, without a gap, and a drag
// to the top reads what is just above it, up to the first message. A
// message whose answer was lost is shown as sent only when the conversation
// holds it (SentWords: nothing goes while the conversation cannot be read
// first). One that did not go, or whose ending stays unknown, stays the
// person's: kept for the account (across a relaunch and a log-out) and
// shown as an unsent message, "未发送" (or "可能未发送") beside a red "!"
// whose tap offers "重发" and "删除"; such messages stay at the chat's end,
// in reach, below what comes in, until sent (then in their place after what
// came in before them) or let go. The chat knows the
// conversation by its list id and by its partner (the opener names them
// when it knows them, else the first reply does), so however it is opened
// it finds them. Words the server refused stay in the bar, to be changed.
// A first page that fails (refused, lost or unreadable) leaves
// "加载失败，点此重试" in the empty chat; a tap on it asks again.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/MessageDetail.h"
#include "app/base/model/UserObject.h"
#include "app/base/server/SentWords.h"
#include "app/messages/ChatHistory.h"
#include "app/frame/views/ListFailureLine.h"
#include "platform/foundation/Value.h"
#include "platform/services/MessageTableViewController.h"

class ChatTableViewController : public MessageTableViewController {
 public:
  static constexpr int kPageLimit = 20;
  // The pages a chat reads above what it shows, unasked, to show a message
  // of its own in its place (held words found, a message sent from here
  // that newer ones passed) before it leaves it to the person's drags.
  static constexpr int kMostPagesReachedBack = 30;
  static constexpr const char* kNewChatListID = "-1";
  static constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
  static constexpr const char* kSavedAvatarFile = "savedAvatar.jpg";

  static std::shared_ptr<ChatTableViewController> initWithListID(const std::string& listID);
  static std::shared_ptr<ChatTableViewController> initWithToUserID(const std::string& userID);

  const std::string& userName() const { return userName_; }
  void setUserName(const std::string& userName) { userName_ = userName; }
  // The signed-in user's profile, fetched when the view loads.
  const std::shared_ptr<UserObject>& user() const { return user_; }
  void setUser(const std::shared_ptr<UserObject>& user) { user_ = user; }

  const std::string& listID() const { return listID_; }
  // None when the screen was opened by list id.
  const std::optional<std::string>& userID() const { return userID_; }
  // The partner of a chat opened by list id, when the opener knows them
  // (the conversation list's record names them).
  void setPartnerID(const std::string& partner) { partner_ = partner; }
  int pageLimit() const { return pageLimit_; }
  int currentPage() const { return currentPage_; }
  int totalPage() const { return totalPage_; }
  // The message_info record of the latest reply: to_user_id, to_user_name,
  // to_user_avatar.
  const Value& messageInfo() const { return messageInfo_; }
  // The message_info of a reply when it names this chat's partner (the user
  // the screen was opened for, else the one the first reply named); for
  // another user, the record kept so far, or the partner's id alone.
  Value partnerInfo(const Value& info) const;
  // Page 1 as the server sent it.
  const std::vector<std::shared_ptr<MessageDetail>>& messageDetailList() const { return messageDetailList_; }

  // Asks for page 1 and shows it in place of what is shown (for a chat opened
  // by user id, once the conversation with that user has been looked for).
  void loadDataSource();
  // Kit messages of a reply's details, oldest first (the reply lists them
  // newest first).
  std::vector<std::shared_ptr<ChatMessage>> getTextMessagesFromMessageInfo_detailList(
      const Value& messageInfo, const std::vector<std::shared_ptr<MessageDetail>>& detailList) const;
  // Whether a message sent `gap` seconds after the one above it gets a time
  // line: when the gap, in whole seconds and taken modulo one day, is two
  // minutes or more.
  static bool showsTimeLineAfterGap(NSTimeInterval gap);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void didSendText_fromSender_onDate(const std::string& text, const std::string& sender, NSTimeInterval date) override;
  bool shouldDisplayTimestampForRowAtIndexPath(const NSIndexPath& indexPath) override;
  void configureCell_atIndexPath(MessageTableViewCell& cell, const NSIndexPath& indexPath) override;
  bool shouldLoadMoreMessagesScrollToTop() override { return true; }
  void loadMoreMessagesScrollTotop() override;
  bool shouldPreventScrollToBottomWhileUserScrolling() override { return true; }
  void didSelectedAvatarOnMessage_atIndexPath(const std::shared_ptr<ChatMessage>& message,
                                              const NSIndexPath& indexPath) override;
  // The unsent message's "重发" and "删除" (and "取消").
  void didSelectedFailureMarkOnMessage_atIndexPath(const std::shared_ptr<ChatMessage>& message,
                                                   const NSIndexPath& indexPath) override;

  static constexpr const char* kUnsentNote = "未发送";
  static constexpr const char* kMaybeUnsentNote = "可能未发送";
  static constexpr const char* kSendingNote = "发送中...";
  static constexpr const char* kSendAgain = "重发";
  static constexpr const char* kDiscard = "删除";
  static constexpr const char* kCancel = "取消";

 private:
  std::weak_ptr<ChatTableViewController> weakSelf();
  // The form of a message_detail request for that page.
  Value pageParameters(int page) const;
  // The signed-in user's avatar on their own messages, loaded and sent
  // alike: the saved avatar file (else the placeholder) until the picture
  // at their profile's address arrives.
  static std::shared_ptr<UIImage> ownAvatarPicture();
  // Empty until the profile is known.
  std::string ownAvatarAddress() const;
  // Gives own messages shown before the profile came its address.
  void showOwnAvatarAddress();
  // The other user: the one the screen was opened for, else the one the
  // first reply named; none before that.
  std::optional<std::string> partnerID() const;
  // The conversation a message goes into, for SentWords.
  SentWords::List latestMessages() const;
  // The chat reads a conversation the server holds (not a new chat's "-1").
  bool hasConversation() const;
  // Words of this conversation found held after their ending was unknown:
  // their bubble (unless a read of the chat listed them), and the bar
  // cleared when it still holds them; false for another conversation.
  bool showHeld(const SentWords::Held& held);
  // The conversation as SentWords knows it (nullopt before either id is known).
  std::optional<SentWords::Place> place() const;
  bool isThisConversation(const std::string& listId, const std::string& partner) const;
  // An own message shown as sent from here (taken, or found held).
  std::shared_ptr<ChatMessage> sentMessage(const std::string& text) const;
  // The bubble of words a send ended held with, unless a read shows them.
  void showSent(const std::string& text, const SentWords::Ending& end);
  // A message sent or read, at the end but above the words kept for the
  // person (which stay last, in reach).
  void addAboveKept(const std::shared_ptr<ChatMessage>& message);
  // Where a read stands among the server's pages: its page, the page size
  // asked for and the totals its reply gave.
  struct ReadPage {
    int page = 1;
    int limit = 0;
    std::optional<long long> totalCount;
    std::optional<long long> totalPages;
  };
  // The block a read's reply hands its counters to: they go into `where`,
  // and the page count into the screen's.
  std::function<void(const std::string&, const std::string&)> countersInto(std::shared_ptr<ReadPage> where);
  // Takes the messages a read brought (newest first, as the server lists
  // them) into what the chat knows of the conversation, and shows the
  // stretch that ends with the newest (ChatHistory).
  void mergeRead(const std::vector<std::shared_ptr<MessageDetail>>& details, const Value& messageInfo,
                 const ReadPage& where);
  // A page of the conversation that SentWords read.
  void heardConversationRead(const Value& read);
  // Reads the page just above what is shown (none when nothing is shown or
  // the first message is); `attempt` counts the reads that found the
  // conversation grown past what they asked for.
  void loadOlder(int attempt);
  // Reads on above what is shown while a message of the person's is known
  // to be there (held words, a message sent from here that no read has
  // named yet).
  void reachBack();
  // Gives messages sent from here their place once a read lists them.
  bool nameSentBubbles(const std::vector<std::shared_ptr<ChatMessage>>& read);
  // The kit's rows: the stretch shown, the messages sent from here that no
  // read has named yet, then the words kept for the person.
  void present(const ChatHistory::Change& change, bool named, bool showedTheEnd);
  bool showsTheEnd();
  // Where the words kept for the person begin among the kit's messages:
  // they stay at the chat's end, in reach, below whatever comes in.
  static std::size_t keptTail(const std::vector<std::shared_ptr<ChatMessage>>& shown);
  // The unsent messages of this conversation, as kept now, at the end.
  void showKept();
  // The form of a message into this conversation, and its write.
  SentWords::Send sendingOf(const std::string& text) const;
  // "重发" of kept words.
  void sendAgain(const std::string& record);

  std::string listID_;
  std::optional<std::string> userID_;
  std::optional<std::string> partner_;
  std::string userName_;
  std::shared_ptr<UserObject> user_;
  int pageLimit_ = kPageLimit;
  int currentPage_ = 0;
  int totalPage_ = 0;
  Value messageInfo_ = Value::object();
  std::vector<std::shared_ptr<MessageDetail>> messageDetailList_;
  ListFailureLine chatRead_{ListReadState::kFailedTapLine};
  ChatHistory history_;
  // Sent from here and shown before a read named them: the ids of the
  // messages read just before each went, so that the read that lists it
  // names the bubble rather than showing it twice, and the newest place
  // the chat knew when it showed it (the message is newer). Held words
  // shown before the chat read anything are named by their entry's id.
  struct SentBubble {
    std::shared_ptr<ChatMessage> message;
    std::vector<std::string> idsBefore;
    std::optional<long long> newestBefore;
    std::string entryId;
  };
  std::vector<SentBubble> sentBubbles_;
  // Held words whose entry the chat reads on to show in its place.
  std::vector<std::string> wantedIds_;
  int pagesReachedBack_ = 0;
  // Kept words being sent again from here.
  std::vector<std::string> sendingAgain_;
};
