/*
 * Shows one person's profile page: a header with the person's details and actions, a bar that
 * switches the works layout, and a paged list of their works. viewWillAppear starts the header
 * refresh while the page is not yet loaded, and PullDown sends up to three reads: the person, the
 * signed-in viewer and the first works page. readsOut_ counts the reads still out, and touches
 * stay off until every one has answered. When custom_ is false the header offers editing and
 * settings; when true it offers message and follow. Notification observers, added in viewDidLoad,
 * reread the profile or patch the works in place after changes made elsewhere.
 */
#include "app/people/PersonalProfileTableViewController.h"

#include <algorithm>

#include "app/base/model/SquareObject.h"
#include "app/base/model/UserData.h"
#include "app/base/model/UserObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/FollowToggle.h"
#include "app/messages/ChatTableViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/WorkCards.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

namespace {

// Another name for the profile-changed notification that observeChanges listens to.
constexpr const char* kChangeSucceed = PublicMethod::kProfileChangedNotification;
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
// The cover image is used in two places: as the fallback for backImageView and as the header's
// cover.
constexpr const char* kCover = "bg123.jpg";
// selectBtn closes the avatar viewer only for a sender carrying this tag.
constexpr NSInteger kViewerCancelTag = 103;

CGSize screenSize() { return UIScreen::mainScreen().bounds().size; }

// Builds a path inside the app's image directory, e.g. savedFile("savedAvatar.jpg") gives
// imageDirectory() + "/savedAvatar.jpg".
std::string savedFile(const char* name) { return Path::imageDirectory() + "/" + name; }

}  // namespace

// Built with make_shared because nearly every method calls shared_from_this(), which needs a
// shared_ptr owner. status_ starts at 1, the same value prepareData resets it to.
std::shared_ptr<PersonalProfileTableViewController> PersonalProfileTableViewController::initWithCustom_withUserID(
    bool custom, const std::string& userID) {
  auto controller = std::make_shared<PersonalProfileTableViewController>();
  controller->custom_ = custom;
  controller->uid_ = userID;
  controller->status_ = 1;
  return controller;
}

// The viewer overlay and its sheet are added to the key window, not to this view, so they are
// removed here by hand.
PersonalProfileTableViewController::~PersonalProfileTableViewController() {
  NSNotificationCenter::defaultCenter().removeObserver(this);
  // The avatar viewer lives on the window; it must not outlive the page.
  if (alphaView_) alphaView_->removeFromSuperview();
  if (actionView_) actionView_->removeFromSuperview();
}

// The observers go in before the table exists, and each one waits for isLoaded_. The table is
// built lazily by the tableView() call, and the pull-up and pull-down refresh controls are wired
// to PushUp and PullDown through a strong pointer to this page.
void PersonalProfileTableViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const auto self = std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  observeChanges();
  prepareData();
  setAutomaticallyAdjustsScrollViewInsets(false);
  view()->setBackgroundColor(UIColor::rgb255(239, 239, 244));
  view()->addSubview(tableView());
  iskeyBoard = true;
  setupWorksList();
  Refresh::addFooterWithTarget_action(*tableView(), self, &PersonalProfileTableViewController::PushUp);
  Refresh::addHeaderWithTarget_action(*tableView(), self, &PersonalProfileTableViewController::PullDown);
}

// Each block captures a weak pointer, so the notification centre never keeps the page alive.
// Notifications that arrive before the first PullDown sets isLoaded_ are ignored, because that
// first load reads everything anyway.
void PersonalProfileTableViewController::observeChanges() {
  auto& centre = NSNotificationCenter::defaultCenter();
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  // The viewer's own name or intro changed: the editors return by themselves.
  centre.addObserver(shared_from_this(), kChangeSucceed, [weak](const NSNotification&) {
    // Passing true also rereads the viewer when this page shows someone else.
    if (auto page = weak.lock(); page && page->isLoaded_) page->reloadProfile(true);
  });
  // The viewer's follow counts, or the shown user's fans count and follow
  // state: read again after a change the server made, or when the page
  // shows the user otherwise than the server holds them.
  centre.addObserver(shared_from_this(), PublicMethod::kFollowingChangedNotification,
                     [weak](const NSNotification& note) {
                       const auto page = weak.lock();
                       if (!page || !page->isLoaded_) return;
                       // When custom_ is false only a change the server took matters. Otherwise
                       // the change must concern uid_ and either be taken or differ from what is
                       // shown. For example, if user_->isFollowed is true and change.follow is
                       // false, the page reloads.
                       const auto change = FollowToggle::FollowingChange::fromNotification(note);
                       if (!page->custom_) {
                         if (change.taken) page->reloadProfile(false);
                         return;
                       }
                       if (!change.concerns(page->uid_)) return;
                       if (change.taken || (page->user_ && page->user_->isFollowed != change.follow))
                         page->reloadProfile(false);
                     });
  // A deleted work is dropped from the list and paging is shifted; see deletePullDown.
  DeleteItem::observe(shared_from_this(), [weak](const std::string& groupId) {
    if (auto page = weak.lock()) page->deletePullDown(groupId);
  });
  // Like changes patch the listed works in place rather than reloading them.
  WorkLikes::observe(shared_from_this(), [weak](const WorkLikes::LikeChange& change) {
    if (auto page = weak.lock()) page->applyLike(change);
  });
}

// Clears the works and sets request_ back to true, so the "more" row shows no spinner.
void PersonalProfileTableViewController::prepareData() {
  status_ = 1;
  request_ = true;
  groupListArray_.clear();
}

// Built on first use from view()->bounds(), so it must not be called before the view exists. The
// page itself is both the delegate and the data source.
std::shared_ptr<UITableView> PersonalProfileTableViewController::tableView() {
  if (tableView_) return tableView_;
  const auto self = std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  tableView_ = UITableView::initWithFrame_style(view()->bounds(), UITableViewStyle::Grouped);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->setScrollsToTop(true);
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  return tableView_;
}

// The header refresh registered with PullDown is started only until the first load. The
// saved-avatar check runs on every appearance, so the header picks up a file saved while the page
// was away.
void PersonalProfileTableViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kAnalyticsPage);
  setupNaviBar();
  if (!isLoaded_) Refresh::headerBeginRefreshing(*tableView());
  hasSavedPath_ = NSFileManager::defaultManager()->fileExistsAtPath(savedFile("savedAvatar.jpg"));
}

// The navigation bar is hidden again here, after the transition, as well as in setupNaviBar.
void PersonalProfileTableViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(true, false);
}

// Restores the default status bar and the navigation bar for the next screen, and closes the
// analytics page view opened in viewWillAppear.
void PersonalProfileTableViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kAnalyticsPage);
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(false, false);
}

// backButton and settingButton are built once and then re-added on each appearance, so no
// duplicates pile up. The settings button is added only when custom_ is false.
void PersonalProfileTableViewController::setupNaviBar() {
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(true, false);
  view()->addSubview(backButton());
  if (!custom_) view()->addSubview(settingButton());
  setTitle("");
}

// Tapping it pops this page off the navigation stack. The weak capture means a tap after the page
// is gone does nothing.
std::shared_ptr<UIButton> PersonalProfileTableViewController::backButton() {
  if (backButton_) return backButton_;
  backButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  backButton_->setFrame(CGRectMake(8, 25, 45, 30));
  backButton_->setImage_forState(UIImage::imageNamed("arrowleft"), UIControlStateNormal);
  backButton_->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.3));
  backButton_->layer()->setCornerRadius(3);
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  backButton_->addTarget_action_forControlEvents(shared_from_this(), "back", UIControlEventTouchUpInside,
                                                 [weak](UIControl&) {
                                                   const auto page = weak.lock();
                                                   const auto nav = page ? page->navigationController() : nullptr;
                                                   if (nav) nav->popViewControllerAnimated(true);
                                                 });
  return backButton_;
}

std::shared_ptr<UIButton> PersonalProfileTableViewController::settingButton() {
  if (settingButton_) return settingButton_;
  settingButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  // The x offset of width - 53 leaves an 8-point margin for the 45-wide button on the right,
  // mirroring the back button at x = 8.
  settingButton_->setFrame(CGRectMake(view()->frame().size.width - 53, 25, 45, 30));
  settingButton_->setImage_forState(UIImage::imageNamed("setting"), UIControlStateNormal);
  settingButton_->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.3));
  settingButton_->layer()->setCornerRadius(3);
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  settingButton_->addTarget_action_forControlEvents(shared_from_this(), "setting", UIControlEventTouchUpInside,
                                                    [weak](UIControl&) {
                                                      if (auto page = weak.lock()) page->setting();
                                                    });
  return settingButton_;
}

// When custom_ is false it tries the cover saved as savedPost.jpg first. If that file is missing,
// or when custom_ is true, it falls back to the bundled cover.
std::shared_ptr<UIImageView> PersonalProfileTableViewController::backImageView() {
  if (backImageView_) return backImageView_;
  std::shared_ptr<UIImage> cover;
  if (!custom_) cover = UIImage::imageWithContentsOfFile(savedFile("savedPost.jpg"));
  if (!cover) cover = UIImage::imageNamed(kCover);
  backImageView_ = UIImageView::initWithFrame(view()->bounds());
  backImageView_->setImage(cover);
  backImageView_->setContentMode(UIViewContentMode::ScaleToFill);
  return backImageView_;
}

// Turns touch handling on or off for the whole page. startRead and readAnswered drive it.
void PersonalProfileTableViewController::setTakesTouches(bool takes) { view()->setUserInteractionEnabled(takes); }

// ---- Loading

void PersonalProfileTableViewController::PullDown() {
  // The page loads once; later pull-downs ask again only for what a refused
  // or failed read left unknown (the person, the viewer or the first works
  // page), and a pull-down while reads are out asks nothing.
  const bool personUnknown = !isLoaded_ || !user_;
  // The viewer counts as unknown when selfUser_ is still empty, for example after the viewer read
  // was refused.
  const bool viewerUnknown = !isLoaded_ || !selfUser_;
  // Only a failed first works page counts here. Later pages are asked for by PushUp.
  const bool worksUnknown = !isLoaded_ || worksRead_.hasFailed();
  // Example: after a full successful load, isLoaded_, user_ and selfUser_ are set and the works
  // have not failed, so the pull-down just ends. Any read still out also ends it at once.
  if (readsOut_ > 0 || !(personUnknown || viewerUnknown || worksUnknown)) {
    Refresh::headerEndRefreshing(*tableView());
    return;
  }
  // Set before the reads are sent, so the observers begin acting and later pull-downs test only
  // what is missing.
  isLoaded_ = true;
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  // On the viewer's own page the person read also fills selfUser_, so no separate viewer read is
  // needed.
  const bool viewerToo = showsTheViewer();
  if (personUnknown) {
    // Each startRead is matched by exactly one readAnswered in the response block, which keeps
    // readsOut_ balanced.
    startRead();
    PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
        uid_,
        [weak, viewerToo](std::shared_ptr<UserObject> shown) {
          const auto page = weak.lock();
          // An empty answer leaves user_ as it was, so the header keeps showing what it had.
          if (!page || !shown) return;
          if (viewerToo) page->selfUser_ = shown;
          page->user_ = std::move(shown);
        },
        [weak](bool success, const std::string& text) {
          // The alert is shown even when the page is already gone.
          if (!success) Alert::showAlert(text);
          const auto page = weak.lock();
          if (!page) return;
          // The header shows the person, and their follow state, once known;
          // a failed read says so where the intro would be.
          page->personFailed_ = !success;
          page->tableView()->reloadData();
          page->readAnswered();
        });
  }
  // Own page on the first load: viewerToo and personUnknown are both true, so this read is
  // skipped. If the person is known but the viewer is not, the viewer is read on its own.
  if (viewerUnknown && !(viewerToo && personUnknown)) {
    // The viewer's name marks their own likes on the cards. Its failure
    // tells nothing of its own: the other reads of the load say it.
    startRead();
    PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
        SignedInAccount::userId().value_or(""),
        [weak](std::shared_ptr<UserObject> viewer) {
          if (auto page = weak.lock(); page && viewer) page->selfUser_ = std::move(viewer);
        },
        [weak](bool success, const std::string&) {
          const auto page = weak.lock();
          if (!page) return;
          // Only a successful viewer read redraws the table; a failure just counts as answered.
          if (success) page->tableView()->reloadData();
          page->readAnswered();
        });
  }
  if (worksUnknown) {
    // A works page is on its way: the "more" row's spinner turns until it answers.
    request_ = false;
    requestWorksPage(paging_.first());
  }
}

// An empty or missing signed-in id never matches, so such a page is never treated as the viewer's
// own.
bool PersonalProfileTableViewController::showsTheViewer() const {
  const auto viewer = SignedInAccount::userId();
  return viewer && !viewer->empty() && *viewer == uid_;
}

// Each read that is out keeps the page from taking touches.
void PersonalProfileTableViewController::startRead() {
  ++readsOut_;
  setTakesTouches(false);
}

// Never lets the count go below zero. The header spinner and touches come back only when the last
// outstanding read answers, so one spinner covers all the reads of a load.
void PersonalProfileTableViewController::readAnswered() {
  if (readsOut_ > 0) --readsOut_;
  if (readsOut_ > 0) return;
  setTakesTouches(true);
  Refresh::headerEndRefreshing(*tableView());
}

// Called by the footer refresh; paging_ decides which page comes next, or whether any does.
void PersonalProfileTableViewController::PushUp() {
  request_ = false;
  // The last page is here, or a page is on its way: nothing more is asked (a
  // page past the last would only turn the spinner and hold the page for an
  // empty answer).
  const auto read = paging_.next();
  if (!read) {
    // Nothing is sent, so nothing is loading any more.
    request_ = true;
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  // In the grid layout (isLargePic_ false), from the third page on and with works listed, row 1 of
  // section 1 is redrawn before the request.
  if (!isLargePic_ && read->page > 2 && !groupListArray_.empty())
    tableView()->reloadRowsAtIndexPaths_withRowAnimation({NSIndexPath::indexPathForRow_inSection(1, 1)},
                                                         UITableViewRowAnimation::Automatic);
  requestWorksPage(*read);
}

// Sends one works page for uid_. paging_.addTo puts that page's paging fields into the form. The
// works vector is shared between the two callbacks: the completion block fills it and the response
// block hands it to paging_.
void PersonalProfileTableViewController::requestWorksPage(const ListPaging::Read& read) {
  startRead();
  Value form = {{"access_token", SignedInAccount::token()}, {"flagStyle", "5"}, {"other_uid", uid_}};
  paging_.addTo(form, read);
  const bool first = read.isFirstPage();
  // The works the page gave, until its response takes them.
  const auto works = std::make_shared<std::vector<std::shared_ptr<SquareObject>>>();
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
      form,
      [works](std::optional<std::vector<SquareFeedItem>> items) {
        // Activity banners have no place among a person's works.
        for (const auto& item : items.value_or(std::vector<SquareFeedItem>{}))
          if (const auto* work = std::get_if<std::shared_ptr<SquareObject>>(&item); work && *work)
            works->push_back(*work);
      },
      [weak, read, first, works](bool success, const std::string& text) {
        const auto page = weak.lock();
        if (!page) return;
        // Only the newest read's answer is taken; every answer gives the
        // page its touches back once no read is out.
        if (page->paging_.counts(read)) {
          // Only the first page's outcome is recorded, and it is what PullDown's worksUnknown test
          // reads.
          if (first) page->worksRead_.answered(success);
          if (success) {
            // An empty first page leaves the listed works in place.
            page->paging_.tookInto(read, std::move(*works), ListPaging::pagesIn(text), page->groupListArray_,
                                   WorkCards::workKey, ListPaging::EmptyFirstPage::Keeps);
          } else {
            page->paging_.failed(read);
          }
          page->request_ = true;
          page->tableView()->reloadData();
          Refresh::footerEndRefreshing(*page->tableView());
        }
        page->readAnswered();
      });
}

// ---- Table

std::optional<NSInteger> PersonalProfileTableViewController::numberOfSectionsInTableView(UITableView&) {
  // Example: with no works there is one section, the header. In the grid layout there are two. In
  // the large layout with 5 works and more pages left there are 5 + 1 + 1 = 7: the header, one per
  // work, and one for the "more" row.
  const auto works = static_cast<NSInteger>(groupListArray_.size());
  if (works == 0) return 1;
  if (!isLargePic_) return 2;
  return works + 1 + (paging_.hasMore() ? 1 : 0);
}

NSInteger PersonalProfileTableViewController::tableView_numberOfRowsInSection(UITableView& tableView,
                                                                             NSInteger section) {
  // Section 0 has a row only for the failure line of works that did not load.
  return worksNumberOfRowsInSection(tableView, section);
}

std::shared_ptr<UITableViewCell> PersonalProfileTableViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  return worksCellForRowAtIndexPath(tableView, indexPath);
}

std::optional<CGFloat> PersonalProfileTableViewController::tableView_heightForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  return worksHeightForRowAtIndexPath(tableView, indexPath);
}

void PersonalProfileTableViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  // Taps on section 0, the header section, are ignored.
  if (indexPath.section > 0) worksDidSelectRowAtIndexPath(tableView, indexPath);
}

std::optional<bool> PersonalProfileTableViewController::tableView_shouldHighlightRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // Rows in section 0 never highlight; any other row asks the works helper.
  return indexPath.section > 0 && worksShouldHighlightRowAtIndexPath(tableView, indexPath);
}

void PersonalProfileTableViewController::tableView_didHighlightRowAtIndexPath(UITableView& tableView,
                                                                             const NSIndexPath& indexPath) {
  // Highlight and unhighlight share one helper, told apart by the last argument.
  worksDidHighlightRowAtIndexPath(tableView, indexPath, true);
}

void PersonalProfileTableViewController::tableView_didUnhighlightRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath) {
  worksDidHighlightRowAtIndexPath(tableView, indexPath, false);
}

std::optional<CGFloat> PersonalProfileTableViewController::tableView_heightForHeaderInSection(UITableView&,
                                                                                              NSInteger section) {
  // Section 1's header is the works bar, 41 points tall to match worksBar. Every other section
  // gets a near-zero header.
  if (section == 0) return PersonalProfileHeaderView::kHeight;
  if (section == 1) return 41;
  return 0.1;
}

std::optional<CGFloat> PersonalProfileTableViewController::tableView_heightForFooterInSection(UITableView&,
                                                                                              NSInteger section) {
  // Example with 3 works in the large layout: sections 1 and 2 get 21-point gaps, and section 3,
  // whose index equals the works count, gets 0.1.
  if (section == static_cast<NSInteger>(groupListArray_.size())) return 0.1;
  if (section > 0 && isLargePic_) return 21;
  return 0.001;
}

std::shared_ptr<UIView> PersonalProfileTableViewController::tableView_viewForFooterInSection(UITableView&, NSInteger) {
  // The strip sits 2 points beyond each screen edge, so its 0.5-point side borders fall off screen
  // and only the top and bottom lines show. The same kind of strip is returned for every section.
  const auto strip = UIView::initWithFrame(CGRectMake(-2, 0, screenSize().width + 4, 10));
  strip->layer()->setBorderWidth(0.5);
  strip->layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(166 / 255.0, 166 / 255.0, 166 / 255.0, 0.4));
  strip->setBackgroundColor(UIColor::clearColor());
  strip->layer()->setShadowColor(UIColor::clearColor());
  return strip;
}

std::shared_ptr<UIView> PersonalProfileTableViewController::tableView_viewForHeaderInSection(UITableView& tableView,
                                                                                             NSInteger section) {
  // A fresh header is built on every call and kept in header_, so reloadData redraws the follow
  // state, counts and avatar.
  if (section == 0) {
    header_ = makeHeader();
    return header_;
  }
  if (section == 1) return worksBar(tableView);
  return nullptr;
}

// Returns null when the header view cannot be made. Its buttons get their targets here; because
// the header is new each time, targets never pile up on one button.
std::shared_ptr<PersonalProfileHeaderView> PersonalProfileTableViewController::makeHeader() {
  const auto header = PersonalProfileHeaderView::instancePersonalProfileHeaderView();
  if (!header) return nullptr;
  const auto self = std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  const std::weak_ptr<PersonalProfileTableViewController> weak = self;
  header->setStatus(status_);
  header->setFrame(CGRectMake(0, 0, screenSize().width, PersonalProfileHeaderView::kHeight));
  // Until the profile has arrived the header shows an empty user.
  const auto shown = user_ ? user_ : UserObject::init();

  const auto avatar = header->avatar();
  if (avatar) {
    avatar->setUserInteractionEnabled(true);
  }
  header->setAvatarDelegate(self);
  header->showPerson(user_.get(), personFailed_);
  header->openListsOf(self);

  // Captures by reference and is used only while makeHeader runs. A missing or unusable avatar
  // address falls back to the placeholder.
  const auto loadRemoteAvatar = [&] {
    if (!avatar) return;
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(shown->avatarURL.value_or(""))) {
      avatar->setImageWithURL_placeholderImage(*address, UIImage::imageNamed(kAvatarPlaceholder));
    } else {
      avatar->setImage(UIImage::imageNamed(kAvatarPlaceholder));
    }
  };
  const auto edit = header->editButton();
  const auto message = header->messageButton();
  const auto followButton = header->followButton();
  if (custom_) {
    loadRemoteAvatar();
    if (edit) edit->setHidden(true);
    // The message and follow buttons act on the person: they show once the
    // server has told who it is and whether the viewer follows them (a
    // "+关注" drawn for an unknown state would send a follow they may hold).
    const bool known = user_ != nullptr;
    if (message) {
      message->setHidden(!known);
      message->addTarget_action_forControlEvents(self, "sendMessage:", UIControlEventTouchUpInside,
                                                 [weak](UIControl& sender) {
                                                   if (auto page = weak.lock()) page->sendMessage(sender);
                                                 });
    }
    if (followButton && !known) followButton->setHidden(true);
    if (followButton && known) {
      followButton->setHidden(false);
      // Not followed: "+关注" with tag 102. Followed but isFollow false: "√已关注" with tag 101. Both
      // set: "=相互关注" with tag 103.
      if (!shown->isFollowed) {
        followButton->setTitle_forState("+关注", UIControlStateNormal);
        followButton->setTag(102);
      } else if (!shown->isFollow) {
        followButton->setTitle_forState("√已关注", UIControlStateNormal);
        followButton->setTag(101);
      } else {
        followButton->setTitle_forState("=相互关注", UIControlStateNormal);
        followButton->setTag(103);
      }
      // Selected while the viewer follows them: "+关注" is never shown
      // selected. Waiting while a follow of them is out from any screen.
      FollowToggle::showOn(*followButton, shown->user_id.value_or(""), shown->isFollowed);
      followButton->addTarget_action_forControlEvents(self, "follow:", UIControlEventTouchUpInside,
                                                      [weak](UIControl& sender) {
                                                        if (auto page = weak.lock()) page->follow(sender);
                                                      });
    }
  } else {
    // When custom_ is false, an avatar saved to disk (seen in viewWillAppear) wins over the remote
    // one.
    if (hasSavedPath_ && avatar) {
      avatar->setImage(UIImage::imageWithContentsOfFile(savedFile("savedAvatar.jpg")));
    } else {
      loadRemoteAvatar();
    }
    if (edit) {
      edit->setHidden(false);
      edit->addTarget_action_forControlEvents(self, "editInfo:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (auto page = weak.lock()) page->editInfo(sender);
                                              });
    }
    if (message) message->setHidden(true);
    if (followButton) followButton->setHidden(true);
  }
  // The header cover is always the bundled image, whatever backImageView shows.
  if (auto cover = header->backImg()) cover->setImage(UIImage::imageNamed(kCover));
  return header;
}

// Built on every call for section 1's header, and it replaces collectionBtn_ and largeBtn_ each
// time. Example at width 375: the label is 251 wide, the collection button starts at 250 and the
// large button at 312.5, each 62.5 wide.
std::shared_ptr<UIView> PersonalProfileTableViewController::worksBar(UITableView& tableView) {
  const CGFloat width = tableView.frame().size.width;
  const auto bar = UIView::initWithFrame(CGRectMake(0, 0, width, 41));
  const auto label = UILabel::initWithFrame(CGRectMake(0, 0, width * 2 / 3 + 1, 41));
  // With no profile or no counts yet, an empty count string is passed to the formatter.
  const auto counts = user_ ? user_->userdata : nullptr;
  label->setText(PersonalProfileHeaderView::worksCountText(counts ? counts->photo_count.value_or("") : ""));
  label->setBackgroundColor(UIColor::whiteColor());
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextColor(UIColor::lightGrayColor());
  bar->addSubview(label);

  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  collectionBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
  collectionBtn_->setFrame(CGRectMake(width * 4 / 6, 0, width / 6, 40));
  collectionBtn_->setTag(91);
  collectionBtn_->setBackgroundColor(UIColor::whiteColor());
  // The icon pair swaps with isLargeIcon_, so the active layout's icon differs after reloadData
  // rebuilds the bar.
  collectionBtn_->setImage_forState(UIImage::imageNamed(isLargeIcon_ ? "gcolor2" : "gcolor"), UIControlStateNormal);
  collectionBtn_->addTarget_action_forControlEvents(shared_from_this(), "collectionSelect", UIControlEventTouchUpInside,
                                                    [weak](UIControl&) {
                                                      if (auto page = weak.lock()) page->collectionSelect();
                                                    });
  largeBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
  largeBtn_->setFrame(CGRectMake(width * 5 / 6, 0, width / 6, 40));
  largeBtn_->setTag(92);
  largeBtn_->setBackgroundColor(UIColor::whiteColor());
  largeBtn_->setImage_forState(UIImage::imageNamed(isLargeIcon_ ? "bcolor2" : "bcolor"), UIControlStateNormal);
  largeBtn_->addTarget_action_forControlEvents(shared_from_this(), "largeSelect", UIControlEventTouchUpInside,
                                               [weak](UIControl&) {
                                                 if (auto page = weak.lock()) page->largeSelect();
                                               });
  bar->addSubview(collectionBtn_);
  bar->addSubview(largeBtn_);
  return bar;
}

// The layout flag and the icon flag always change together. The reload rebuilds the sections and
// the bar.
void PersonalProfileTableViewController::collectionSelect() {
  isLargePic_ = false;
  isLargeIcon_ = false;
  tableView()->reloadData();
}

void PersonalProfileTableViewController::largeSelect() {
  isLargePic_ = true;
  isLargeIcon_ = true;
  tableView()->reloadData();
}

// ---- Header actions

void PersonalProfileTableViewController::follow(UIControl& sender) {
  if (!user_) return;
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  FollowToggle::send(sender, user_->user_id.value_or(""), !user_->isFollowed,
                     [weak](const FollowToggle::FollowingChange& change) {
                       const auto page = weak.lock();
                       if (!page || !page->user_) return;
                       // The header's title follows the user's state; the
                       // counts come with the broadcast every ending sends.
                       if (change.applyTo(*page->user_)) page->tableView()->reloadData();
                     });
}

// Opens a chat with the shown user and does nothing until the profile is known.
void PersonalProfileTableViewController::sendMessage(UIControl&) {
  if (!user_) return;
  const auto chat = ChatTableViewController::initWithToUserID(user_->user_id.value_or(""));
  chat->setUserName(user_->userName.value_or(""));
  if (auto nav = navigationController()) nav->pushViewController_animated(chat, true);
}

void PersonalProfileTableViewController::editInfo(UIControl&) {
  if (auto nav = navigationController()) nav->pushViewController_animated(EditPersonalInfoViewController::init(), true);
}

void PersonalProfileTableViewController::setting() {
  if (auto nav = navigationController())
    nav->pushViewController_animated(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped), true);
}

void PersonalProfileTableViewController::selectFollow() {
  // Prefers the id the server returned and falls back to the uid_ the page was opened with.
  // selectFans does the same.
  const std::string id = user_ && user_->user_id ? *user_->user_id : uid_;
  const auto list = FollowOrFansViewController::initWithCustom_isFans_userID(true, false, id);
  list->setTitle("他关注的");
  if (auto nav = navigationController()) nav->pushViewController_animated(list, true);
}

void PersonalProfileTableViewController::selectFans() {
  const std::string id = user_ && user_->user_id ? *user_->user_id : uid_;
  const auto list = FollowOrFansViewController::initWithCustom_isFans_userID(true, true, id);
  list->setTitle("他的粉丝");
  if (auto nav = navigationController()) nav->pushViewController_animated(list, true);
}

// Unlike PullDown, these reads are not counted in readsOut_, so the page keeps taking touches and
// no spinner shows.
void PersonalProfileTableViewController::reloadProfile(bool viewerToo) {
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  // On the viewer's own page the one read is the viewer's too.
  const bool ownPage = showsTheViewer();
  PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
      uid_,
      [weak, ownPage](std::shared_ptr<UserObject> shown) {
        const auto page = weak.lock();
        if (!page || !shown) return;
        // On the viewer's own page the person read also refreshes selfUser_.
        if (ownPage) page->selfUser_ = shown;
        page->user_ = std::move(shown);
      },
      [weak](bool success, const std::string&) {
        // A failed reload keeps what the page shows; the load's own failure was told.
        if (auto page = weak.lock(); page && success) page->tableView()->reloadData();
      });
  // The separate viewer read runs only when asked for and when the page shows someone else. Its
  // result is never redrawn, because no response block is given.
  if (!viewerToo || ownPage) return;
  PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
      SignedInAccount::userId().value_or(""),
      [weak](std::shared_ptr<UserObject> viewer) {
        if (auto page = weak.lock(); page && viewer) page->selfUser_ = std::move(viewer);
      },
      nullptr);
}

// The signed-in id and selfUser_ let WorkCards mark the viewer's own like on each changed work.
// The table reloads only when some listed work changed.
void PersonalProfileTableViewController::applyLike(const WorkLikes::LikeChange& change) {
  const std::string me = SignedInAccount::userId().value_or("");
  if (change.applyTo(groupListArray_,
                     [this, &me](SquareObject& work) { WorkCards::applyLike(work, selfUser_, me); })) {
    tableView()->reloadData();
  }
}

// Example: deleting one listed work gives removed = 1, and paging_ shifts its offset by one so the
// next page does not skip a work. A work that is not listed changes nothing.
void PersonalProfileTableViewController::deletePullDown(const std::string& deleted) {
  const std::size_t removed = WorkCards::removeWork(groupListArray_, deleted);
  if (removed == 0) return;
  // The server's later pages moved up.
  paging_.removed(removed);
  tableView()->reloadData();
  // Only one's own works are deleted: the works count on one's own page changed.
  if (isLoaded_ && !custom_) reloadProfile(false);
}

// ---- Avatar viewer

std::shared_ptr<UIView> PersonalProfileTableViewController::actionView() {
  // Built once. It starts 144 points below the screen, 48 tall, holding a single full-width cancel
  // button.
  if (actionView_) return actionView_;
  const CGSize size = screenSize();
  actionView_ = UIView::initWithFrame(CGRectMake(0, size.height + 144, size.width, 48));
  actionView_->setBackgroundColor(UIColor::blackColor());
  const auto cancel = UIButton::buttonWithType(UIButtonType::Custom);
  cancel->setFrame(CGRectMake(0, 0, size.width, 48));
  cancel->setTag(kViewerCancelTag);
  cancel->setTintColor(UIColor::blackColor());
  cancel->setTitle_forState("取消", UIControlStateNormal);
  const std::weak_ptr<PersonalProfileTableViewController> weak =
      std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  cancel->addTarget_action_forControlEvents(shared_from_this(), "selectBtn:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (auto page = weak.lock()) page->selectBtn(sender);
                                            });
  actionView_->addSubview(cancel);
  return actionView_;
}

// Hides the tab bar, slides the sheet up to the bottom 48 points in 0.2 s, and rebuilds the dark
// overlay, removing any earlier one. The picture spans from y = 64 to height - 80.
void PersonalProfileTableViewController::didClickedAvatarImageView(AvatarImageView&) {
  if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
  const CGSize size = screenSize();
  const auto sheet = actionView();
  UIView::animateWithDuration_animations(0.2, [sheet, size] {
    sheet->setFrame(CGRectMake(0, size.height - 48, size.width, 48));
  });
  if (alphaView_) alphaView_->removeFromSuperview();
  alphaView_ = UIView::initWithFrame(CGRectMake(0, 0, size.width, size.height));
  alphaView_->setBackgroundColor(UIColor::blackColor());
  const auto picture = UIImageView::initWithFrame(CGRectMake(0, 64, size.width, size.height - 144));
  picture->setContentMode(UIViewContentMode::ScaleAspectFit);
  if (user_) {
    if (const auto address = PublicMethod::getImageP1080AddressWithSuburl(user_->avatarURL.value_or("")))
      picture->setImageWithURL(*address);
  }
  alphaView_->addSubview(picture);
  // Both views go on the key window, so they cover the tab bar and the navigation area.
  if (const auto window = UIApplication::sharedApplication().keyWindow()) {
    window->addSubview(alphaView_);
    window->addSubview(sheet);
  }
}

void PersonalProfileTableViewController::selectBtn(UIControl& sender) {
  if (sender.tag() != kViewerCancelTag) return;
  if (alphaView_) alphaView_->removeFromSuperview();
  const CGSize size = screenSize();
  const auto sheet = actionView();
  UIView::animateWithDuration_animations(0.5, [sheet, size] {
    sheet->setFrame(CGRectMake(0, size.height + 144, size.width, 264));
  });
  if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(false);
}

// The avatar view's tag is handed back as the user id.
std::optional<NSInteger> PersonalProfileTableViewController::userIDForAvatarImageVIew(AvatarImageView& view) {
  return view.tag();
}
