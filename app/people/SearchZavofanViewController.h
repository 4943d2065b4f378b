#pragma once
// User and tag search ("搜索"): one field and two tabs, users ("Zavofan")
// and tags ("标签"). The search key sends a users search (10 a page, more on
// pull-up) and a count of the tag's works at once, for the words typed
// without the blanks at their ends (blanks alone ask nothing); the users tab
// lists the users found with follow buttons (or a not-found row), the tags
// tab one row "#words#" with its number of works that opens the tag page. A work deleted
// anywhere (DELETESUCCEED) has that number asked again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ZavoFanObject.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ListReadState.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class SearchHeader;
class UIActivityIndicatorView;
class UIControl;
class UITableView;

class SearchZavofanViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public UITextFieldDelegate,
                                    public AvatarImageViewDelegate {
 public:
  static constexpr int kPageLimit = 10;
  static constexpr const char* kNotFoundText =
      "         大师啊Orz我可以说我没找到吗\n\n                            (￣ε(#￣)";
  // A users search refused without a reason, or failed on its way; a tag count that did not come.
  static constexpr const char* kSearchFailedText = "搜索失败，请稍后再试";
  static constexpr const char* kCountFailedText = "作品数加载失败";

  static std::shared_ptr<SearchZavofanViewController> init();
  SearchZavofanViewController();
  ~SearchZavofanViewController() override;

  bool isZavofan() const { return isZavofan_; }
  bool hasZavofanResult() const { return hasZavofanResult_; }
  bool hasTagResult() const { return hasTagResult_; }
  // The people found: pages taken, the size asked, the pages the server says there are.
  int currentPage() const { return paging_.pagesTaken(); }
  int pageLimit() const { return paging_.limit(); }
  int zavofanTotalPage() const { return paging_.totalPages(); }
  const std::string& totalCount() const { return totalCount_; }
  const std::vector<std::shared_ptr<ZavoFanObject>>& groupListArray() const { return groupListArray_; }

  const std::shared_ptr<UITableView>& tableView();
  const std::shared_ptr<SearchHeader>& header();
  std::shared_ptr<UIView> loadingView() const { return loadingView_; }
  std::shared_ptr<UIActivityIndicatorView> indicator() const { return indicator_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void prepareData();
  void clickSeg(UIControl& sender);
  void PushUp();
  void followOther(UIControl& sender);
  void netAccessStart();
  void netAccessEnd();

  bool textFieldShouldReturn(UITextField& textField) override;

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // The avatar's tag holds the user's id.
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

 private:
  // Asks `read`'s page of the people found with `keyWords`.
  void requestUsers(const ListPaging::Read& read, const std::string& keyWords);
  std::weak_ptr<SearchZavofanViewController> weakSelf();
  // The users tab lists the users found (a successful, non-empty answer).
  bool showsUsers() const;
  // Its one row otherwise: not found, or why the search failed; none before a search.
  std::optional<std::string> usersRowText() const;
  std::shared_ptr<UITableViewCell> userRow(UITableView& tableView, const NSIndexPath& indexPath);
  // The users the change names take their new state; the rows show it.
  void applyFollowing(const FollowToggle::FollowingChange& change);
  // Asks for the number of works of the tag; only the answer to the last
  // asking counts. A search's asking ends the search's waiting look; asking
  // again after a deletion changes the row only when a number comes.
  void askTagCount(const std::string& keyWords, bool searching);

  // The words of the last search that went out, without the blanks at their
  // ends: what the next page, the tag row and the tag page it opens are of.
  std::string searchedKeyWords_;
  bool isZavofan_ = true;
  bool hasZavofanResult_ = true;
  bool hasTagResult_ = true;
  ListReadState usersRead_;
  std::string usersRefusal_;
  bool tagCountCame_ = false;
  bool tagCountFailed_ = false;
  // The tag whose number was asked last, and how many times it was asked.
  std::string countedKeyWords_;
  std::uint64_t countsAsked_ = 0;
  // Every search is a new walk: only the newest search's pages are taken.
  ListPaging paging_{kPageLimit};
  // As the server sent it.
  std::string totalCount_;
  std::vector<std::shared_ptr<ZavoFanObject>> groupListArray_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<SearchHeader> header_;
  std::shared_ptr<UIView> loadingView_;
  std::shared_ptr<UIActivityIndicatorView> indicator_;
  bool fieldFocused_ = false;
};
