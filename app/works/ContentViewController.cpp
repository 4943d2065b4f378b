/*
 * Shows one work as a table: its images, a header with comment and like counts, and below them
 * either the comment list or the liker list, paged through a footer refresh, with an input bar for
 * comments. viewDidLoad prepares the data, then the navigation button, then the subviews. Each
 * appearance logs an analytics page view and, the first time only, registers weakly held observers
 * for the keyboard, deletions, like changes and held words. Both lists share one request pattern:
 * three server callbacks fill a shared answer, and a take step lets the list's paging decide
 * whether that answer is kept. isComment_ picks which list the tabs and PushUp act on.
 */
#include "app/works/ContentViewController.h"

#include <algorithm>
#include <utility>

#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/SentWords.h"
#include "app/frame/views/CommentSend.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatar.h"
#include "app/frame/views/UITableViewCellWithAvatarAdjustableHeightLabel.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/works/CommentTableViewCell.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "app/works/ImageTableViewCell.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/Log.h"
#include "platform/image/ImageCache.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITableView.h"

namespace {

const UIColor kBackground = UIColor::rgb255(239, 239, 244);
// The status and navigation bars (and a point) above the table's content.
constexpr CGFloat kTopInset = 65;

}  // namespace

// Every observer added in observeOnce is registered under this controller, so one removal here
// drops them all.
ContentViewController::~ContentViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// The group id is kept apart from the fresh ContentObject; prepareData copies it in only when the
// content has none of its own.
std::shared_ptr<ContentViewController> ContentViewController::initWithGroupID_isCustom(const std::string& groupID,
                                                                                       bool isCustom) {
  auto controller = std::make_shared<ContentViewController>();
  controller->contentObject_ = ContentObject::init();
  controller->groupID_ = groupID;
  controller->isCustom_ = isCustom;
  return controller;
}

// An empty group id leaves the content's own groupID to be used as it stands.
std::shared_ptr<ContentViewController> ContentViewController::initWithCustom(bool isCustom) {
  return initWithGroupID_isCustom("", isCustom);
}

// shared_from_this needs the controller to be owned by a shared_ptr, which the factories provide
// through make_shared.
std::shared_ptr<ContentViewController> ContentViewController::self() {
  return std::static_pointer_cast<ContentViewController>(shared_from_this());
}

// Never hands out a null reference: a missing object is replaced by a new, empty ContentObject.
ContentObject& ContentViewController::content() {
  if (!contentObject_) contentObject_ = ContentObject::init();
  return *contentObject_;
}

// ---- Life cycle

void ContentViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // prepareData runs first because it reads the view's width for image heights and sends the first
  // comments request before any subview exists.
  prepareData();
  setupUI();
  setupSubview();
}

std::string ContentViewController::analyticsPageName() const {
  // The same name is used to begin and to end logging, so each begin is matched by its end.
  return isCustom_ ? "广场组详细页面" : "活动组详细页面";
}

void ContentViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(analyticsPageName());
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
  // Called on every appearance; the observing_ flag makes the registration happen once.
  observeOnce();
}

void ContentViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(analyticsPageName());
}

void ContentViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // Words of this work's comments that did not go come back into the bar.
  buttonPanel();
  const std::string group = content().groupID.value_or("");
  // The second argument is true for activity works, so square and activity works keep their words
  // in separate places. A work with no group id gets nothing.
  if (!group.empty()) CommentSend::offerKept(textView_, SentWords::Place::comments(group, !isCustom_));
}

void ContentViewController::observeOnce() {
  // observing_ is never cleared, so a controller registers its observers at most once in its life.
  if (observing_) return;
  observing_ = true;
  // Every closure holds only a weak reference and checks it on each call, so the notification
  // center never keeps the page alive.
  const std::weak_ptr<ContentViewController> weak = self();
  auto& center = NSNotificationCenter::defaultCenter();
  center.addObserver(self(), UIKeyboardWillShowNotification, [weak](const NSNotification& note) {
    if (const auto page = weak.lock()) page->keyboardWillShow(note);
  });
  center.addObserver(self(), UIKeyboardWillHideNotification, [weak](const NSNotification& note) {
    if (const auto page = weak.lock()) page->keyboardWillHide(note);
  });
  // The page goes with its own work only: a deletion settled late (its
  // answer was lost) may come while another work's page shows.
  DeleteItem::observe(self(), [weak](const std::string& groupId) {
    const auto page = weak.lock();
    // Compares the content's optional groupID with the deleted id; a page whose groupID is unset
    // never pops.
    if (page && page->content().groupID == groupId) page->pop();
  });
  WorkLikes::observe(self(), [weak](const WorkLikes::LikeChange& change) {
    if (const auto page = weak.lock()) page->applyLike(change);
  });
  SentWords::observeHeld(self(), [weak](const SentWords::Held& held) {
    const auto page = weak.lock();
    // Reports false when the page is gone, so the held words are not counted as shown.
    return page && page->showHeldWords(held);
  });
}

void ContentViewController::pop() {
  const auto navigation = navigationController();
  if (!navigation) return;
  // On top of the stack: a normal animated pop.
  if (navigation->topViewController() == shared_from_this()) {
    navigation->popViewControllerAnimated(true);
    return;
  }
  // Under another screen: only this page leaves the stack, not the one on top.
  auto screens = navigation->viewControllers();
  // Every occurrence of this page is removed, and the stack is reset without animation so the
  // visible screen stays as it is.
  std::erase(screens, shared_from_this());
  navigation->setViewControllers_animated(screens, false);
}

void ContentViewController::getContent(const NSNotification& note) {
  LOG_INFO("getContent: {}", note.object.dump());
  // A note whose object is not a dictionary leaves the current content untouched.
  if (note.object.is_object()) contentObject_ = ContentObject::parseContentObjectWithDictionay(note.object);
}

void ContentViewController::prepareData() {
  isForward_ = false;
  ContentObject& work = content();
  // Find friends opens the page with a group id only.
  if (work.groupID.value_or("").empty() && !groupID_.empty()) work.groupID = groupID_;

  const CGFloat width = view()->bounds().size.width;
  tableViewCellHeight_.clear();
  // One height per image URL, in the same order. A cached image is scaled to fit. An image not yet
  // on disk gets the view's width, a square placeholder.
  for (const auto& address : work.imageUrlArray) {
    const auto cached = ImageCache::sharedImageCache()->imageFromDiskCacheForKey(address);
    tableViewCellHeight_.push_back(cached ? heightForImage(*cached) : width);
  }

  // The comments' first page, at the size of every page after it.
  requestComments(commentsPaging_.first());

  // tempUser_ carries the signed-in account's id, name and avatar, each an empty string when the
  // account has none.
  tempUser_ = CommentObject::init();
  tempUser_->user->user_id = SignedInAccount::userId().value_or("");
  tempUser_->user->userName = SignedInAccount::userName().value_or("");
  tempUser_->user->avatarURL = SignedInAccount::userAvatar().value_or("");

  work.commentArray.clear();
  work.likeArray.clear();
}

void ContentViewController::setupUI() {
  // Insets are set by hand in tableView() with kTopInset, so the platform must not adjust them as
  // well.
  setAutomaticallyAdjustsScrollViewInsets(false);
  iskeyBoard_ = true;
  view()->setBackgroundColor(kBackground);
  const std::weak_ptr<ContentViewController> weak = self();
  // The three-dot button calls share() only while the page still lives.
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithImage_style_target_action(
      UIImage::imageNamed("3dot"), UIBarButtonItemStyle::Plain, self(), "share", [weak](UIBarButtonItem&) {
        if (const auto page = weak.lock()) page->share();
      }));
}

void ContentViewController::setupSubview() {
  tableView()->setScrollsToTop(true);
  buttonPanel();
  // buttonPanel() above builds the bar before textView_ is touched here.
  textView_->setScrollsToTop(false);
  view()->addSubview(tableView());
  view()->addSubview(buttonPanel());
  // The comments tab is the starting one; headerView() is built now so the tab buttons are wired.
  isComment_ = true;
  headerView();
}

// ---- Views

std::shared_ptr<UITableView> ContentViewController::tableView() {
  if (tableView_) return tableView_;
  tableView_ = UITableView::initWithFrame_style(view()->frame(), UITableViewStyle::Plain);
  // The top inset equals kTopInset so content starts below the status and navigation bars,
  // matching the starting offset below.
  tableView_->setContentInset(UIEdgeInsetsMake(kTopInset, 0, 43, -10));
  // The page opens at the top of its content, below the bars: resting at 0
  // would leave the author's row, and its avatar, under the navigation bar.
  tableView_->setContentOffset(CGPointMake(0, -kTopInset));
  tableView_->setBackgroundColor(kBackground);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->setShowsVerticalScrollIndicator(true);
  tableView_->setDataSource(self());
  tableView_->setDelegate(self());
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(SelfTableViewCell::kNibName),
                                                 "likeList");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatar>("avatarCell");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAdjustableHeightLabel>("contentCell");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarAdjustableHeightLabel>(
      "avatarContentCell");
  tableView_->registerClass_forCellReuseIdentifier<ImageTableViewCell>(ImageTableViewCell::kReuseIdentifier);
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(CommentTableViewCell::kNibName),
                                                 "commentCell");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>("cell");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatar>("dottedAvatarCell");
  // Pulling up at the footer loads the next page of whichever list is shown, through PushUp.
  Refresh::addFooterWithTarget_action(*tableView_, self(), &ContentViewController::PushUp);
  return tableView_;
}

std::shared_ptr<HeaderViewWith4DigButton> ContentViewController::headerView() {
  if (headerView_) return headerView_;
  // The header is as tall as the bar and as wide as the view at the moment it is built.
  headerView_ = HeaderViewWith4DigButton::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, kBarHeight));
  digButton_ = headerView_->digButton();
  commentButton_ = headerView_->commentButton();
  iLikeButton_ = headerView_->iLikeButton();
  downButton_ = headerView_->downButton();
  // The dig button takes no touches, and its action, digState, does nothing.
  digButton_->setUserInteractionEnabled(false);
  const std::weak_ptr<ContentViewController> weak = self();
  // Turns a member function into a button action that holds the page weakly and does nothing once
  // the page is gone.
  const auto action = [weak](void (ContentViewController::*op)(UIControl&)) {
    return [weak, op](UIControl& sender) {
      if (const auto page = weak.lock()) ((*page).*op)(sender);
    };
  };
  commentButton_->addTarget_action_forControlEvents(self(), "commentState:", UIControlEventTouchUpInside,
                                                    action(&ContentViewController::commentState));
  iLikeButton_->addTarget_action_forControlEvents(self(), "forwardState:", UIControlEventTouchUpInside,
                                                  action(&ContentViewController::forwardState));
  digButton_->addTarget_action_forControlEvents(self(), "digState:", UIControlEventTouchUpInside,
                                                action(&ContentViewController::digState));
  return headerView_;
}

void ContentViewController::reloadListSection() {
  // Only section 1, the list, is reloaded. Nothing happens before the table is built.
  if (tableView_) tableView_->reloadSections_withRowAnimation(NSIndexSet{1}, UITableViewRowAnimation::None);
}

void ContentViewController::showCounts() {
  const auto header = headerView();
  // The header shortens the counts itself, and shows a text that is no count as none.
  header->setCommentCount(content().commentCount.value_or(""));
  header->setILikeCount(content().likeCount.value_or(""));
}

// ---- Lists

Value ContentViewController::listParameters(const ListPaging& paging, const ListPaging::Read& read) const {
  // Token and group_id are the same for both lists; the paging object then adds its own page
  // fields for this read.
  Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                      {"group_id", contentObject_ ? contentObject_->groupID.value_or("") : std::string()}};
  paging.addTo(parameters, read);
  return parameters;
}

std::function<void(bool, const std::string&)> ContentViewController::notingGone(
    const std::weak_ptr<ContentViewController>& weak, std::function<void(bool, const std::string&)> outcome) {
  return [weak, outcome = std::move(outcome)](bool success, const std::string& text) {
    // Failure text that says the work was deleted is kept in goneText_ before the wrapped outcome
    // runs, and the outcome runs in every case.
    if (!success && ItemState::saysGone(text, ItemState::Deleted::Work)) {
      if (const auto page = weak.lock()) page->goneText_ = text;
    }
    outcome(success, text);
  };
}

void ContentViewController::requestComments(const ListPaging::Read& read) {
  const std::weak_ptr<ContentViewController> weak = self();
  // The rows, the outcome and the counters arrive through separate callbacks, so they meet in one
  // shared answer.
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<CommentObject>>>();
  // The page is taken once its outcome and its counters are in, whichever comes last.
  const auto take = [weak, read, answer] {
    const auto page = weak.lock();
    // The paging object decides whether this answer is kept in commentArray, keyed by commentKey.
    // When it is not, nothing on screen changes and the footer keeps turning.
    if (!page || !page->commentsPaging_.take(read, *answer, page->content().commentArray, CommentObject::commentKey))
      return;
    if (*answer->success) {
      // The comment count follows the server's total only on success, so a failed read keeps the
      // last count.
      page->content().commentCount = answer->totalCount;
      page->showCounts();
    }
    // A failed list shows its failure line, never "谈谈感觉^_^".
    if (read.isFirstPage()) page->commentsRead_.answered(*answer->success);
    page->reloadListSection();
    Refresh::footerEndRefreshing(*page->tableView());
  };
  auto completion = ListPaging::rowsInto(answer);
  auto response = notingGone(weak, ListPaging::outcomeInto(answer, take));
  auto info = ListPaging::countersInto(answer, take);
  const Value parameters = listParameters(commentsPaging_, read);
  // isCustom_ chooses between the square and the activity comment endpoints, with the same
  // parameters and callbacks.
  if (isCustom_) {
    PublicMethod::getContentCommentWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion,
                                                                                          response, info);
  } else {
    PublicMethod::getActivityContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
        parameters, completion, response, info);
  }
}

void ContentViewController::requestLikers(const ListPaging::Read& read, bool countsLikes) {
  const std::weak_ptr<ContentViewController> weak = self();
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<CommentObject>>>();
  // isCustom_ is copied at request time, so the take step uses the kind the request was sent with.
  const auto take = [weak, read, answer, countsLikes, custom = isCustom_] {
    const auto page = weak.lock();
    if (!page ||
        !page->likersPaging_.take(read, *answer, page->content().likeArray, CommentObject::likerKey))
      return;
    // The like count is updated only for activity works and only when the caller asks:
    // forwardState passes false and PushUp passes true.
    if (*answer->success && countsLikes && !custom) {
      page->content().likeCount = answer->totalCount;
      page->showCounts();
    }
    if (read.isFirstPage()) page->likersRead_.answered(*answer->success);
    page->reloadListSection();
    Refresh::footerEndRefreshing(*page->tableView());
  };
  auto completion = ListPaging::rowsInto(answer);
  auto response = notingGone(weak, ListPaging::outcomeInto(answer, take));
  auto info = ListPaging::countersInto(answer, take);
  const Value parameters = listParameters(likersPaging_, read);
  if (isCustom_) {
    PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion, response,
                                                                                       info);
  } else {
    PublicMethod::getActivityContentLikeWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion,
                                                                                               response, info);
  }
}

// ---- Tabs and paging

void ContentViewController::commentState(UIControl& sender) {
  showCommentArea(true);
  isComment_ = true;
  // For square works, a comment button that is not selected only shows the comment area; no reload
  // and no new request follow.
  if (isCustom_ && !sender.isSelected()) return;
  reloadListSection();
  requestComments(commentsPaging_.first());
}

void ContentViewController::forwardState(UIControl& sender) {
  isComment_ = false;
  showCommentArea(false);
  // Likers are reloaded from their first page only when the like button is selected; otherwise
  // only the area changes.
  if (!sender.isSelected()) return;
  reloadListSection();
  requestLikers(likersPaging_.first(), false);
}

void ContentViewController::digState(UIControl&) {}

void ContentViewController::PushUp() {
  auto& paging = isComment_ ? commentsPaging_ : likersPaging_;
  // next() gives nothing once every page the server reported has been read, and then the footer
  // just stops.
  const auto read = paging.next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  reloadListSection();
  if (isComment_) {
    requestComments(*read);
  } else {
    requestLikers(*read, true);
  }
}

void ContentViewController::PullDown() {
  // A pull-down always goes back to the comments list and its first page, whichever list was
  // shown.
  isComment_ = true;
  // A next page on its way is dropped: the footer stops turning.
  Refresh::footerEndRefreshing(*tableView());
  reloadListSection();
  requestComments(commentsPaging_.first());
}

double ContentViewController::heightForImage(const UIImage& image) {
  const CGSize size = image.size();
  // A zero or negative width would divide by zero, so the view's width is used instead.
  if (size.width <= 0) return view()->bounds().size.width;
  // Scales to the view's width less 16 points, keeping the image's aspect. On a 320-point view, a
  // 600 by 400 image gives 400 × 304 / 600 ≈ 202.7 points.
  return size.height * (view()->bounds().size.width - 16) / size.width;
}
