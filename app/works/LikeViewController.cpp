/*
 * Lists the users who liked a group, page by page, with follow toggles beside them. viewDidLoad
 * clears likeArray_, builds the table and starts the header refresh, whose action PullDown asks
 * for the first page; pull-up calls PushUp for the next page paging_ allows. requestLikers sends
 * the token and group_id to one of two endpoints, chosen by activitySeed_, and its three callbacks
 * fill one shared answer that paging_ merges into likeArray_. Follow changes, tapped here or
 * reported through FollowToggle, reach applyFollowing.
 */
#include "app/works/LikeViewController.h"

#include <string>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/FollowToggle.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITableView.h"

namespace {

const UIColor kBackground = UIColor::rgb255(239, 239, 244);

// Absent text gives 0; present text goes through integerValue.
NSInteger asInteger(const std::optional<std::string>& text) {
  return text ? static_cast<NSInteger>(integerValue(Value(*text))) : 0;
}

}  // namespace

std::shared_ptr<LikeViewController> LikeViewController::init() { return std::make_shared<LikeViewController>(); }

// shared_from_this needs the controller to be owned by a shared_ptr, as init makes it; the table's
// delegate, data source and weak captures come from here.
std::shared_ptr<LikeViewController> LikeViewController::self() {
  return std::static_pointer_cast<LikeViewController>(shared_from_this());
}

std::shared_ptr<UITableView> LikeViewController::tableView() {
  if (tableView_) return tableView_;
  // Sized to the view's frame at its first call, which viewDidLoad makes.
  tableView_ = UITableView::initWithFrame_style(view()->frame(), UITableViewStyle::Plain);
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(FansTableViewCell::kNibName),
                                                 kCellIdentifier);
  tableView_->setDelegate(self());
  tableView_->setDataSource(self());
  tableView_->setSeparatorColor(UIColor::clearColor());
  tableView_->setBackgroundColor(kBackground);
  Refresh::addHeaderWithTarget_action(*tableView_, self(), &LikeViewController::PullDown);
  Refresh::addFooterWithTarget_action(*tableView_, self(), &LikeViewController::PushUp);
  return tableView_;
}

void LikeViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
  view()->setBackgroundColor(kBackground);
  prepareData();
  // A liker followed or unfollowed anywhere shows so here.
  const std::weak_ptr<LikeViewController> weak = self();
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    if (const auto screen = weak.lock()) screen->applyFollowing(change);
  });
  const auto table = tableView();
  table->setScrollsToTop(true);
  view()->addSubview(table);
  Refresh::headerBeginRefreshing(*table);
}

// viewWillAppear and viewWillDisappear both use this name, so activitySeed_ has to be set before
// the page shows for begin and end to match.
std::string LikeViewController::analyticsPageName() const {
  return activitySeed_ ? "活动组点赞页面" : "广场组点赞页面";
}

void LikeViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(analyticsPageName());
}

void LikeViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(analyticsPageName());
}

void LikeViewController::prepareData() { likeArray_.clear(); }

void LikeViewController::PullDown() {
  // A next page on its way is dropped: the footer stops turning.
  Refresh::footerEndRefreshing(*tableView());
  // Reloads section 0 before asking, so the rows already in likeArray_ are drawn again while the
  // first page is on its way.
  tableView()->reloadSections_withRowAnimation(NSIndexSet{0}, UITableViewRowAnimation::Automatic);
  requestLikers(paging_.first());
}

void LikeViewController::PushUp() {
  // An empty result means paging_ has no further page to ask for, so only the spinner is stopped.
  const auto read = paging_.next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  requestLikers(*read);
}

void LikeViewController::requestLikers(const ListPaging::Read& read) {
  // paging_.addTo then adds this page's fields next to the token and group_id.
  Value parameters{{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"group_id", groupId_}};
  paging_.addTo(parameters, read);
  const std::weak_ptr<LikeViewController> weak = self();
  // One answer is shared by the three callbacks, since rows, outcome and counters arrive
  // separately and each writes its own part.
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<CommentObject>>>();
  // The page is taken once its outcome and its counters are in, whichever comes last.
  const auto take = [weak, read, answer] {
    const auto screen = weak.lock();
    // A failed page is asked again on the next pull-up.
    if (!screen || !screen->paging_.take(read, *answer, screen->likeArray_, CommentObject::likerKey)) return;
    const bool success = *answer->success;
    const auto table = screen->tableView();
    // A first page ends the header refresh and reloads even when it failed or is empty, and
    // likersRead_ is told whether it succeeded and whether no likers remain; a later page reloads
    // only on success.
    if (read.isFirstPage()) {
      screen->likersRead_.answered(*table, success, screen->likeArray_.empty());
      table->reloadSections_withRowAnimation(NSIndexSet{0}, UITableViewRowAnimation::Automatic);
      Refresh::headerEndRefreshing(*table);
    } else if (success) {
      table->reloadData();
    }
    Refresh::footerEndRefreshing(*table);
  };
  auto completion = ListPaging::rowsInto(answer);
  auto response = ListPaging::outcomeInto(answer, take);
  auto info = ListPaging::countersInto(answer, take);
  // Activity groups and square groups use separate endpoints with the same parameters and
  // callbacks.
  if (activitySeed_) {
    PublicMethod::getActivityContentLikeWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion,
                                                                                               response, info);
  } else {
    PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion, response,
                                                                                       info);
  }
}

NSInteger LikeViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  return static_cast<NSInteger>(likeArray_.size());
}

std::shared_ptr<UITableViewCell> LikeViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath);
  const auto row = std::dynamic_pointer_cast<FansTableViewCell>(cell);
  const auto index = static_cast<std::size_t>(indexPath.row);
  // A row past the end of likeArray_ gets the dequeued cell unfilled.
  if (!row || index >= likeArray_.size()) return cell;
  // A liker without a user object is shown from a fresh UserObject, so its optional fields fall
  // back to the value_or defaults below.
  const auto user = likeArray_[index]->user ? likeArray_[index]->user : UserObject::init();
  const NSInteger userId = asInteger(user->user_id);

  if (const auto avatar = row->avatar()) {
    avatar->setImageWithURL_placeholderImage(
        PublicMethod::getImageP100AddressWithSuburl(user->avatarURL.value_or("")).value_or(""),
        UIImage::imageNamed("avatarPlaceholder.jpg"));
    avatar->setDelegate(self());
    // userIDForAvatarImageVIew reads the user id back from this tag.
    avatar->setTag(userId);
  }
  if (const auto name = row->nameLabel()) name->setText(user->userName.value_or(""));
  if (const auto intro = row->profileLabel()) intro->setText(user->descr.value_or(""));

  const auto button = row->fansButton();
  button->setImage_forState(UIImage::imageNamed("fans"), UIControlStateNormal);
  // The selected image is "eachfans" when isFollow is set, "fansed" otherwise.
  button->setImage_forState(UIImage::imageNamed(user->isFollow ? "eachfans" : "fansed"), UIControlStateSelected);
  // followOther sends this tag, turned into text, as the user id.
  button->setTag(userId);
  FollowToggle::showOn(*button, user->user_id.value_or(""), user->isFollowed);
  const std::weak_ptr<LikeViewController> weak = self();
  button->addTarget_action_forControlEvents(self(), "followOther:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (const auto screen = weak.lock()) screen->followOther(sender);
                                            });
  // The signed-in user's own row shows no follow button.
  button->setHidden(user->user_id.value_or("") == SignedInAccount::userId().value_or(""));
  row->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

void LikeViewController::followOther(UIControl& sender) {
  const auto* toggle = dynamic_cast<DigButton*>(&sender);
  // The toggle has flipped itself: it shows the state asked for.
  const bool follow = toggle && toggle->digStatus() == 1;
  const std::weak_ptr<LikeViewController> weak = self();
  FollowToggle::send(sender, std::to_string(sender.tag()), follow,
                     FollowToggle::applyingTo(weak, &LikeViewController::applyFollowing));
}

void LikeViewController::applyFollowing(const FollowToggle::FollowingChange& change) {
  // The table is reloaded only when applyToUsersOf reports a change and only once it exists, since
  // tableView_ is read directly rather than through the lazy getter.
  if (change.applyToUsersOf(likeArray_) && tableView_) tableView_->reloadData();
}

// The id is the tag that tableView_cellForRowAtIndexPath gave this avatar.
std::optional<NSInteger> LikeViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) { return avatar.tag(); }
