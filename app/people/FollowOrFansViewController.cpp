/*
 * Shows one user's fans or followed users as a paged table of rows, each with a follow toggle. The
 * static factory only sets the three flags. viewDidLoad subscribes to follow changes, loads the
 * cached list when the lists are the signed-in user's own, builds the table and asks for page one.
 * Pull-down and pull-up both go through requestPage, whose last callback hands the users gathered
 * by the earlier two to paging_ and drops answers for reads that paging_ no longer counts. Leaving
 * a non-custom list writes it back to its cache file, and a tapped toggle's result comes back
 * through applyFollowing.
 */
#include "app/people/FollowOrFansViewController.h"

#include "app/base/model/UserObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/FollowToggle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITableView.h"

namespace {

// Shown while a row's avatar loads, and on its own when PublicMethod gives no address for the
// user's avatar.
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";

}  // namespace

// Nothing is loaded here; data, table and request all wait for viewDidLoad, so setters called
// before the push still count. For example, (true, true, id) gives another user's fans, with no
// cache and "他的粉丝" as the analytics name.
std::shared_ptr<FollowOrFansViewController> FollowOrFansViewController::initWithCustom_isFans_userID(
    bool custom, bool isFans, const std::string& userID) {
  auto screen = std::make_shared<FollowOrFansViewController>();
  screen->setCustom(custom);
  screen->setIsFans(isFans);
  screen->setUserID(userID);
  return screen;
}

std::string FollowOrFansViewController::cacheFilePath() const {
  // isFans_ picks the file, so fans and followed users never share a cache. The user id is not
  // part of the path, and prepareData and viewWillDisappear use the cache only while custom_ is
  // false.
  return Path::dataDirectory() + (isFans_ ? "/fansList.plist" : "/followList.plist");
}

// writeCache encodes under this key and prepareData decodes under it, so both must agree or a kept
// file yields no root.
std::string FollowOrFansViewController::cacheRootKey() const { return isFans_ ? "fansList" : "followList"; }

std::string FollowOrFansViewController::analyticsPageName() const {
  // custom_ selects the "他的" names and its absence the "我的" ones; viewWillAppear and
  // viewWillDisappear pass the same value, so each begin log is paired with its end.
  if (custom_) return isFans_ ? "他的粉丝" : "他的关注";
  return isFans_ ? "我的粉丝" : "我的关注";
}

// The server action sent with each page request: "followed_list" for fans, "follow_list" for
// followed users.
std::string FollowOrFansViewController::action() const { return isFans_ ? "followed_list" : "follow_list"; }

void FollowOrFansViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Someone followed or unfollowed on another screen shows so here too.
  const std::weak_ptr<FollowOrFansViewController> weak =
      std::static_pointer_cast<FollowOrFansViewController>(shared_from_this());
  // The lambda holds the screen weakly, so the observation never keeps it alive, and a change that
  // arrives after the screen is gone is dropped.
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    if (const auto screen = weak.lock()) screen->applyFollowing(change);
  });
  // The cache is read before the table is built and before page one is asked for, so the first
  // display already shows the kept list while the fetch runs.
  prepareData();
  setupSubview();
  pullDown();
}

void FollowOrFansViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // Runs on each appearance, so the navigation bar shows again whatever state the previous screen
  // left it in.
  setupUI();
  MobClick::beginLogPageView(analyticsPageName());
}

void FollowOrFansViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(analyticsPageName());
  // Only the signed-in user's own lists are written. What is written is the whole list as shown,
  // including rows that pull-ups appended.
  if (!custom_) writeCache();
}

void FollowOrFansViewController::prepareData() {
  // Another user's list never reads a cache; on a new screen the list stays empty until page one
  // answers.
  if (custom_) return;
  const std::string path = cacheFilePath();
  // Each early return leaves fansFollowList_ untouched: no file, no data, or an archive that
  // cannot be read (which is logged).
  if (!NSFileManager::defaultManager()->fileExistsAtPath(path)) return;
  NSError error;
  const auto data = NSFileManager::defaultManager()->contentsAtPath(path);
  if (!data) return;
  const auto reader = NSKeyedUnarchiver::initForReadingWithData(*data, &error);
  if (!reader) {
    LOG_WARN("list cache unreadable: {}", error.localizedDescription);
    return;
  }
  const auto root = reader->decodeObjectForKey(cacheRootKey());
  const auto* elements = root ? root->array() : nullptr;
  // The list is only cleared once the root is a non-empty array whose first element is a user. An
  // empty or foreign root therefore keeps whatever the screen already had.
  if (elements == nullptr || elements->empty() || !elements->front().objectOfClass<UserObject>()) return;
  // Only users are kept; anything else in a damaged file is dropped.
  fansFollowList_.clear();
  for (const auto& element : *elements)
    if (auto user = element.objectOfClass<UserObject>()) fansFollowList_.push_back(user);
}

void FollowOrFansViewController::writeCache() const {
  // The whole list is archived as one coded array under cacheRootKey(). A failure to encode or to
  // write is only logged.
  const auto writer = NSKeyedArchiver::init();
  writer->encodeObject_forKey(CodedObject(fansFollowList_), cacheRootKey());
  NSError error;
  const auto data = writer->encodedData(&error);
  if (!data || !NSFileManager::defaultManager()->writeData_toFile_atomically(*data, cacheFilePath(), true, &error))
    LOG_WARN("list cache not written: {}", error.localizedDescription);
}

void FollowOrFansViewController::setupUI() {
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(false, false);
  view()->setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(0.937255, 0.937255, 0.956863, 1));
}

// fanstableView() builds the table on its first call, so this also creates it.
void FollowOrFansViewController::setupSubview() { view()->addSubview(fanstableView()); }

std::shared_ptr<UITableView> FollowOrFansViewController::fanstableView() {
  // Built once and cached in fanstableView_. Later calls, including those from requestPage's
  // callbacks, get the same table.
  if (fanstableView_) return fanstableView_;
  const auto self = std::static_pointer_cast<FollowOrFansViewController>(shared_from_this());
  // The frame is taken from the view at the first call. Delegate and data source are this screen,
  // held through a shared pointer.
  fanstableView_ = UITableView::initWithFrame_style(view()->frame(), UITableViewStyle::Grouped);
  fanstableView_->setBackgroundColor(UIColor::clearColor());
  fanstableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  fanstableView_->setDelegate(self);
  fanstableView_->setDataSource(self);
  // The cell's layout class is registered before its nib, which the table then dequeues under
  // kCellIdentifier.
  FansTableViewCell::registerLayoutClass();
  fanstableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(FansTableViewCell::kNibName),
                                                     kCellIdentifier);
  // A footer pull calls pushUp for the next page; a header pull calls pullDown to start again from
  // page one.
  Refresh::addFooterWithTarget_action(*fanstableView_, self, &FollowOrFansViewController::pushUp);
  Refresh::addHeaderWithTarget_action(*fanstableView_, self, &FollowOrFansViewController::pullDown);
  return fanstableView_;
}

void FollowOrFansViewController::pullDown() {
  // A next page on its way is dropped: the footer stops turning.
  if (fanstableView_) Refresh::footerEndRefreshing(*fanstableView_);
  // paging_.first() starts again at page one. The footer is stopped beforehand because the read it
  // was waiting for no longer counts.
  requestPage(paging_.first());
}

void FollowOrFansViewController::pushUp() {
  // When paging_ offers no next read, the footer stops turning and nothing is asked.
  const auto read = paging_.next();
  if (!read) {
    Refresh::footerEndRefreshing(*fanstableView());
    return;
  }
  requestPage(*read);
}

void FollowOrFansViewController::requestPage(const ListPaging::Read& read) {
  // Every page sends the token and the listed user's id; paging_ then adds the fields of this
  // particular read.
  Value form = {{"access_token", SignedInAccount::token()}, {"user_id", userID_}};
  paging_.addTo(form, read);
  // Fixed before the request, because only a first page updates listRead_ and ends the header
  // spinner.
  const bool first = read.isFirstPage();
  // The page's parts, until its response takes them.
  struct Answer {
    std::vector<std::shared_ptr<UserObject>> users;
    int totalPages = 0;
  };
  // Shared by the three callbacks: the first two store the users and the page count, and the last
  // one reads them to take the page.
  const auto answer = std::make_shared<Answer>();
  // A reply after the screen has gone changes nothing here; the layer's
  // toasts still show.
  const std::weak_ptr<FollowOrFansViewController> weak =
      std::static_pointer_cast<FollowOrFansViewController>(shared_from_this());
  PublicMethod::fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
      form, action(),
      [answer](std::optional<std::vector<std::shared_ptr<UserObject>>> users) {
        // Without a user list from the server, users stays empty.
        if (users) answer->users = std::move(*users);
      },
      [answer](const std::string& totalPage, const std::string&) {
        // The total arrives as text and is turned into a number; for example, "3" becomes 3.
        answer->totalPages = static_cast<int>(integerValue(Value(totalPage)));
      },
      [weak, read, first, answer](bool success, const std::string& text) {
        // Once the screen is gone, only a failure is alerted and nothing else changes.
        const auto screen = weak.lock();
        if (!screen) {
          if (!success) Alert::showAlert(text);
          return;
        }
        // Only the newest read's answer is taken (and says its failure).
        if (!screen->paging_.counts(read)) return;
        if (!success) Alert::showAlert(text);
        if (success) {
          // An empty first page leaves the list (the kept one) as it is.
          screen->paging_.tookInto(
              read, std::move(answer->users), answer->totalPages, screen->fansFollowList_,
              [](const std::shared_ptr<UserObject>& user) { return user ? user->user_id.value_or("") : std::string(); },
              ListPaging::EmptyFirstPage::Keeps);
          // The table reads fansFollowList_ directly, so it is reloaded after each page is taken
          // into the list.
          screen->fanstableView()->reloadData();
        } else {
          screen->paging_.failed(read);
        }
        // A failed first page leaves the list (the kept one too) as it was;
        // an empty one says so.
        if (first) {
          // listRead_ uses the outcome and whether the list ended up empty. For example, a failed
          // first page over a kept list of 12 users reports not empty.
          screen->listRead_.answered(*screen->fanstableView(), success, screen->fansFollowList_.empty());
          Refresh::headerEndRefreshing(*screen->fanstableView());
        }
        // The footer is ended for every counted answer, because a pull-up may be waiting whichever
        // page answered.
        Refresh::footerEndRefreshing(*screen->fanstableView());
      });
}

// One row per listed user; the only section is the one numberOfSectionsInTableView reports.
NSInteger FollowOrFansViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  return static_cast<NSInteger>(fansFollowList_.size());
}

std::shared_ptr<UITableViewCell> FollowOrFansViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // When the dequeued cell is not a FansTableViewCell, another dequeued cell is returned without
  // being filled.
  const auto cell = std::dynamic_pointer_cast<FansTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
  if (!cell) return tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A row past the end of the list returns the cell as it was dequeued.
  if (row >= fansFollowList_.size()) return cell;
  const auto& user = fansFollowList_[row];
  const auto self = std::static_pointer_cast<FollowOrFansViewController>(shared_from_this());

  if (auto avatar = cell->avatar()) {
    // PublicMethod turns the avatar sub-URL into an address. When it gives none, the placeholder
    // alone is shown.
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(user->avatarURL.value_or(""))) {
      avatar->setImageWithURL_placeholderImage(*address, UIImage::imageNamed(kAvatarPlaceholder));
    } else {
      avatar->setImage(UIImage::imageNamed(kAvatarPlaceholder));
    }
    avatar->setDelegate(self);
    // The tag carries the user id as a number, and userIDForAvatarImageVIew returns it.
    avatar->setTag(static_cast<NSInteger>(integerValue(Value(user->user_id.value_or("")))));
  }
  if (auto name = cell->nameLabel()) name->setText(user->userName.value_or(""));
  if (auto intro = cell->profileLabel()) intro->setText(user->descr.value_or(""));

  const auto toggle = cell->fansButton();
  toggle->setImage_forState(UIImage::imageNamed("fans"), UIControlStateNormal);
  // The normal image is fixed; the selected image depends on the user's isFollow.
  toggle->setImage_forState(UIImage::imageNamed(user->isFollow ? "eachfans" : "fansed"), UIControlStateSelected);
  // The tag is the row index, and followOther uses it to find the user. A reused cell gets its new
  // row's index here.
  toggle->setTag(indexPath.row);
  FollowToggle::showOn(*toggle, user->user_id.value_or(""), user->isFollowed);
  // Any earlier followOther target is removed first, so a reused cell does not collect one more
  // action each time it is drawn.
  toggle->removeTarget_action_forControlEvents(nullptr, "followOther:", UIControlEventTouchUpInside);
  const std::weak_ptr<FollowOrFansViewController> weak = self;
  toggle->addTarget_action_forControlEvents(self, "followOther:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              auto* button = dynamic_cast<DigButton*>(&sender);
                                              if (auto screen = weak.lock(); screen && button)
                                                screen->followOther(*button);
                                            });
  // The toggle is hidden on the row of the signed-in user.
  toggle->setHidden(user->user_id.value_or("") == SignedInAccount::userId().value_or(""));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

void FollowOrFansViewController::tableView_willDisplayCell_forRowAtIndexPath(
    UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) {
  // Zero margins on both the table and the cell, so row content uses no inset.
  tableView.setSeparatorInset(UIEdgeInsets{});
  tableView.setLayoutMargins(UIEdgeInsets{});
  cell->setLayoutMargins(UIEdgeInsets{});
}

void FollowOrFansViewController::followOther(DigButton& sender) {
  // The tag is the row index set in cellForRow. An index the list no longer reaches returns
  // without a request.
  const auto index = static_cast<std::size_t>(sender.tag());
  if (index >= fansFollowList_.size()) return;
  const auto& user = fansFollowList_[index];
  // Passes true when digStatus is 1. applyingTo binds the reply to applyFollowing through a weak
  // screen, so a reply after the screen is gone changes nothing.
  const std::weak_ptr<FollowOrFansViewController> weak =
      std::static_pointer_cast<FollowOrFansViewController>(shared_from_this());
  // The toggle has flipped itself: it shows the state asked for.
  FollowToggle::send(sender, user ? user->user_id.value_or("") : "", sender.digStatus() == 1,
                     FollowToggle::applyingTo(weak, &FollowOrFansViewController::applyFollowing));
}

void FollowOrFansViewController::applyFollowing(const FollowToggle::FollowingChange& change) {
  // Reloads only when applyTo reports a changed user and the table already exists.
  if (change.applyTo(fansFollowList_) && fanstableView_) fanstableView_->reloadData();
}

std::optional<NSInteger> FollowOrFansViewController::userIDForAvatarImageVIew(AvatarImageView& view) {
  // Returns the tag that cellForRow set from the user's id.
  return view.tag();
}
