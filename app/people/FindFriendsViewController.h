#pragma once
// Finding friends from the address book ("查找好友"): every number of every
// contact, normalised to 11 characters, goes to the server in one request,
// and the users found are listed with avatar, intro, up to three covers and
// a follow button. Above them: the phone-binding row (its state from the
// server) and an invitation to WeChat friends.
//
// The friends found are kept for the whole app run, shared by every
// find-friends screen; while the list has entries a new screen shows it
// without reading the address book or asking the server. The list follows
// every follow the server takes, on any screen, also while no find-friends
// screen is open. A memory warning drops it. A read that fails (refused,
// lost, or unreadable) leaves "加载失败，点此重试" under the top rows while
// no friend is listed; a tap on it asks again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ZavoFanObject.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/ListFailureLine.h"
#include "platform/services/ABAddressBook.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class CustomFooterView;
class UIActivityIndicatorView;
class UIControl;
class UITableView;

class FindFriendsViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UICollectionViewDataSource,
                                  public UICollectionViewDelegateFlowLayout,
                                  public AvatarImageViewDelegate {
 public:
  using FriendList = std::vector<std::shared_ptr<ZavoFanObject>>;

  static constexpr const char* kTitle = "查找好友";
  static constexpr const char* kDeniedTitle = "访问被限制";
  static constexpr const char* kDeniedMessage = "请在设置-隐私-联系人中允许Zavo访问您的联系人以为您查找身边的好友";
  static constexpr const char* kInviteTitle = "邀请你和我一起玩Zavo";
  static constexpr const char* kInviteDescription = "我在Zavo发布了最新的摄影作品，邀请你一起来看看";
  static constexpr const char* kInviteTag = "WECHAT_TAG_JUMP_SHOWRANK";

  static std::shared_ptr<FindFriendsViewController> init();
  FindFriendsViewController();
  ~FindFriendsViewController() override;

  // Friends handed in by the opener; they seed the shared list when it does not exist.
  FriendList& addBookArray() { return addBookArray_; }
  bool isBinding() const { return isBinding_; }
  void setIsBinding(bool isBinding) { isBinding_ = isBinding; }
  const std::string& bindedPhone() const { return bindedPhone_; }
  const std::string& phones() const { return phones_; }

  // The shared friends list; null until a screen prepares its data, and after a memory warning.
  static const std::shared_ptr<FriendList>& friendsList();
  static void dropFriendsList();

  // "+86 138-0013-8000" -> "13800138000"; nothing unless 11 characters remain
  // after blanks and hyphens go, or more with a leading "+" (then the last 11).
  static std::optional<std::string> preprocessNumber(const std::string& number);
  // Every usable number of the book, in order, joined by ",".
  static std::string getNumbers(const ABAddressBookRef& book);

  const std::shared_ptr<UITableView>& tableView();
  const std::shared_ptr<CustomFooterView>& footerView();
  const std::shared_ptr<UIActivityIndicatorView>& indicator();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  void prepareData();
  void requestFriendsList();
  void follow(UIControl& sender);

  std::optional<NSInteger> numberOfSectionsInTableView(UITableView& tableView) override;
  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, NSInteger section) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& indexPath) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout,
                                                                     const NSIndexPath& indexPath) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                               const NSIndexPath& indexPath) override;

  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;
  void userWillCilckAvatarImageView(AvatarImageView&) override {}

 private:
  std::weak_ptr<FindFriendsViewController> weakSelf();
  std::shared_ptr<ZavoFanObject> friendAt(NSInteger index) const;
  std::shared_ptr<UITableViewCell> friendRow(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> topRow(UITableView& tableView, const NSIndexPath& indexPath);
  void inviteWeChatFriends();
  void placeIndicator();

  FriendList addBookArray_;
  bool isBinding_ = false;
  std::string bindedPhone_;
  std::string phones_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<CustomFooterView> footerView_;
  std::shared_ptr<UIActivityIndicatorView> indicator_;
  // Shows while no friend is listed and the server's answer could not be read.
  ListFailureLine friendsRead_{ListReadState::kFailedTapLine};
};
