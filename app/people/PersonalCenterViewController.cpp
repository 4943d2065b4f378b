/*
 * The signed-in user's own profile screen: a header built from the profile reply above a paged
 * list of their works. It adds a settings button, an avatar viewer laid over the window, and links
 * to their follow and fans lists. viewDidLoad builds the views and subscribes to broadcasts.
 * PullDown asks for the profile and the first works page together, while PushUp asks for further
 * pages one at a time, guarded by worksInFlight_. profileStale_ marks a profile that must be read
 * again, either at the next appearance or at once while the screen shows. user_, loadFinished_ and
 * fansTip_ are set by replies and broadcasts and feed makeHeader.
 */
#include "app/people/PersonalCenterViewController.h"

#include <algorithm>
#include <cmath>

// CommentInputBar.h uses NSTimeInterval without its header.
#include "app/activities/CommentInputBar.h"
#include "app/activities/WorkSharing.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/SentWords.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/CountText.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/FollowToggle.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/WorkCards.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/ImageDownloader.h"
#include "platform/image/ImageManager.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"

namespace {

// Opening slides the bar to the screen's bottom edge, less this height.
constexpr CGFloat kActionBarHeight = 48;
// The viewer's bar rests this far below the screen while closed.
constexpr CGFloat kActionBarParking = 144;
// The height the bar is given as it slides back below the screen.
constexpr CGFloat kClosedActionBarHeight = 264;
constexpr NSTimeInterval kViewerOpenDuration = 0.2;
constexpr NSTimeInterval kViewerCloseDuration = 0.5;
// The viewer's picture starts this far from the top of the window.
constexpr CGFloat kViewerTop = 64;
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
constexpr const char* kCancelTitle = "取消";
constexpr const char* kEditTitle = "编辑资料";
constexpr const char* kFollowTitle = "我关注的";
constexpr const char* kFansTitle = "我的粉丝";

// An absent optional string reads as empty.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

CGSize screenSize() { return UIScreen::mainScreen().bounds().size; }

}  // namespace

std::shared_ptr<PersonalCenterViewController> PersonalCenterViewController::init() {
  return std::make_shared<PersonalCenterViewController>();
}

PersonalCenterViewController::PersonalCenterViewController() = default;

PersonalCenterViewController::~PersonalCenterViewController() {
  // Removes every observation registered under this screen's pointer.
  NSNotificationCenter::defaultCenter().removeObserver(this);
  // The avatar viewer sits on the window; it goes with the screen.
  if (alphaView_) alphaView_->removeFromSuperview();
  // The viewer's bar was also added to the window, so it is removed too.
  if (actionView_) actionView_->removeFromSuperview();
}

std::weak_ptr<PersonalCenterViewController> PersonalCenterViewController::weakSelf() {
  // Requires that the screen be owned by a shared_ptr, as init makes it.
  return std::static_pointer_cast<PersonalCenterViewController>(shared_from_this());
}

void PersonalCenterViewController::prepareData() {
  // Starting values read by makeHeader and the table before any reply. A fansTip_ of "0" shows no
  // badge count.
  status_ = 1;
  request_ = true;
  groupListArray_.clear();
  fansTip_ = "0";
  // The stored account would only be copied onto an existing user record; a
  // new screen has none, so the header waits for the profile reply.
}

void PersonalCenterViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  prepareData();
  isLargeIcon_ = false;
  // Pictures the server may replace (avatar, covers) are revalidated soon.
  UIImageView::imageManager()->imageDownloader()->setValue_forHTTPHeaderField("max-age=5", "Cache-control");
  tableView()->setScrollsToTop(true);
  // The comment bar first: the table covers it until it is brought forward.
  commentBar();
  view()->addSubview(tableView());
  view()->addSubview(settingButton());

  auto& center = NSNotificationCenter::defaultCenter();
  const auto weak = weakSelf();
  // Each observer captures the screen weakly, so broadcasts arriving after it is gone do nothing.
  center.addObserver(shared_from_this(), kGoToSquareNotification, [weak](const NSNotification&) {
    if (const auto self = weak.lock()) self->gotosquar();
  });
  center.addObserver(shared_from_this(), NEW_NOTIFICATION, [weak](const NSNotification& note) {
    if (const auto self = weak.lock()) self->getNotify(note);
  });
  center.addObserver(shared_from_this(), kChangeSucceedNotification, [weak](const NSNotification&) {
    if (const auto self = weak.lock()) self->reloadView();
  });
  DeleteItem::observe(shared_from_this(), [weak](const std::string& groupId) {
    if (const auto self = weak.lock()) self->deletePullDown(groupId);
  });
  // The follow counts change with a follow the server made, not with one
  // it refused or held already.
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    if (const auto self = weak.lock(); self && change.taken) self->profileChanged();
  });
  WorkLikes::observe(shared_from_this(), [weak](const WorkLikes::LikeChange& change) {
    if (const auto self = weak.lock()) self->applyLike(change);
  });
  SentWords::observeHeld(shared_from_this(), [weak](const SentWords::Held& held) {
    const auto self = weak.lock();
    // Answers whether the screen showed the held words; it answers false once the screen is gone.
    return self && self->showHeldWords(held);
  });
}

void PersonalCenterViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(true, false);
  setNavBarButton();
  // The first appearance with a token starts the header's refresh. Later appearances read only the
  // profile, and only when it is marked stale.
  if (!isLoaded_ && SignedInAccount::accessToken()) {
    Refresh::headerBeginRefreshing(*tableView());
  } else if (isLoaded_ && profileStale_) {
    reloadView();
  }
  // The status bar is light while this screen shows; viewWillDisappear sets it back to the
  // default.
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
}

void PersonalCenterViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kPageName);
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
}

void PersonalCenterViewController::setNavBarButton() {
  // The tab controller's navigation item is emptied, and the bar is then hidden.
  if (const auto tabs = tabBarController()) {
    const auto item = tabs->navigationItem();
    item->setHidesBackButton(true);
    item->setLeftBarButtonItem(nullptr);
    item->setRightBarButtonItem(nullptr);
    item->setTitleView(nullptr);
    item->setTitle("");
  }
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(true, true);
}

// ---- Loading

void PersonalCenterViewController::PullDown() {
  // Marks the screen as loaded, so later appearances reread only a stale profile instead of
  // starting another refresh.
  isLoaded_ = true;
  request_ = false;
  // The profile and page one are asked for side by side; the header and the list each update when
  // their own reply comes.
  requestProfile(true);
  // A next page on its way is dropped with its answer.
  requestWorks(paging_.first(), true);
}

void PersonalCenterViewController::PushUp() {
  // One page at a time: a pull-up while the page the scrolling asked for is
  // on its way (or while page 1 reloads) asks nothing more.
  if (worksInFlight_ > 0) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  const auto read = paging_.next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  request_ = false;
  // Applies only in grid mode, from page 3 on, and with works already listed.
  if (!isLargePic_ && read->page > 2 && !groupListArray_.empty()) {
    // The load-more row under the grid shows its spinner.
    tableView()->reloadRowsAtIndexPaths_withRowAnimation({NSIndexPath::indexPathForRow_inSection(1, 1)},
                                                         UITableViewRowAnimation::Automatic);
  }
  requestWorks(*read, false);
}

void PersonalCenterViewController::requestProfile(bool firstPage) {
  // Cleared when the profile is asked for, so that a failed reply can set it again.
  profileStale_ = false;
  const auto weak = weakSelf();
  PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
      SignedInAccount::userId().value_or(""),
      [weak](std::shared_ptr<UserObject> user) {
        // Stores the user that the response block and makeHeader read.
        if (const auto self = weak.lock()) self->user_ = std::move(user);
      },
      [weak, firstPage](bool success, const std::string& reply) {
        const auto self = weak.lock();
        if (!self) return;
        if (!success) {
          // Only a failed first load clears loadFinished_, which disables the header's tabs; a
          // failed reload keeps them as they were.
          if (firstPage) self->loadFinished_ = false;
          // A load that failed, first or not, is tried again when the screen
          // next appears (a pull asks at once).
          self->profileStale_ = true;
          Alert::showAlert(reply);
          // Without a profile yet, the header says the read failed.
          if (!self->user_) self->tableView()->reloadData();
          return;
        }
        // The header's buttons wait for a profile, whichever load brought it.
        self->loadFinished_ = true;
        self->tableView()->reloadData();
        // The publishing row shows the kept name, as every load brings it (a
        // new name is read again after an edit): a reply without one keeps
        // the last, rather than an empty row.
        if (self->user_ && self->user_->userName) {
          // The name is written atomically to kSavedNameFile in the data folder; a failure is only
          // logged.
          const std::string path = Path::dataDirectory() + "/" + kSavedNameFile;
          NSError error;
          if (!NSFileManager::defaultManager()->writeString_toFile_atomically(text(self->user_->userName), path, true,
                                                                            &error)) {
            LOG_WARN("nickname not saved: {}", error.localizedDescription);
          }
        }
      });
}

void PersonalCenterViewController::requestWorks(const ListPaging::Read& read, bool fromQueue) {
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  paging_.addTo(parameters, read);
  parameters["flagStyle"] = "5";
  // Counts the works pages out. Touches on the whole view stay off until the count drops back to
  // zero.
  ++worksInFlight_;
  view()->setUserInteractionEnabled(false);
  const bool firstPage = read.isFirstPage();
  // The works the page gave, until its response takes them.
  const auto works = std::make_shared<std::optional<std::vector<std::shared_ptr<SquareObject>>>>();
  const auto weak = weakSelf();
  const auto ask = [weak, parameters, read, firstPage, works] {
    PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
        parameters,
        [works](std::optional<std::vector<SquareFeedItem>> items) {
          // Set even when no items come, so a successful reply without any gives an empty page
          // rather than none.
          works->emplace();
          for (const auto& item : items.value_or(std::vector<SquareFeedItem>{})) {
            // Activity banners belong to the square only.
            if (const auto* work = std::get_if<std::shared_ptr<SquareObject>>(&item); work && *work) {
              (*works)->push_back(*work);
            }
          }
        },
        [weak, read, firstPage, works](bool success, const std::string& totalPage) {
          const auto self = weak.lock();
          if (!self) return;
          // Touches come back once no works page is out, whichever answered.
          if (--self->worksInFlight_ <= 0) {
            // Clamped at zero, so the count never goes negative; for example, 1 drops to 0 and
            // touches return.
            self->worksInFlight_ = 0;
            self->view()->setUserInteractionEnabled(true);
          }
          // Only the newest read's answer is taken.
          if (!self->paging_.counts(read)) return;
          // worksRead_ records only the outcome of a first page.
          if (firstPage) self->worksRead_.answered(success);
          if (success) {
            auto listed = std::move(*works).value_or(std::vector<std::shared_ptr<SquareObject>>{});
            // pagesIn reads the page total from the reply text, and took records the count of
            // works this read brought.
            self->paging_.took(read, listed.size(), ListPaging::pagesIn(totalPage));
            self->takeWorks(std::move(listed), firstPage);
          } else {
            // The same page is asked for on the next pull-up.
            self->paging_.failed(read);
          }
          // Every counted answer, successful or not, sets request_ back to true before the table
          // reloads.
          self->request_ = true;
          self->tableView()->reloadData();
          if (firstPage) Refresh::headerEndRefreshing(*self->tableView());
          Refresh::footerEndRefreshing(*self->tableView());
        });
  };
  if (fromQueue) {
    // Issued from a queue of its own; the answers come back on the main loop.
    dispatch_async(dispatch_queue_create("fetchGroup"), ask);
  } else {
    ask();
  }
}

void PersonalCenterViewController::takeWorks(std::vector<std::shared_ptr<SquareObject>> works, bool firstPage) {
  // An empty first page leaves the listed works in place.
  if (works.empty()) return;
  if (firstPage) {
    // A first page replaces the whole list.
    groupListArray_ = std::move(works);
  } else {
    // Pages overlap when works come on top in between: each shows once.
    ListPaging::appendNew(groupListArray_, std::move(works), WorkCards::workKey);
  }
}

// Reads only the profile. It is not a first load, so a failure keeps loadFinished_.
void PersonalCenterViewController::reloadView() { requestProfile(false); }

void PersonalCenterViewController::profileChanged() {
  profileStale_ = true;
  // The profile is read at once only after the first load and while the view is on a window.
  // Otherwise viewWillAppear reads it through profileStale_.
  if (isLoaded_ && isViewLoaded() && view()->window()) reloadView();
}

// ---- Broadcasts

void PersonalCenterViewController::getNotify(const NSNotification& note) {
  const std::string notify = SafeStringForKey::safeStringForKey(note.object, "new_notify");
  const auto followed = Reading::plain(note.object, "new_followed");
  // A zero in either counter means no news, and the badge is left as it was.
  if (notify == "0" || followed == "0") return;
  // Counters without a fans count above 0 bring no news for the badge (never
  // "(null)", a negative count or a text).
  if (CountText::isEmpty(followed)) return;
  // makeHeader shows this count through setFansTipCount on the next reload.
  fansTip_ = *followed;
  tableView()->reloadData();
}

void PersonalCenterViewController::deletePullDown(const std::string& deleted) {
  // The server's later pages moved up.
  paging_.removed(WorkCards::removeWork(groupListArray_, deleted));
  tableView()->reloadData();
  // Only one's own works are deleted: the works count has changed.
  profileChanged();
}

void PersonalCenterViewController::gotosquar() {
  // Switches to the tab bar's first tab.
  if (const auto tabs = tabBarController()) tabs->setSelectedIndex(0);
}

// ---- Header

std::shared_ptr<PersonalProfileHeaderView> PersonalCenterViewController::makeHeader() {
  auto header = PersonalProfileHeaderView::instancePersonalProfileHeaderView();
  // When no header view can be made, no header is returned and header_ keeps its old value.
  if (!header) return nullptr;
  // Kept so that selectFans can remove the header's red dot.
  header_ = header;
  header->setFrame(CGRectMake(0, 0, screenSize().width, kHeaderHeight));
  header->setStatus(status_);
  const auto self = std::static_pointer_cast<PersonalCenterViewController>(shared_from_this());
  const auto weak = weakSelf();
  if (const auto avatar = header->avatar()) avatar->setUserInteractionEnabled(true);
  header->setAvatarDelegate(self);

  // The header gets the profile (null before any reply) and whether the profile is marked stale.
  header->showPerson(user_.get(), profileStale_);
  header->setFansTipCount(fansTip_);

  header->openListsOf(self);
  // The tabs wait for the profile; the counts open the lists at any time.
  if (const auto button = header->selectFollowButton()) button->setEnabled(loadFinished_);
  if (const auto button = header->selectFansButton()) button->setEnabled(loadFinished_);

  if (const auto avatar = header->avatar()) {
    const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
    const auto address =
        user_ ? PublicMethod::getImageP100AddressWithSuburl(text(user_->avatarURL)) : std::optional<std::string>();
    if (address) {
      // ImageLoadRefreshCached asks the loader to refresh its cached copy. Each image that loads
      // is also saved through saveAvatar.
      avatar->setImageWithURL_placeholderImage_options_completed(
          *address, placeholder, ImageLoadRefreshCached,
          [](std::shared_ptr<UIImage> image, const NSError*, ImageCacheType, const std::string&) {
            if (image) saveAvatar(image);
          });
    } else {
      avatar->setImage(placeholder);
    }
  }

  if (const auto edit = header->editButton()) {
    edit->setHidden(false);
    edit->addTarget_action_forControlEvents(self, "editInfo:", UIControlEventTouchUpInside, [weak](UIControl&) {
      if (const auto screen = weak.lock()) screen->editInfo();
    });
  }
  if (const auto button = header->messageButton()) button->setHidden(true);
  if (const auto button = header->followButton()) button->setHidden(true);

  if (const auto cover = header->backImg()) {
    const std::string saved = Path::imageDirectory() + "/" + kSavedCoverFile;
    std::shared_ptr<UIImage> picture;
    // The cover is read from the saved file in the image folder when it exists; otherwise
    // kDefaultCover is used.
    if (NSFileManager::defaultManager()->fileExistsAtPath(saved)) picture = UIImage::imageWithContentsOfFile(saved);
    cover->setImage(picture ? picture : UIImage::imageNamed(kDefaultCover));
  }
  return header;
}

void PersonalCenterViewController::saveAvatar(const std::shared_ptr<UIImage>& image) {
  const std::string path = Path::imageDirectory() + "/" + kSavedAvatarFile;
  NSError error;
  // The avatar is stored as a JPEG at quality 1.0, written atomically; a failure is only logged.
  if (!NSFileManager::defaultManager()->writeData_toFile_atomically(UIImageJPEGRepresentation(image, 1.0), path, true,
                                                                  &error)) {
    LOG_WARN("avatar not saved: {}", error.localizedDescription);
  }
}

// ---- Avatar viewer

const std::shared_ptr<UIView>& PersonalCenterViewController::actionView() {
  if (actionView_) return actionView_;
  const CGSize screen = screenSize();
  // Built once, parked below the screen: on a 667-point-high screen its top sits at 667 + 144 =
  // 811.
  actionView_ = UIView::initWithFrame(CGRectMake(0, screen.height + kActionBarParking, screen.width, kActionBarHeight));
  actionView_->setBackgroundColor(UIColor::blackColor());
  auto cancel = UIButton::buttonWithType(UIButtonType::Custom);
  cancel->setFrame(CGRectMake(0, 0, screen.width, kActionBarHeight));
  // The tag lets selectBtn tell the cancel button from any other sender.
  cancel->setTag(kCancelViewerTag);
  cancel->setTitle_forState(kCancelTitle, UIControlStateNormal);
  const auto weak = weakSelf();
  cancel->addTarget_action_forControlEvents(shared_from_this(), "selectBtn:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (const auto self = weak.lock()) self->selectBtn(sender);
                                            });
  actionView_->addSubview(cancel);
  return actionView_;
}

void PersonalCenterViewController::didClickedAvatarImageView(AvatarImageView&) {
  // The tab bar is hidden so that it cannot cover the bar at the bottom; selectBtn shows it again.
  if (const auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
  const CGSize screen = screenSize();
  const auto bar = actionView();
  UIView::animateWithDuration_animations(kViewerOpenDuration, [bar, screen] {
    bar->setFrame(CGRectMake(0, screen.height - kActionBarHeight, screen.width, kActionBarHeight));
  });
  // alphaView_ is made anew on each tap, and it is the view that selectBtn removes.
  alphaView_ = UIView::initWithFrame(CGRectMake(0, 0, screen.width, screen.height));
  alphaView_->setBackgroundColor(UIColor::blackColor());
  // The picture fills the screen width from y = 64 and is 144 points shorter than the screen; for
  // example, a 667-point screen gives it 523.
  auto picture = UIImageView::initWithFrame(CGRectMake(0, kViewerTop, screen.width, screen.height - 144));
  picture->setContentMode(UIViewContentMode::ScaleAspectFit);
  const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
  const auto address =
      user_ ? PublicMethod::getImageP720AddressWithSuburl(text(user_->avatarURL)) : std::optional<std::string>();
  if (address) {
    picture->setImageWithURL_placeholderImage(*address, placeholder);
  } else {
    picture->setImage(placeholder);
  }
  alphaView_->addSubview(picture);
  std::shared_ptr<UIWindow> window;
  // The app delegate's window is preferred, then the view's own window; without either, neither
  // view is put on screen.
  if (const auto delegate = UIApplication::sharedApplication().delegate()) window = delegate->window();
  if (!window) window = view()->window();
  if (!window) return;
  window->addSubview(alphaView_);
  window->addSubview(bar);
}

void PersonalCenterViewController::selectBtn(UIControl& sender) {
  if (sender.tag() != kCancelViewerTag) return;
  if (alphaView_) alphaView_->removeFromSuperview();
  const CGSize screen = screenSize();
  const auto bar = actionView();
  UIView::animateWithDuration_animations(kViewerCloseDuration, [bar, screen] {
    // Slides the bar back to its parked place, 144 below the screen, with a height of 264.
    bar->setFrame(CGRectMake(0, screen.height + kActionBarParking, screen.width, kClosedActionBarHeight));
  });
  if (const auto tabs = tabBarController()) tabs->tabBar()->setHidden(false);
}

// ---- Settings button and openers

const std::shared_ptr<UIButton>& PersonalCenterViewController::settingButton() {
  if (settingButton_) return settingButton_;
  settingButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  // Placed 8 points from the right edge; for example, a 375-wide view puts the 45-wide button at x
  // 322.
  settingButton_->setFrame(CGRectMake(view()->bounds().size.width - 8 - 45, 25, 45, 30));
  settingButton_->setImage_forState(UIImage::imageNamed("setting"), UIControlStateNormal);
  settingButton_->setBackgroundColor(UIColor::colorWithWhite_alpha(0, 0.3));
  settingButton_->layer()->setCornerRadius(3);
  const auto weak = weakSelf();
  settingButton_->addTarget_action_forControlEvents(shared_from_this(), "setting", UIControlEventTouchUpInside,
                                                    [weak](UIControl&) {
                                                      if (const auto self = weak.lock()) self->setting();
                                                    });
  return settingButton_;
}

void PersonalCenterViewController::push(const std::shared_ptr<UIViewController>& screen) {
  // A null screen, or no navigation controller, means nothing is pushed.
  if (!screen) return;
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(screen, true);
}

void PersonalCenterViewController::editInfo() {
  auto editor = EditPersonalInfoViewController::init();
  editor->setTitle(kEditTitle);
  push(editor);
}

// The lists are the signed-in user's own: without the profile (its read
// failed) they open for the account's stored id instead of doing nothing.
std::string PersonalCenterViewController::listedUserId() const {
  if (user_ && !text(user_->user_id).empty()) return text(user_->user_id);
  return SignedInAccount::userId().value_or("");
}

void PersonalCenterViewController::selectFollow() {
  const std::string userId = listedUserId();
  // When there is no id from either source, no list opens.
  if (userId.empty()) return;
  // custom false opens the signed-in user's own list, which reads and writes its cache.
  auto list = FollowOrFansViewController::initWithCustom_isFans_userID(false, false, userId);
  list->setTitle(kFollowTitle);
  push(list);
}

void PersonalCenterViewController::selectFans() {
  // Opening the fans list clears the badge count and removes the header's red dot before the push.
  fansTip_ = "0";
  if (header_) header_->redDot()->removeFromSuperview();
  const std::string userId = listedUserId();
  if (userId.empty()) return;
  auto list = FollowOrFansViewController::initWithCustom_isFans_userID(false, true, userId);
  list->setTitle(kFansTitle);
  push(list);
}

void PersonalCenterViewController::setting() { push(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped)); }

std::optional<NSInteger> PersonalCenterViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  // Returns the tag carried by the avatar view.
  return avatar.tag();
}
