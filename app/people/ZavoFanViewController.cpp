/*
 * Shows users in a grouped table with two modes picked by the header's segment: index 0 reads
 * users through the discover action, any other index through the official action, and each mode
 * has its own paging from pagingOf. Each user fills one section: row 0 holds the avatar, name,
 * description and follow button, and row 1 holds a collection of the user's covers whose tag is
 * the section index. The list handed in by the opener (zavofanArray_) is shown by the first
 * pull-down without asking. Later pull-downs read the shown mode's first page, and push-ups read
 * its next one. Follow changes, whether made here or on other screens, reach the list through
 * applyFollowing.
 */
#include "app/people/ZavoFanViewController.h"

#include <algorithm>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/RootNavigation.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/people/CoverPictureLoading.h"
#include "app/people/CoverRow.h"
#include "app/people/DashHeaderView.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/SearchZavofanViewController.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

namespace {

constexpr const char* kPageName = "Zavofan";
constexpr const char* kTitle = "Zavofan";
// The act sent to the server in the discover mode (segment 0); the next constant is the act for
// every other segment.
constexpr const char* kDiscoverAction = "findZavoFans";
constexpr const char* kOfficialAction = "zavoPushUser";
constexpr const char* kImageCell = "imageCell";
constexpr const char* kAvatarCell = "avatarCell";
constexpr const char* kPlainCell = "cell";
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
constexpr const char* kSearchTitle = "搜索";
// The table starts below this 64-point bar and is that much shorter than the view.
constexpr CGFloat kTopBar = 64;
constexpr CGFloat kAvatarRowHeight = 70;
// The height of section 0's header, which is also the height of the DashHeaderView's frame.
constexpr CGFloat kHeaderHeight = 98;
// A grouped table reads 0 as "the default height".
constexpr CGFloat kNoHeight = 0.1;
// Width and height of the find-friends bar button.
constexpr CGFloat kFindFriendsSide = 32;
// Pushes a row's separator off screen.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);

// A missing optional value reads as an empty string.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

}  // namespace

std::shared_ptr<ZavoFanViewController> ZavoFanViewController::init() {
  return std::make_shared<ZavoFanViewController>();
}

ZavoFanViewController::ZavoFanViewController() = default;
ZavoFanViewController::~ZavoFanViewController() = default;

// Callbacks capture this weak pointer, so a button or request outliving the screen finds it gone
// and does nothing; shared_from_this requires the object to be owned by a shared_ptr, as init
// makes it.
std::weak_ptr<ZavoFanViewController> ZavoFanViewController::weakSelf() {
  return std::static_pointer_cast<ZavoFanViewController>(shared_from_this());
}

// Answers null for any index outside the list, so a tag or section past the end (such as the lone
// empty section shown without users) reads as no user.
std::shared_ptr<ZavoFanObject> ZavoFanViewController::userAt(NSInteger index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= groupListArray_.size()) return nullptr;
  return groupListArray_[static_cast<std::size_t>(index)];
}

// Built on first use and then kept; the frame comes from view()'s bounds at that moment minus the
// top bar, so the view must already be sized.
const std::shared_ptr<UITableView>& ZavoFanViewController::tableView() {
  if (tableView_) return tableView_;
  const CGRect bounds = view()->bounds();
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, kTopBar, bounds.size.width, bounds.size.height - kTopBar), UITableViewStyle::Grouped);
  const auto self = std::static_pointer_cast<ZavoFanViewController>(shared_from_this());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  tableView_->setSeparatorColor(UIColor::clearColor());
  UITableViewCellWithCollectionView::registerLayoutClass();
  tableView_->registerNib_forCellReuseIdentifier(
      UINib::nibWithNibName_bundle(UITableViewCellWithCollectionView::kNibName), kImageCell);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarFollowButton>(kAvatarCell);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>(kPlainCell);
  // The pull-down header drives PullDown and the pull-up footer drives PushUp; both stay attached
  // for the table's life.
  Refresh::addHeaderWithTarget_action(*tableView_, self, &ZavoFanViewController::PullDown);
  Refresh::addFooterWithTarget_action(*tableView_, self, &ZavoFanViewController::PushUp);
  return tableView_;
}

// Built once, as wide as the view; its search button opens the search screen and its segment
// switches mode, each through a handler that locks the weak self first.
const std::shared_ptr<DashHeaderView>& ZavoFanViewController::header() {
  if (header_) return header_;
  header_ = DashHeaderView::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, kHeaderHeight));
  header_->setBackgroundColor(UIColor::whiteColor());
  const auto weak = weakSelf();
  header_->searchButton()->addTarget_action_forControlEvents(shared_from_this(), "push:", UIControlEventTouchUpInside,
                                                             [weak](UIControl& sender) {
                                                               if (const auto self = weak.lock()) self->push(sender);
                                                             });
  header_->segment()->addTarget_action_forControlEvents(
      shared_from_this(), "clickSegment:", UIControlEventValueChanged, [weak](UIControl& sender) {
        if (const auto self = weak.lock()) self->clickSegment(sender);
      });
  return header_;
}

// prepareData must run before the refresh begins, because the PullDown that the refresh runs
// decides from groupListArray_ whether to show the opener's page or ask the server.
void ZavoFanViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  prepareData();
  // Someone followed from another screen (search, a profile) loses the button here too.
  const auto weak = weakSelf();
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    if (const auto self = weak.lock()) self->applyFollowing(change);
  });
  // tableView() builds the table here, so it already exists when it is added as a subview on the
  // next line.
  Refresh::headerBeginRefreshing(*tableView());
  view()->addSubview(tableView());
  // The table's frame already starts below the 64-point bar, so the controller must not add a top
  // inset of its own.
  setAutomaticallyAdjustsScrollViewInsets(false);
}

// Page-view logging is paired with endLogPageView in viewWillDisappear; the navigation bar is
// shown unanimated and the title and right button are rebuilt on every appearance.
void ZavoFanViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
  setNavBarButton();
}

void ZavoFanViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kPageName);
}

// Builds a new 32-point custom button on each call, replacing the previous right bar item; a tap
// reaches findFriends only while the screen is alive.
void ZavoFanViewController::setNavBarButton() {
  setTitle(kTitle);
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(0, 0, kFindFriendsSide, kFindFriendsSide));
  button->setImage_forState(UIImage::imageNamed("findFriends"), UIControlStateNormal);
  const auto weak = weakSelf();
  button->addTarget_action_forControlEvents(shared_from_this(), "findFriends:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (const auto self = weak.lock()) self->findFriends(sender);
                                            });
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(button));
}

// Resets to the discover mode with nothing read yet; the opener's list is copied only on the first
// call, so a later call keeps the pages added since.
void ZavoFanViewController::prepareData() {
  isLoaded_ = false;
  isOfficail_ = false;
  if (!groupListMade_) {
    groupListArray_ = zavofanArray_;
    groupListMade_ = true;
    // The opener's first page of the discovered users: more follow.
    if (!groupListArray_.empty()) discoverPaging_.shownFirstPage(groupListArray_.size(), 2);
  }
}

// Example: opened with 10 users, the pull-down started by viewDidLoad only ends the spinner and
// reloads; the next pull-down asks the server for the current mode's first page.
void ZavoFanViewController::PullDown() {
  if (!groupListArray_.empty() && !isLoaded_) {
    // The opener's first page is shown once, without asking.
    isLoaded_ = true;
    Refresh::headerEndRefreshing(*tableView());
    tableView()->reloadData();
    return;
  }
  // Once the server has been asked, a list with entries is no longer the
  // opener's page: every later pull-down asks again.
  isLoaded_ = true;
  // A next page on its way is dropped: the footer stops turning.
  Refresh::footerEndRefreshing(*tableView());
  // Asks for page one of the mode the flag currently names.
  requestPage(isOfficail_, pagingOf(isOfficail_).first());
}

// When the mode's paging gives no next read, the footer stops turning and no request goes out.
void ZavoFanViewController::PushUp() {
  const auto read = pagingOf(isOfficail_).next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  requestPage(isOfficail_, *read);
}

// The three callbacks share one Answer: the first stores the users, the third stores the total
// page count, and the second files both into the list for the mode captured at the call.
void ZavoFanViewController::requestPage(bool official, const ListPaging::Read& read) {
  Value parameters = Value::object();
  SignedInAccount::addToken(parameters);
  pagingOf(official).addTo(parameters, read);
  const bool firstPage = read.isFirstPage();
  // The page's parts, until its response takes them.
  struct Answer {
    std::vector<std::shared_ptr<ZavoFanObject>> users;
    int totalPages = 0;
  };
  // Held by shared_ptr because all three callbacks capture it and may run after this method
  // returns.
  const auto answer = std::make_shared<Answer>();
  const auto weak = weakSelf();
  PublicMethod::getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(
      parameters, official ? kOfficialAction : kDiscoverAction,
      [answer](std::optional<std::vector<std::shared_ptr<ZavoFanObject>>> users) {
        // A missing user list leaves the answer empty.
        if (users) answer->users = std::move(*users);
      },
      [weak, official, read, firstPage, answer](bool success, const std::string& text) {
        const auto self = weak.lock();
        if (!self) return;
        auto& paging = self->pagingOf(official);
        // A response whose read the paging no longer counts is dropped before it touches the list,
        // the spinners or the table.
        if (!paging.counts(read)) return;
        // The list shown is another mode's since: this one is read again
        // when it shows.
        if (official != self->isOfficail_) {
          paging.failed(read);
          return;
        }
        const auto& table = self->tableView();
        if (success) {
          // The paging files the users into groupListArray_, telling users apart by
          // ZavoFanObject::userKey, and keeps the total page count for its later reads.
          paging.tookInto(read, std::move(answer->users), answer->totalPages, self->groupListArray_,
                          ZavoFanObject::userKey);
        } else {
          paging.failed(read);
        }
        // Only a first page ends the header's spinner, alerts a failure with the server's text,
        // and reports to usersRead_.
        if (firstPage) {
          Refresh::headerEndRefreshing(*table);
          if (!success) Alert::showAlert(text);
          // A failed page leaves the list as it was; an empty one says so.
          self->usersRead_.answered(*table, success, self->groupListArray_.empty());
        }
        Refresh::footerEndRefreshing(*table);
        // A failed later page leaves the table as drawn; a first page reloads even when it fails,
        // so that what usersRead_ shows is drawn.
        if (success || firstPage) table->reloadData();
      },
      [answer](const std::string& totalPage, const std::string&) {
        // The total page count arrives as text and is read as an integer.
        answer->totalPages = static_cast<int>(integerValue(Value(totalPage)));
      });
}

// Any segment but the first selects the official mode; a sender that is not a segmented control
// selects discover.
void ZavoFanViewController::clickSegment(UIControl& sender) {
  const auto* segment = dynamic_cast<UISegmentedControl*>(&sender);
  isOfficail_ = segment != nullptr && segment->selectedSegmentIndex() != 0;
  LOG_DEBUG("{}", isOfficail_ ? "isOfficail  YES" : "isOfficail NO");
  const auto& table = tableView();
  // Beginning the refresh runs PullDown; one already running would not, so
  // the new mode's page is asked for here.
  if (Refresh::isHeaderRefreshing(*table)) {
    PullDown();
  } else {
    Refresh::headerBeginRefreshing(*table);
  }
}

// Without a navigation controller of its own, the screen is pushed through RootNavigation.
void ZavoFanViewController::pushScreen(const std::shared_ptr<UIViewController>& screen) {
  if (const auto navigation = navigationController()) {
    navigation->pushViewController_animated(screen, true);
  } else {
    RootNavigation::push(screen);
  }
}

void ZavoFanViewController::push(UIControl&) {
  LOG_DEBUG("clicked");
  auto search = SearchZavofanViewController::init();
  search->setTitle(kSearchTitle);
  pushScreen(search);
}

// Copies the address-book entries into the friends screen, then pushes that screen only after the
// server answers whether a phone is bound, so it opens with isBinding set; if this screen is gone
// by then, nothing opens.
void ZavoFanViewController::findFriends(UIControl&) {
  auto friends = FindFriendsViewController::init();
  auto& handedIn = friends->addBookArray();
  handedIn.insert(handedIn.end(), addBookArray_.begin(), addBookArray_.end());
  const auto weak = weakSelf();
  PublicMethod::isBindingMobilePhoneWithCompetionBlock([weak, friends](const std::string&, bool bound) {
    const auto self = weak.lock();
    if (!self) return;
    friends->setIsBinding(bound);
    LOG_DEBUG("{}", bound ? "YES" : "NO");
    self->pushScreen(friends);
  });
}

// The sender's tag is the section, which is also the user's index; a missing user or a user
// without an account sends nothing.
void ZavoFanViewController::follow(UIControl& sender) {
  const auto user = userAt(sender.tag());
  if (!user || !user->user) return;
  // Following only: the button goes once the server holds the follow.
  const auto weak = weakSelf();
  FollowToggle::send(sender, user->user->user_id.value_or(""), true,
                     FollowToggle::applyingTo(weak, &ZavoFanViewController::applyFollowing));
}

// Reloads only when the change touched a user in the list.
void ZavoFanViewController::applyFollowing(const FollowToggle::FollowingChange& change) {
  if (change.applyToUsersOf(groupListArray_)) tableView()->reloadData();
}

// One section per user; without users one empty section still carries the
// header, so its search button and segment stay on screen whatever a page held.
std::optional<NSInteger> ZavoFanViewController::numberOfSectionsInTableView(UITableView&) {
  return std::max<NSInteger>(1, static_cast<NSInteger>(groupListArray_.size()));
}

// Two rows for each user (avatar row, then covers row); the extra section shown when there are no
// users has none.
NSInteger ZavoFanViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  return section < static_cast<NSInteger>(groupListArray_.size()) ? 2 : 0;
}

// Row 0 comes from the avatar cell and row 1 from the collection cell; a cell of an unexpected
// class, or a section without a user, is returned as dequeued and left unfilled.
std::shared_ptr<UITableViewCell> ZavoFanViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                        const NSIndexPath& indexPath) {
  const auto user = userAt(indexPath.section);
  const auto self = std::static_pointer_cast<ZavoFanViewController>(shared_from_this());
  if (indexPath.row == 0) {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kAvatarCell, indexPath);
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(dequeued);
    if (!cell || !user || !user->user) return dequeued;
    const UserObject& person = *user->user;
    cell->setSeparatorInset(kHiddenSeparator);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    const auto avatar = cell->avatar();
    avatar->setDelegate(self);
    // The section goes on the avatar as its tag, so userIDForAvatarImageVIew can find this user
    // through userAt.
    avatar->setTag(indexPath.section);
    cell->nickNameLabel()->setText(text(person.userName));
    const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
    // When no 100-size address can be made from the avatar path, the placeholder is shown instead.
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(text(person.avatarURL))) {
      avatar->setImageWithURL_placeholderImage(*address, placeholder);
    } else {
      avatar->setImage(placeholder);
    }
    // The time label shows the user's description, with the clock image hidden.
    cell->setIsClockImageHidden(true);
    cell->timeLabel()->setText(text(person.descr));
    const auto button = cell->followButton();
    // follow reads this tag back through userAt to find the user to follow.
    button->setTag(indexPath.section);
    FollowToggle::showOn(*button, text(person.user_id), person.isFollowed);
    button->setHidden(button->digStatus() == 1);
    const auto weak = weakSelf();
    button->addTarget_action_forControlEvents(shared_from_this(), "follow:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto owner = weak.lock()) owner->follow(sender);
                                              });
    return cell;
  }
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kImageCell, indexPath);
  const auto cell = std::dynamic_pointer_cast<UITableViewCellWithCollectionView>(dequeued);
  if (!cell) return dequeued;
  // The section becomes the collection's tag, which the collection methods below read back through
  // userAt; the last argument says whether the user has any cover to show.
  CoverRow::configure(*cell, self, self, indexPath.section, user && CoverRow::shownCovers(*user) > 0);
  return cell;
}

std::optional<CGFloat> ZavoFanViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                               const NSIndexPath& indexPath) {
  // The cover row shrinks to 0 for a user with no cover shown; otherwise it is one cover side
  // tall.
  if (indexPath.row == 0) return kAvatarRowHeight;
  const auto user = userAt(indexPath.section);
  return user && CoverRow::shownCovers(*user) > 0 ? CoverRow::side() : 0;
}

std::optional<CGFloat> ZavoFanViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger section) {
  // Only section 0 carries the header; every other header and every footer gets 0.1, since a
  // grouped table would turn 0 into its default gap.
  return section == 0 ? kHeaderHeight : kNoHeight;
}

std::optional<CGFloat> ZavoFanViewController::tableView_heightForFooterInSection(UITableView&, NSInteger) {
  return kNoHeight;
}

std::shared_ptr<UIView> ZavoFanViewController::tableView_viewForHeaderInSection(UITableView&, NSInteger section) {
  if (section != 0) return nullptr;
  const auto& shown = header();
  // Each time the table asks for the header, the mode is reset from the segment's index, so
  // isOfficail_ follows the segment even after prepareData has set it to false.
  isOfficail_ = shown->segment()->selectedSegmentIndex() != 0;
  return shown;
}

NSInteger ZavoFanViewController::collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger) {
  const auto user = userAt(collectionView.tag());
  // One item for each cover CoverRow counts as shown for the user at the collection's tag.
  return user ? static_cast<NSInteger>(CoverRow::shownCovers(*user)) : 0;
}

std::shared_ptr<UICollectionViewCell> ZavoFanViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  const auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      UITableViewCellWithCollectionView::kImageCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(dequeued);
  const auto user = userAt(collectionView.tag());
  if (!cell || !user) return dequeued;
  const Value& cover = user->cover_list.at(static_cast<std::size_t>(indexPath.item()));
  // Each cover loads from the 168-size address built from its cover_url, using an empty path when
  // that field is missing.
  CoverPictureLoading::load(cell->imageView(), PublicMethod::getImageP168AddressWithSuburl(
                                                   Reading::plain(cover, "cover_url").value_or("")));
  return cell;
}

std::optional<CGSize> ZavoFanViewController::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
                                                                                          UICollectionViewLayout&,
                                                                                          const NSIndexPath&) {
  return CGSizeMake(CoverRow::side(), CoverRow::side());
}

void ZavoFanViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                    const NSIndexPath& indexPath) {
  // A tap leaves no cover selected behind the work it opens.
  collectionView.deselectItemAtIndexPath_animated(indexPath, true);
  const auto user = userAt(collectionView.tag());
  // An item outside the shown covers, or a collection whose tag finds no user, opens nothing.
  if (!user || indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= CoverRow::shownCovers(*user))
    return;
  CoverRow::openWork(user->cover_list.at(static_cast<std::size_t>(indexPath.item())), shared_from_this());
}

// Answers 0 rather than no value when the tag finds no user or no account; otherwise it answers
// the user_id text read as an integer.
std::optional<NSInteger> ZavoFanViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  const auto user = userAt(avatar.tag());
  if (!user || !user->user) return 0;
  return static_cast<NSInteger>(integerValue(Value(text(user->user->user_id))));
}
