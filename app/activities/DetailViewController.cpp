/*
 * Runs an activity's detail page as one grouped table. Section 0's header shows the poster,
 * counts, dates and the join button, plus tabs: works (status_ 0), participants (status_ 1), and
 * details, which opens the activity's web page in a blur modal. Pull-down rereads the activity and
 * the signed-in user and restarts the current tab's list; pull-up asks that tab's next page
 * through its ListPaging, which drops any answer it no longer counts. While a page loads, the page
 * (and, for works, the header tabs) takes no touches. Notifications about uploads, deletions,
 * follows, likes, activity and participant changes and held comments keep the records in step with
 * other screens, and a CommentInputBar sends comments on works.
 */
#include "app/activities/DetailViewController.h"

#include <cstdlib>

#include "app/activities/ActivityJoin.h"
#include "app/activities/CommentInputBar.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/WorkSharing.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/base/server/ActivityChange.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/model/HuodongMFObject.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/SentWords.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/CountText.h"
#include "app/base/util/PerformBlockAfterDelay.h"
#include "app/base/util/RunOnMain.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/CommentHeadTableViewCell.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/people/WorkCards.h"
#include "app/publishing/UploadNotifications.h"
#include "app/works/SquareImageCell.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/BlurModalView.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSURLRequest.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIWebView.h"

namespace {

// What tells a participant from another when pages overlap: their user id.
std::string participantKey(const std::shared_ptr<HuodongMFObject>& participant) {
  // Rows with no user or no user id all share the empty key.
  return participant && participant->user ? participant->user->user_id.value_or("") : std::string();
}

// kTopBar is the space left above the table. The 0.1 heights stand for headers and footers that
// should take no visible room.
constexpr CGFloat kTopBar = 64;
constexpr CGFloat kNoHeight = 0.1;
constexpr CGFloat kToggleHeaderHeight = 40;
// The poster header is 0.8 of the screen width tall, e.g. 256 points on a 320-point screen.
constexpr CGFloat kHeaderRatio = 0.8;
constexpr CGFloat kGapFooter = 21;
constexpr CGFloat kDetailDrop = 30;
constexpr CGFloat kDetailInsetWidth = 25;
constexpr CGFloat kDetailInsetHeight = 50;

// A missing optional string reads as empty.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

CGFloat screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

}  // namespace

// Only the id is known at this point: the record holds just activity_id until a read fills in its
// state.
std::shared_ptr<DetailViewController> DetailViewController::initWithActivityId(const std::string& activityId) {
  auto controller = std::make_shared<DetailViewController>();
  auto huodong = HuoDongObject::init();
  huodong->activity_id = activityId;
  controller->huodong_ = std::move(huodong);
  controller->activityID_ = activityId;
  return controller;
}

DetailViewController::DetailViewController() = default;

void DetailViewController::setHuodong(const std::shared_ptr<HuoDongObject>& huodong) {
  // The page keeps its own record, built from the caller's; a null record gives an empty one.
  // activityID_ is not set here.
  huodong_ = huodong ? std::make_shared<HuoDongObject>(*huodong) : HuoDongObject::init();
}

DetailViewController::~DetailViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

std::weak_ptr<DetailViewController> DetailViewController::weakSelf() {
  // Needs the controller to be owned by a shared_ptr already. The cast lets blocks keep a weak
  // pointer and still call this class's members.
  return std::static_pointer_cast<DetailViewController>(shared_from_this());
}

std::vector<std::shared_ptr<SquareObject>>& DetailViewController::works() { return huodong_->groupListArray; }

std::shared_ptr<SquareObject> DetailViewController::workAt(NSInteger index) const {
  const auto& list = huodong_->groupListArray;
  // An index that is out of range, negatives included, gives null, so a row of a list that changed
  // meanwhile reads nothing.
  if (index < 0 || index >= static_cast<NSInteger>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

// With no bar yet, the page reports the system keyboard, just as a new bar starts.
bool DetailViewController::iskeyBoard() const { return inputBar_ ? inputBar_->iskeyBoard() : true; }

std::shared_ptr<ZavoAtTextView> DetailViewController::textView() const {
  return inputBar_ ? inputBar_->textView() : nullptr;
}

void DetailViewController::prepareData() {
  // Opens on the works tab, in grid view, with the participants not yet read.
  status_ = 0;
  isLargePic_ = false;
  isZavofanLoaded_ = false;
}

void DetailViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const auto weak = weakSelf();
  auto& center = NSNotificationCenter::defaultCenter();
  // The upload's start comes from its own queue: the banner is built on main.
  const auto observe = [&](const char* name, void (DetailViewController::*handler)(const NSNotification&)) {
    // Each note is copied into the main-thread hop and reaches its handler only while the page
    // still lives.
    center.addObserver(shared_from_this(), name, [weak, handler](const NSNotification& note) {
      RunOnMain::run([weak, handler, note] {
        if (const auto self = weak.lock()) ((*self).*handler)(note);
      });
    });
  };
  observe(ZavoUploadDidStartNotification, &DetailViewController::handlerUploadStart);
  observe(ZavoUploadDidProgressingNotification, &DetailViewController::handlerUploadProgress);
  observe(ZavoUploadDidFinishNotification, &DetailViewController::handlerUploadFinish);
  observe(ZavoUploadDidFailNotification, &DetailViewController::handlerUploadFail);
  // A work deleted anywhere (here or on its detail page) leaves the works.
  DeleteItem::observe(shared_from_this(), [weak](const std::string& groupId) {
    if (const auto self = weak.lock()) self->deletedWork(groupId);
  });
  // Someone followed or unfollowed on another screen shows so here too.
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    if (const auto self = weak.lock()) self->applyFollowing(change);
  });
  // A work liked or unliked on another screen shows so here too.
  WorkLikes::observe(shared_from_this(), [weak](const WorkLikes::LikeChange& change) {
    if (const auto self = weak.lock()) self->applyLike(change);
  });
  // The activity's state (a join) or a participant's review learnt on
  // another screen, or by a read that settled a write whose ending was
  // unknown, shows here too.
  center.addObserver(shared_from_this(), ActivityChange::kActivityChangedNotification,
                     [weak](const NSNotification& note) {
                       if (const auto self = weak.lock()) self->applyActivityChange(note);
                     });
  ActivityChange::observeParticipants(shared_from_this(), [weak](const ActivityChange::ParticipantChange& change) {
    if (const auto self = weak.lock()) self->applyParticipantChange(change);
  });
  // A comment found held after its ending was unknown shows here too.
  SentWords::observeHeld(shared_from_this(), [weak](const SentWords::Held& held) {
    const auto self = weak.lock();
    // The block answers false once the page is gone; otherwise it answers with what showHeldWords
    // returns.
    return self && self->showHeldWords(held);
  });
  prepareData();
  setAutomaticallyAdjustsScrollViewInsets(false);
  view()->setBackgroundColor(UIColor::rgb255(239, 239, 244));
  view()->addSubview(tableView());
  tableView()->setScrollsToTop(true);
  // The bar lives on this view and files kept words under the activity table. Sends go to
  // sendWorkComment with the work the bar was opened for.
  inputBar_ = CommentInputBar::initWithHostView(view());
  inputBar_->setCommentTable(WorkTables::kActivity);
  inputBar_->setOnSend([weak](const std::shared_ptr<SquareObject>& work, const std::string& comment) {
    if (const auto self = weak.lock()) self->sendWorkComment(work, comment);
  });
  // Sharing reads the works through this block each time, so it sees the current list, or an empty
  // one once the page is gone.
  workSharing_ = WorkSharing::initWithWorks([weak] {
    const auto self = weak.lock();
    return self ? self->huodong_->groupListArray : std::vector<std::shared_ptr<SquareObject>>{};
  });
  // Participants start empty; their first page fills them.
  huodong_->joinedArray.clear();
}

std::shared_ptr<UITableView> DetailViewController::tableView() {
  // The table is built once, on first call, from the view's bounds less the 64-point top bar.
  // Every cell class and nib is registered before the refresh header and footer are hooked to
  // PullDown and PushUp.
  if (tableView_) return tableView_;
  const CGRect bounds = view()->bounds();
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, kTopBar, bounds.size.width, bounds.size.height - kTopBar), UITableViewStyle::Grouped);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  SelfTableViewCell::registerLayoutClass();
  SquCommentTableViewCell::registerLayoutClass();
  CommentHeadTableViewCell::registerLayoutClass();
  MoreTableViewCell::registerLayoutClass();
  SquareImageCell::registerLayoutClass();
  ZavoFanTableViewCell::registerLayoutClass();
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarFollowButton>("avatarCell");
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle("SquareImageCell"), "imageCell");
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle("SelfTableViewCell"), "selfTableViewCell");
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle("SquCommentTableViewCell"), "squComment");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithDigButton>("buttonCell");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAdjustableHeightLabel>("contentCell");
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>("tableViewCell");
  tableView_->registerClass_forCellReuseIdentifier<LikeLIstTableViewCell>("likePeopleList");
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle("CommentHeadTableViewCell"), "commentHead");
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(ZavoFanTableViewCell::kLayoutName),
                                                 "zavofanCell");
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle("MoreTableViewCell"), "moreCell");
  const auto self = std::static_pointer_cast<DetailViewController>(shared_from_this());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  Refresh::addHeaderWithTarget_action(*tableView_, self, &DetailViewController::PullDown);
  Refresh::addFooterWithTarget_action(*tableView_, self, &DetailViewController::PushUp);
  return tableView_;
}

void DetailViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kTitle);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, animated);
  const auto weak = weakSelf();
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithImage_style_target_action(
      UIImage::imageNamed("3dot"), UIBarButtonItemStyle::Plain, shared_from_this(), "shareActivity",
      [weak](UIBarButtonItem&) {
        if (const auto self = weak.lock()) self->shareActivity();
      }));
  // Only the first appearance starts a pull-down. PullDown on the works tab sets isLoaded_, so
  // coming back from a pushed screen keeps the list.
  if (!isLoaded_) Refresh::headerBeginRefreshing(*tableView());
}

void DetailViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kTitle);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
}

void DetailViewController::setPageTakesTouches(bool on) { view()->setUserInteractionEnabled(on); }

void DetailViewController::setHeaderTabsTakeTouches(bool on) {
  // Remembered because each reload builds a new section-0 header, which reapplies this flag. With
  // no header yet, only the flag changes.
  headerTabsTakeTouches_ = on;
  if (!header_) return;
  if (const auto button = header_->detailButton()) button->setUserInteractionEnabled(on);
  if (const auto button = header_->zavofanButton()) button->setUserInteractionEnabled(on);
}

void DetailViewController::reloadActivity() {
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  parameters["actId"] = activityID_;
  const auto weak = weakSelf();
  PublicMethod::getActivityWithParameters_competionBlock_responseBlock(
      parameters,
      [weak](std::shared_ptr<HuoDongObject> fresh) {
        const auto self = weak.lock();
        // Only a non-null record changes the page. takeStateOf copies the server's state into the
        // page's record before the table redraws.
        if (!self || !fresh) return;
        self->huodong_->takeStateOf(*fresh);
        self->tableView()->reloadData();
        // The lists that show this activity take the server's state into their own records.
        ActivityChange::post(*self->huodong_);
      },
      nullptr);
}

void DetailViewController::PullDown() {
  // request_ false marks a page as on its way; an answer, or PushUp finding nothing left, sets it
  // true again.
  request_ = false;
  // The header shows the activity as it is now (join state, counts), not as
  // the list that opened the page last saw it; a record read just before
  // the page opened is told to the lists as it is.
  if (huodongJustRead_) {
    huodongJustRead_ = false;
    ActivityChange::post(*huodong_);
  } else {
    reloadActivity();
  }
  const auto weak = weakSelf();
  // The signed-in user is read again on each pull-down and kept in user_ only while the page
  // lives; signed out, the ask goes with an empty id.
  const std::string userId = SignedInAccount::userId().value_or("");
  PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
      userId,
      [weak](std::shared_ptr<UserObject> user) {
        if (const auto self = weak.lock()) self->user_ = std::move(user);
      },
      nullptr);
  // The works tab blocks the header tabs and the page, then asks its first page. The participants
  // tab does the same with its own list but leaves the tabs alone. Any other status only stops the
  // header spinner.
  if (status_ == 0) {
    isLoaded_ = true;
    setHeaderTabsTakeTouches(false);
    setPageTakesTouches(false);
    // A next page on its way is dropped with its answer.
    Refresh::footerEndRefreshing(*tableView());
    requestWorksPage(worksPaging_.first());
  } else if (status_ == 1) {
    // Marked loaded before selectZavofan, so that call schedules a reload instead of starting
    // another header refresh, which would come straight back here.
    isZavofanLoaded_ = true;
    selectZavofan();
    setPageTakesTouches(false);
    Refresh::footerEndRefreshing(*tableView());
    requestParticipantsPage(participantsPaging_.first());
  } else {
    Refresh::headerEndRefreshing(*tableView());
  }
}

void DetailViewController::PushUp() {
  request_ = false;
  // In grid view, with more than one works page taken, row 1 of section 1 is redrawn with request_
  // now false before the next page is asked.
  if (status_ == 0 && !isLargePic_ && !works().empty() && worksPaging_.pagesTaken() > 1) {
    tableView()->reloadRowsAtIndexPaths_withRowAnimation({NSIndexPath::indexPathForRow_inSection(1, 1)},
                                                         UITableViewRowAnimation::None);
  }
  // Each tab asks its next page while the server says there are more, one
  // at a time: a page past the last would only hold the page and turn the
  // spinner for an empty answer.
  if (status_ == 0) {
    const auto read = worksPaging_.next();
    if (!read) {
      Refresh::footerEndRefreshing(*tableView());
      // Nothing is left to ask, so request_ goes back to true, as after an answer.
      request_ = true;
      return;
    }
    setHeaderTabsTakeTouches(false);
    setPageTakesTouches(false);
    requestWorksPage(*read);
  } else if (status_ == 1) {
    const auto read = participantsPaging_.next();
    if (!read) {
      Refresh::footerEndRefreshing(*tableView());
      return;
    }
    setPageTakesTouches(false);
    requestParticipantsPage(*read);
  } else {
    Refresh::footerEndRefreshing(*tableView());
  }
}

void DetailViewController::requestWorksPage(const ListPaging::Read& read) {
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  parameters["actId"] = activityID_;
  worksPaging_.addTo(parameters, read);
  parameters["display"] = "1";
  const bool firstPage = read.isFirstPage();
  // The list block and the info block fill one shared Answer with rows, total count and total
  // pages; the completion block reads them from there.
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<SquareObject>>>();
  const auto weak = weakSelf();
  PublicMethod::getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
      parameters,
      [answer](std::optional<std::vector<std::shared_ptr<SquareObject>>> list) {
        if (list) answer->rows = std::move(*list);
      },
      [weak, read, firstPage, answer](bool success, const std::string&) {
        const auto self = weak.lock();
        // An answer the paging no longer counts, such as one for a next page asked before a
        // pull-down, is dropped whole, touch state included, so the newer read decides it.
        if (!self || !self->worksPaging_.counts(read)) return;
        if (success) {
          // atoi reads a missing or non-numeric count as 0.
          self->imageTotalCount_ = std::atoi(answer->totalCount.c_str());
          // An empty first page leaves the works listed.
          self->worksPaging_.tookInto(read, std::move(answer->rows), answer->totalPages, self->works(),
                                      WorkCards::workKey, ListPaging::EmptyFirstPage::Keeps);
        } else {
          self->worksPaging_.failed(read);
        }
        // The details and participants tabs take touches again whatever the
        // answer: a failed page must not leave them dead.
        self->setHeaderTabsTakeTouches(true);
        // Only a first page's outcome reaches worksRead_; later pages leave it as it was.
        if (firstPage) self->worksRead_.answered(success);
        // No page is on its way any more: the "more" row stops its spinner,
        // also after a pull-down that failed.
        self->request_ = true;
        self->setPageTakesTouches(true);
        // The header spinner belongs to the first page only; the footer spinner is ended after any
        // page.
        if (firstPage) Refresh::headerEndRefreshing(*self->tableView());
        Refresh::footerEndRefreshing(*self->tableView());
        self->tableView()->reloadData();
      },
      [answer](const std::string& totalCount, const std::string& totalPage) {
        answer->totalCount = totalCount;
        answer->totalPages = std::atoi(totalPage.c_str());
      });
}

void DetailViewController::requestParticipantsPage(const ListPaging::Read& read) {
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  // The first page asks by activityID_, later pages by the record's activity_id. activityID_ is
  // set only by initWithActivityId, so on a page given its record through setHuodong the two can
  // differ.
  parameters["actId"] = read.isFirstPage() ? activityID_ : text(huodong_->activity_id);
  participantsPaging_.addTo(parameters, read);
  const bool firstPage = read.isFirstPage();
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<HuodongMFObject>>>();
  const auto weak = weakSelf();
  PublicMethod::getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
      parameters,
      [answer](std::optional<std::vector<std::shared_ptr<HuodongMFObject>>> list) {
        if (list) answer->rows = std::move(*list);
      },
      [weak, read, firstPage, answer](bool success, const std::string&) {
        const auto self = weak.lock();
        // As for works, an answer the paging no longer counts is dropped whole.
        if (!self || !self->participantsPaging_.counts(read)) return;
        if (success) {
          self->zavofanTotalCount_ = std::atoi(answer->totalCount.c_str());
          // An empty first page leaves the participants listed.
          self->participantsPaging_.tookInto(read, std::move(answer->rows), answer->totalPages,
                                             self->huodong_->joinedArray, participantKey,
                                             ListPaging::EmptyFirstPage::Keeps);
        } else {
          self->participantsPaging_.failed(read);
        }
        if (firstPage) self->participantsRead_.answered(success);
        // The participants tab never turns the header tabs off, so only the page's touches come
        // back.
        self->setPageTakesTouches(true);
        self->tableView()->reloadData();
        if (firstPage) Refresh::headerEndRefreshing(*self->tableView());
        Refresh::footerEndRefreshing(*self->tableView());
      },
      [answer](const std::string& totalCount, const std::string& totalPage) {
        answer->totalCount = totalCount;
        answer->totalPages = std::atoi(totalPage.c_str());
      });
}

void DetailViewController::reloadLater() {
  const auto weak = weakSelf();
  // The reload runs kTabReloadDelay later, and only if the page still lives.
  PerformBlockAfterDelay::performBlock_afterDelay(
      nullptr,
      [weak] {
        if (const auto self = weak.lock()) self->tableView()->reloadData();
      },
      kTabReloadDelay);
}

void DetailViewController::selectImageGroup() {
  status_ = 0;
  tableView()->setScrollEnabled(true);
  // Switching back to works reloads the rows; a works list never loaded starts a pull-down first.
  if (!isLoaded_) Refresh::headerBeginRefreshing(*tableView());
  reloadLater();
}

void DetailViewController::selectZavofan() {
  status_ = 1;
  tableView()->setScrollEnabled(true);
  // The first visit starts a pull-down, which marks the tab loaded and calls back here to reload.
  // Later visits only reload.
  if (!isZavofanLoaded_) {
    Refresh::headerBeginRefreshing(*tableView());
    return;
  }
  reloadLater();
}

void DetailViewController::selectDetail() {
  const CGRect bounds = view()->bounds();
  // Each tap builds a new container and web view. The container is 25 points narrower and 50
  // shorter than the view, and its centre sits 30 points below the view's.
  auto container = UIView::initWithFrame(CGRectMake(0, 0, bounds.size.width - kDetailInsetWidth,
                                                    bounds.size.height - kDetailInsetHeight));
  container->setCenter(CGPointMake(view()->center().x, view()->center().y + kDetailDrop));
  container->setBackgroundColor(UIColor::clearColor());
  container->layer()->setCornerRadius(10);
  container->layer()->setBorderColor(UIColor::blackColor());
  container->layer()->setBorderWidth(2);
  // The page lies within its bordered container, below a 4-point margin, and
  // follows it when the modal view fits it to the screen.
  detailWebView_ = UIWebView::initWithFrame(
      CGRectMake(0, 4, container->bounds().size.width, container->bounds().size.height - 4));
  detailWebView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  detailWebView_->setScalesPageToFit(true);
  detailWebView_->scrollView()->setShowsHorizontalScrollIndicator(false);
  detailWebView_->loadRequest(NSURLRequest::requestWithURL(text(huodong_->detailUrl)));
  container->addSubview(detailWebView_);
  detailModal_ = BlurModalView::initWithViewController_view(shared_from_this(), container);
  detailModal_->show();
}

void DetailViewController::collectionSelect() {
  isLargePic_ = false;
  isLargeIcon_ = false;
  tableView()->reloadData();
}

void DetailViewController::largeSelect() {
  isLargePic_ = true;
  isLargeIcon_ = true;
  tableView()->reloadData();
}

NSUInteger DetailViewController::getSubStringShowNumsInStringBy_andSubstring(const std::string& text,
                                                                              const std::string& piece) {
  // An empty piece gives 0 instead of looping forever. Otherwise matches do not overlap, since
  // each search resumes past the last match: "aaaa" holds "aa" twice.
  if (piece.empty()) return 0;
  NSUInteger count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// ---- Sections

std::optional<NSInteger> DetailViewController::numberOfSectionsInTableView(UITableView&) {
  // The participants tab has two sections: an empty one that carries the poster header, then the
  // list. The works tab's count comes from worksSections.
  if (status_ == 1) return 2;
  return worksSections();
}

NSInteger DetailViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  // Participants: section 0 has no rows, and section 1 holds them all.
  if (status_ == 1) return section == 0 ? 0 : participantRows();
  return worksRows(section);
}

std::shared_ptr<UITableViewCell> DetailViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath) {
  if (status_ == 1) return participantCell(tableView, indexPath);
  return worksCell(tableView, indexPath);
}

std::optional<CGFloat> DetailViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                               const NSIndexPath& indexPath) {
  // Every participant row is 70 points tall.
  if (status_ == 1) return 70;
  return worksRowHeight(indexPath);
}

std::shared_ptr<UIView> DetailViewController::tableView_viewForHeaderInSection(UITableView& tableView,
                                                                               NSInteger section) {
  if (section == 0) {
    // Section 0's header is built anew on each call and kept in header_, so
    // setHeaderTabsTakeTouches reaches the header now on screen.
    header_ = PerCtrTableViewCell::instancePerCtr();
    if (!header_) return nullptr;
    header_->setFrame(CGRectMake(0, 0, screenWidth(), screenWidth() * kHeaderRatio));
    const auto& activity = *huodong_;
    // When no poster address can be made, the background image keeps what the layout gave it.
    if (const auto poster = PublicMethod::getImageP350AddressWithSuburl(text(activity.postImageURL)))
      header_->bgImageView()->setImageWithURL_placeholderImage_options(*poster, nullptr,
                                                                       ImageLoadRefreshCached | ImageLoadCacheMemoryOnly);
    header_->setStatus(status_);
    if (const auto label = header_->nameLabel()) label->setText(text(activity.title));
    if (const auto label = header_->zavoFanCount()) label->setText(CountText::full(activity.joinedNumber, ""));
    if (const auto label = header_->imageCount()) label->setText(CountText::full(activity.joinedPhotoNumber, ""));
    if (const auto label = header_->timeLabel())
      label->setText(TimeText::span(activity.start_time, activity.end_time, "--"));
    const auto weak = weakSelf();
    if (const auto join = header_->joinGameButton()) {
      // The title and action follow the user's relationship to the activity: joined users upload,
      // pending and rejected users see a disabled state, and anyone else can join. The checks
      // after this can override these.
      const auto relation = activity.self_activityRelationship;
      if (relation == ActivityRelationshipJoined) {
        join->setTitle_forState("上传作品", UIControlStateNormal);
        join->addTarget_action_forControlEvents(shared_from_this(), "publishImage", UIControlEventTouchUpInside,
                                                [weak](UIControl&) {
                                                  if (const auto self = weak.lock()) self->publishImage();
                                                });
      } else if (relation == ActivityRelationshipPending) {
        // A state, not an action: shown as the closed sign-up is, taking no taps.
        join->setTitle_forState("等待审核", UIControlStateNormal);
        join->setEnabled(false);
      } else if (relation == ActivityRelationshipRejected) {
        join->setTitle_forState("已被拒绝", UIControlStateNormal);
        join->setEnabled(false);
      } else {
        join->setTitle_forState("参加活动", UIControlStateNormal);
        join->setTitle_forState("等待审核", UIControlStateSelected);
        join->addTarget_action_forControlEvents(shared_from_this(), "joinGame:", UIControlEventTouchUpInside,
                                                [weak](UIControl& sender) {
                                                  if (const auto self = weak.lock())
                                                    self->joinGame(static_cast<UIButton&>(sender));
                                                });
      }
      // A closed sign-up disables the button only for users who have not joined; joined users can
      // still upload.
      if (activity.time_status == 0 && relation == ActivityRelationshipNotJoined) {
        join->setTitle_forState("报名结束", UIControlStateNormal);
        join->setEnabled(false);
      }
      // An ended activity disables the button whatever the relationship; it is checked last, so
      // its title wins.
      if (activity.status == 1) {
        join->setTitle_forState("活动结束", UIControlStateNormal);
        join->setEnabled(false);
      }
      // A header drawn while a join is out waits for its answer too (one
      // closed meanwhile stays closed when the answer comes).
      if (relation == ActivityRelationshipNotJoined) {
        ActivityJoin::follow(*join, activity);
      }
    }
    // Hooks one header tab to its action through a weak pointer; a tab missing from the layout is
    // skipped.
    const auto wire = [&](const std::shared_ptr<UIButton>& button, const char* name, void (DetailViewController::*action)()) {
      if (!button) return;
      button->addTarget_action_forControlEvents(shared_from_this(), name, UIControlEventTouchUpInside,
                                                [weak, action](UIControl&) {
                                                  if (const auto self = weak.lock()) ((*self).*action)();
                                                });
    };
    wire(header_->imageButton(), "selectImageGroup", &DetailViewController::selectImageGroup);
    wire(header_->zavofanButton(), "selectZavofan", &DetailViewController::selectZavofan);
    wire(header_->detailButton(), "selectDetail", &DetailViewController::selectDetail);
    // Reapplies the remembered state, so a header rebuilt while a works page loads still takes no
    // touches.
    setHeaderTabsTakeTouches(headerTabsTakeTouches_);
    return header_;
  }
  // The grid and large-view toggle heads the works section only; every other section gets no
  // header view.
  if (section == 1 && status_ == 0) return worksToggleHeader(tableView);
  return nullptr;
}

std::shared_ptr<UIView> DetailViewController::worksToggleHeader(UITableView& tableView) {
  // Rebuilt on each call. The two buttons split the table's width, 160 points each on a 320-point
  // table, and their icons follow isLargeIcon_.
  const CGFloat width = tableView.bounds().size.width;
  auto header = UIView::initWithFrame(CGRectMake(0, 0, width, kToggleHeaderHeight));
  const auto weak = weakSelf();
  collectionBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
  collectionBtn_->setFrame(CGRectMake(0, 0, width / 2, kToggleHeaderHeight));
  collectionBtn_->setTag(kGridToggleTag);
  collectionBtn_->setBackgroundColor(UIColor::whiteColor());
  collectionBtn_->setImage_forState(UIImage::imageNamed(isLargeIcon_ ? "gcolor2" : "gcolor"), UIControlStateNormal);
  collectionBtn_->addTarget_action_forControlEvents(shared_from_this(), "collectionSelect", UIControlEventTouchUpInside,
                                                    [weak](UIControl&) {
                                                      if (const auto self = weak.lock()) self->collectionSelect();
                                                    });
  largeBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
  largeBtn_->setFrame(CGRectMake(width / 2, 0, width / 2, kToggleHeaderHeight));
  largeBtn_->setTag(kLargeToggleTag);
  largeBtn_->setBackgroundColor(UIColor::whiteColor());
  largeBtn_->setImage_forState(UIImage::imageNamed(isLargeIcon_ ? "bcolor2" : "bcolor"), UIControlStateNormal);
  largeBtn_->addTarget_action_forControlEvents(shared_from_this(), "largeSelect", UIControlEventTouchUpInside,
                                               [weak](UIControl&) {
                                                 if (const auto self = weak.lock()) self->largeSelect();
                                               });
  header->addSubview(collectionBtn_);
  header->addSubview(largeBtn_);
  return header;
}

std::optional<CGFloat> DetailViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger section) {
  if (section == 0) return screenWidth() * kHeaderRatio;
  // With no works there is no toggle, so its header shrinks to 0.1.
  if (section == 1 && status_ == 0) return works().empty() ? kNoHeight : kToggleHeaderHeight;
  return kNoHeight;
}

std::shared_ptr<UIView> DetailViewController::tableView_viewForFooterInSection(UITableView&, NSInteger) {
  // The footer is 4 points wider than the screen and starts 2 points left of it, so its side
  // borders fall off-screen and only the top and bottom lines show.
  auto footer = UIView::initWithFrame(CGRectMake(-2, 0, screenWidth() + 4, 10));
  footer->setBackgroundColor(UIColor::clearColor());
  footer->layer()->setBorderWidth(0.5);
  footer->layer()->setBorderColor(UIColor::rgb255(166, 166, 166, 0.4));
  return footer;
}

std::optional<CGFloat> DetailViewController::tableView_heightForFooterInSection(UITableView&, NSInteger section) {
  const auto count = static_cast<NSInteger>(works().size());
  // The gap footer shrinks to 0.1 after the section whose index is one less than the works count,
  // and after section 0 in large view; the rest get 21 points. With 3 works, section 2 gets 0.1.
  if (section == count - 1) return kNoHeight;
  if (isLargePic_ && section == 0) return kNoHeight;
  return kGapFooter;
}
