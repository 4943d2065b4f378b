#pragma once
// The three notice lists of the message centre: mentions of the signed-in
// user ("@我的"), comments on their items ("评论") and likes of them ("喜欢");
// `type` picks the kind. Ten notices a page asked (ListPaging); the first
// page loads when the view loads, pull-down reloads page 1, pull-up adds the
// next page's notices not shown yet; only the newest read's answer is taken.
// A page 1 that fails (refused, lost or unreadable) leaves the list as it
// was; an empty one says "加载失败，下拉刷新重试".
//
// Each notice is one section of three rows: who acted (avatar, nickname,
// time and, except for likes, a reply button that opens the compose screen
// to answer the notice), what they wrote, and the item it refers to (a tap
// opens the square work, the activity work or the activity).

#include <memory>
#include <string>
#include <vector>

#include "app/base/model/NoticeItem.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/ListFailureLine.h"
#include "app/frame/views/ListPaging.h"
#include "platform/ui/UITableViewController.h"

class UIControl;

enum NoticeType : NSInteger {
  NoticeTypeAtMe = 0,
  NoticeTypeComment = 1,
  NoticeTypeDig = 2,
};

class AtMeCommentDigTableViewController : public UITableViewController, public AvatarImageViewDelegate {
 public:
  static constexpr int kPageLimit = 10;
  static constexpr const char* kCommentCellIdentifier = "commentCell";
  static constexpr const char* kAvatarCellIdentifier = "avatarCell";
  static constexpr const char* kContentCellIdentifier = "contentCell";
  static constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
  enum Row : NSInteger { AvatarRow = 0, ContentRow = 1, ReferenceRow = 2 };

  static std::shared_ptr<AtMeCommentDigTableViewController> initWithStyleForAtMe(UITableViewStyle style);
  static std::shared_ptr<AtMeCommentDigTableViewController> initWithStyleForComment(UITableViewStyle style);
  static std::shared_ptr<AtMeCommentDigTableViewController> initWithStyleForDig(UITableViewStyle style);
  explicit AtMeCommentDigTableViewController(UITableViewStyle style) : UITableViewController(style) {}

  NoticeType type() const { return type_; }
  void setType(NoticeType type) { type_ = type; }
  int pageLimit() const { return paging_.limit(); }
  // The pages taken and the pages the server says there are.
  int currentPage() const { return paging_.pagesTaken(); }
  int totalPage() const { return paging_.totalPages(); }
  const std::vector<NoticeItem>& cellList() const { return cellList_; }

  void commonInit();
  void PullDown();
  void PushUp();
  // The reply button of a notice (its tag is the notice's section).
  void reply(UIControl& sender);

  // The server action and the analytics page of a kind.
  static const char* actionForType(NoticeType type);
  static const char* pageNameForType(NoticeType type);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

 private:
  static std::shared_ptr<AtMeCommentDigTableViewController> made(UITableViewStyle style, NoticeType type);
  std::weak_ptr<AtMeCommentDigTableViewController> weakSelf();
  void requestPage(const ListPaging::Read& read);
  std::shared_ptr<UITableViewCell> avatarRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> contentRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> referenceRow(UITableView& tableView, const NSIndexPath& indexPath);
  void openReferredItem(const NoticeItem& notice);
  const NoticeItem* noticeAt(NSInteger section) const;

  NoticeType type_ = NoticeTypeAtMe;
  ListPaging paging_{kPageLimit};
  std::vector<NoticeItem> cellList_;
  ListFailureLine noticesRead_;
};
