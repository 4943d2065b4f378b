#pragma once
// People you may be interested in ("感兴趣的人"), the last step of sign-up:
// one section per interest, headed by its name and a follow-all toggle
// (" 关注"), one row per person with avatar, nickname and three photos.
// "下一步" follows everyone of the ticked interests in one request, then
// opens the main tab bar; while the request is out "下一步" and the toggles
// take no taps. A request whose answer is lost may have been carried out:
// the page reads how the person follows each of them (ItemState) and goes
// on when the server holds every follow; otherwise it stays with
// "网络连接失败!", an interest whose people the server all follows shows
// ticked for good (its toggle takes no taps: unticking would not unfollow),
// and the next "下一步" asks only for the rest. When that read fails too,
// the next "下一步" reads first and sends only what the server lacks. The
// interest list handed in by the profile step is shown until the server's
// own list replaces it; where there is none and the server's could not be
// read, "加载失败，点此重试" asks again on a tap.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/ListFailureLine.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewController.h"

class UIBarButtonItem;
class UIControl;

class DiscoverInterstTableViewController : public UITableViewController,
                                           public UICollectionViewDataSource,
                                           public UICollectionViewDelegateFlowLayout,
                                           public AvatarImageViewDelegate {
 public:
  static constexpr const char* kTitle = "感兴趣的人";
  static constexpr const char* kNextTitle = "下一步";
  static constexpr const char* kFollowTitle = " 关注";
  static constexpr int kStripItems = 3;

  // The interest records (an array) are kept only for sign-up.
  static std::shared_ptr<DiscoverInterstTableViewController> initWithStyle_interestList_isPushBySignUp(
      UITableViewStyle style, const std::optional<Value>& interestList, bool isPushBySignUp);
  explicit DiscoverInterstTableViewController(UITableViewStyle style) : UITableViewController(style) {}

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  const Value& interestList() const { return interestList_; }
  const std::vector<bool>& followState() const { return followState_; }
  bool isPushBySignUp() const { return isPushBySignUp_; }
  void setIsPushBySignUp(bool on) { isPushBySignUp_ = on; }
  std::shared_ptr<UIBarButtonItem> nextItem() const { return nextItem_; }

  void prepareData();
  void setNavBar();
  void next();
  // The header toggle of an interest (its tag is the section).
  void follow(UIControl& sender);

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<bool> tableView_shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return false;
  }

  // A strip's tag names its person: section * kStripTagBase + row.
  static constexpr NSInteger kStripTagBase = 100000;
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& indexPath) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout,
                                                                     const NSIndexPath& indexPath) override;

  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;

 private:
  std::weak_ptr<DiscoverInterstTableViewController> weakSelf();
  const Value* peopleOf(NSInteger section) const;
  const Value* personAt(NSInteger section, NSInteger row) const;
  void pushTabBar();
  // The ids of the people of interest `section` (no "(null)", no dumps).
  std::vector<std::string> peopleIds(std::size_t section) const;
  // Whether the server holds a follow of every person of the interest.
  bool followedOnServer(std::size_t section) const;
  // "下一步" and the toggles wait while a follow or its read-back is out.
  void setWaiting(bool waiting);
  void sendFollows(const std::set<std::string>& ids);
  // How the server holds `ids` after a lost answer: on when it holds them
  // all; else, with `sendRest`, the rest are asked for, and without it the
  // page says the request failed.
  void readBackFollows(const std::set<std::string>& ids, bool sendRest);

  Value interestList_ = Value::array();
  std::vector<bool> followState_;
  // The people a read after a lost answer found followed.
  std::set<std::string> followedOnServer_;
  // The last follow lost its answer and no read could tell what the server
  // holds: the next "下一步" reads before it sends.
  bool followsUnsettled_ = false;
  bool waiting_ = false;
  bool isPushBySignUp_ = false;
  std::shared_ptr<UIBarButtonItem> nextItem_;
  // Shows while no interest shows and the list could not be read; a tap asks again.
  ListFailureLine interestsRead_{ListReadState::kFailedTapLine};
};
