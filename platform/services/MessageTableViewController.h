#pragma once
// The chat screen kit's message table screen. The app's chat screen derives
// from it, fills the messages and answers the kit's questions by overriding
// the operations under "asked of the screen"; each has the kit's default.
//
// The kit lays out a table of MessageTableViewCell rows (time line, avatar,
// name, bubble) over the input bar. Sending ("发送") calls
// didSendText_fromSender_onDate; the screen adds the message when it wants and
// calls finishSendMessageWithBubbleMessageType, which clears the bar. When
// the user drags the table to its top and the screen agrees, the kit asks for
// older messages (not while loadingMoreMessage is set); the screen puts them
// above with insertOldMessages, which keeps the rows on screen where they were.
// While the bar's text view is edited, the bar rides on the keyboard and the
// table ends above it; when the keyboard goes, both return to the bottom. A
// tap on the messages or a drag down puts the keyboard away.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ChatMessage.h"
#include "platform/services/MessageInputView.h"
#include "platform/services/MessageTableViewCell.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class UILabel;
struct NSNotification;

class MessageTableViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
 public:
  static inline const std::string kCellIdentifier = "MessageTableViewCell";

  MessageTableViewController();

  // ---- What the screen asks of the kit
  const std::vector<std::shared_ptr<ChatMessage>>& messages() const { return messages_; }
  void setMessages(std::vector<std::shared_ptr<ChatMessage>> messages);
  // At the bottom; the table follows unless the user is scrolling and the
  // screen asked not to be moved then.
  void addMessage(const std::shared_ptr<ChatMessage>& message);
  void insertOldMessages(const std::vector<std::shared_ptr<ChatMessage>>& messages);
  std::shared_ptr<UITableView> messageTableView();
  std::shared_ptr<MessageInputView> messageInputView();
  void scrollToBottomAnimated(bool animated);
  // Makes the message's row visible: the end when it and the rows after it
  // fit, else the message at the top.
  void scrollToMessageAnimated(const std::shared_ptr<ChatMessage>& message, bool animated);
  // The newest message that went in view (messages that have not gone,
  // with their note, may wait below it).
  void scrollToNewestGoneAnimated(bool animated);
  void finishSendMessageWithBubbleMessageType(BubbleMessageType type);
  bool loadingMoreMessage() const { return loadingMore_; }
  // Also shows or hides the loading line above the messages.
  void setLoadingMoreMessage(bool on);
  const std::string& messageSender() const { return sender_; }
  void setMessageSender(std::string sender) { sender_ = std::move(sender); }
  bool isUserScrolling() const { return userScrolling_; }

  // ---- Asked of the screen
  virtual void didSendText_fromSender_onDate(const std::string& /*text*/, const std::string& /*sender*/,
                                             NSTimeInterval /*date*/) {}
  // Default: only the first row.
  virtual bool shouldDisplayTimestampForRowAtIndexPath(const NSIndexPath& indexPath) { return indexPath.row == 0; }
  virtual void configureCell_atIndexPath(MessageTableViewCell& /*cell*/, const NSIndexPath& /*indexPath*/) {}
  virtual bool shouldLoadMoreMessagesScrollToTop() { return false; }
  virtual void loadMoreMessagesScrollTotop() {}
  virtual bool shouldPreventScrollToBottomWhileUserScrolling() { return false; }
  virtual void didSelectedAvatarOnMessage_atIndexPath(const std::shared_ptr<ChatMessage>& /*message*/,
                                                      const NSIndexPath& /*indexPath*/) {}
  // A finger on a message's failure mark.
  virtual void didSelectedFailureMarkOnMessage_atIndexPath(const std::shared_ptr<ChatMessage>& /*message*/,
                                                           const NSIndexPath& /*indexPath*/) {}

  // ---- Screen and table
  void viewDidLoad() override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

 private:
  void buildViews();
  CGFloat rowHeight(NSInteger row);
  // Places the bar `lift` points above the view's bottom, the table above it.
  void placeInputBar(CGFloat lift);
  void keyboardWillShow(const NSNotification& note);

  std::vector<std::shared_ptr<ChatMessage>> messages_;
  std::shared_ptr<UITableView> table_;
  std::shared_ptr<MessageInputView> input_;
  std::shared_ptr<UILabel> loadingLine_;
  std::string sender_;
  bool loadingMore_ = false;
  bool userScrolling_ = false;
};
