#pragma once
// The message centre, tab 3. One grouped table of two sections: three fixed
// rows that open the notice lists ("@我的", "评论", "喜欢") with the unread
// counts the poller stored, and the user's private conversations in the
// server's order, 40 a page asked (pull down for page 1, pull up for the next,
// as the server pages them: ListPaging),
// each opening its chat; a left swipe on a conversation shows its "删除"
// button, and a tap on it asks the server to delete the conversation (the
// row goes once the server has taken it, with
// PublicMethod::kConversationDeletedNotification, which a later read also
// posts when the answer was lost). "发起聊天" presents the person picker and
// opens a chat with the person picked.
//
// Page 1 is read once every time the screen shows (as a pull-down: its
// spinner turns until the answer; a read still out is the newest one); the notice rows' dots
// follow every NEW_NOTIFICATION in place (a 删除 swiped out stays), and
// "gotosquar" switches the tab bar to the square. A conversation whose chat
// holds words of the person's that did not go (SentWords' kept words, unsent
// or with an ending unknown) shows them on its row after a red "未发送" (or
// "可能未发送"), as its chat does, the account's own only; the rows follow
// every change of the kept words. Only the newest read's
// answer is taken: a page-1 reply replaces the whole list; a later page adds
// the conversations not shown yet, and a failed one (toasted) is asked again
// next time. A page 1 that fails (or
// whose reply cannot be read) is toasted and leaves the list as it was;
// while it holds no conversation, "加载失败，下拉刷新重试" shows under the
// notice rows.

#include <memory>
#include <string>
#include <vector>

#include "app/base/server/SentWords.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "app/messages/ConversationList.h"
#include "app/publishing/SearchTableViewControllerDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

struct NSNotification;
namespace MessageCentre {
class MessageTableViewCell;
}

class MessageViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewEditingDataSource,
                              public UITableViewDelegate,
                              public AvatarImageViewDelegate,
                              public SearchTableViewControllerDelegate {
 public:
  static constexpr int kPageLimit = ConversationList::kPageLimit;
  static constexpr const char* kPageName = "消息中心";
  static constexpr const char* kGoToSquareNotification = "gotosquar";
  static constexpr const char* kRedTipCellIdentifier = "tableViewCell";
  static constexpr const char* kMessageCellIdentifier = "messageCell";
  static constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
  enum Section : NSInteger { NoticeSection = 0, ConversationSection = 1 };
  enum NoticeRow : NSInteger { AtMeRow = 0, CommentRow = 1, DiggRow = 2 };

  // A fixed row: its bundle image and its text.
  struct StaticCell {
    std::string image;
    std::string content;
  };

  static std::shared_ptr<MessageViewController> init();

  const std::vector<StaticCell>& staticCellArray() const { return staticCellArray_; }
  // The conversation records as the server sent them.
  const std::vector<Value>& messageListArray() const { return messageListArray_; }
  int pageLimit() const { return paging_.limit(); }
  // The pages taken and the pages the server says there are.
  int currentPage() const { return paging_.pagesTaken(); }
  int totalPage() const { return paging_.totalPages(); }
  // Made on first use.
  const std::shared_ptr<UITableView>& tableView();

  void prepareData();
  // Reloads page 1 (pull-to-refresh, and every appearance).
  void PullDown();
  // Adds the next page while the server says there are more.
  void PushUp();
  void setNavBarButton();
  // "发起聊天": presents the person picker.
  void sendMessage();
  // The poller's new counts: the notice rows' dots, in place.
  void getNotify(const NSNotification& note);
  void gotosquar(const NSNotification& note);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<bool> tableView_canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& tableView, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

  void SearchTableViewController_DidSelectedInfo(SearchTableViewController& picker, const Value& selectedInfo) override;

 private:
  std::weak_ptr<MessageViewController> weakSelf();
  // The answer of `read` (the newest read): the page read, or nothing and
  // the refusal's text.
  void takePage(const ListPaging::Read& read, std::optional<ConversationList::Page> page,
                const std::string& refusal);
  // The stored unread counter of a fixed row.
  static std::string storedCount(NSInteger row);
  static void resetStoredCount(NSInteger row);
  void openNoticeList(NSInteger row);
  void openConversation(std::size_t index);
  // Fills a conversation row: the partner, the last message (or the words
  // that did not go, after their note), its time, the new messages' dot.
  void fillConversationRow(MessageCentre::MessageTableViewCell& cell, const Value& conversation);
  // Kept words of a place changed: the rows of its conversation show them.
  void keptWordsChanged(const SentWords::Place& place);

  std::vector<StaticCell> staticCellArray_;
  std::vector<Value> messageListArray_;
  // Drops the conversation with that list id and its row (after the server
  // has taken its deletion).
  void removeConversation(const std::string& listId);
  ListPaging paging_{kPageLimit};
  std::shared_ptr<UITableView> tableView_;
  // Under the notice rows while no conversation shows and page 1 failed.
  ListFailureLine conversationsRead_;
};
