/*
 * Shows a list of activities as a gallery of tiles that forms the section header of a grouped
 * table that does not scroll; the table's pull-down reads the first page. Pages come through
 * requestPage, and paging_ decides which answers still count. A first page replaces dataArray_,
 * later pages are appended by id, and scrolling to the gallery's end asks for the next page. Three
 * observers keep the records in step: the start-up list, ActivityChange posts, and finished
 * uploads into a listed activity. Gallery item 0 is a placeholder with no height, so item n shows
 * dataArray_[n-1].
 */
#include "app/activities/BaseActivityViewController.h"

#include <algorithm>
#include <cstdlib>

#include "app/activities/DetailViewController.h"
#include "app/activities/GalleryTileFilling.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/activities/ZZGallerySliderLayout.h"
#include "app/base/server/ActivityChange.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/RunOnMain.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/ZavoTitleView.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScrollEdge.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

namespace {

// Heights of the navigation bar and tab bar that the table fits between; kTopBar also shortens the
// gallery and shifts the end-of-scroll test.
constexpr CGFloat kTopBar = 64;
constexpr CGFloat kTabBar = 49;
// How far below the gallery's scroll offset the end label is centred when it is first made.
constexpr CGFloat kEndLabelDrop = 350;
constexpr CGFloat kLabelHeight = 50;
constexpr CGFloat kLabelMargin = 20;
constexpr CGFloat kLabelFontSize = 18;
// Item 0 has no height, item 1 (the front tile) is 240 high, and every later tile is 100.
constexpr CGFloat kPlaceholderHeight = 0;
constexpr CGFloat kFrontTileHeight = 240;
constexpr CGFloat kTileHeight = 100;
constexpr CGFloat kTitleViewWidth = 80;
constexpr CGFloat kTitleViewHeight = 30;
// The two orientation values shouldAutorotateToInterfaceOrientation accepts.
constexpr NSInteger kLandscapeLeft = 3;
constexpr NSInteger kLandscapeRight = 4;

UIColor pageBackground() { return UIColor::colorWithRed_green_blue_alpha(0.937255, 0.937255, 0.956863, 1); }

CGSize screenSize() { return UIScreen::mainScreen().bounds().size; }

// For example, a 667-point-high screen gives 667 - 64 = 603.
CGFloat galleryHeight() { return screenSize().height - kTopBar; }

// Builds a white, centred label that wraps by character, 20 points narrower than width and 50
// high. It serves both the empty text and the end text, and callers place it themselves.
std::shared_ptr<UILabel> makeNoticeLabel(CGFloat width, const std::string& text) {
  auto label = UILabel::initWithFrame(CGRectMake(0, 0, width - kLabelMargin, kLabelHeight));
  label->setNumberOfLines(0);
  label->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  label->setFont(UIFont::systemFontOfSize(kLabelFontSize));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setTextColor(UIColor::whiteColor());
  label->setBackgroundColor(UIColor::clearColor());
  label->setText(text);
  return label;
}

// A missing id becomes the empty string.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

}  // namespace

// Valid only once a shared_ptr owns the controller, as shared_from_this requires.
std::weak_ptr<BaseActivityViewController> BaseActivityViewController::weakSelf() {
  return std::static_pointer_cast<BaseActivityViewController>(shared_from_this());
}

void BaseActivityViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  prepareData();
  // Building the table here also installs the pull-down header whose action is PullDown.
  view()->addSubview(tableView());
  const auto weak = weakSelf();
  NSNotificationCenter::defaultCenter().addObserver(
      shared_from_this(), GetHuoDongInfoNotification, [weak](const NSNotification& note) {
        // Every observer captures the controller weakly and does nothing once it is gone.
        if (const auto self = weak.lock()) self->getHuodongArray(note);
      });
  // An activity page or another list learnt an activity's new state: the
  // tiles of that activity show it, their participants kept.
  NSNotificationCenter::defaultCenter().addObserver(
      shared_from_this(), ActivityChange::kActivityChangedNotification, [weak](const NSNotification& note) {
        const auto self = weak.lock();
        // Reloads only when some record in this list took the change and the gallery exists.
        if (self && ActivityChange::applyTo(note, self->dataArray_) && self->galleryCollectionView_) {
          self->galleryCollectionView_->reloadData();
        }
      });
  // A work published into a listed activity (from its tile, its page or a
  // retry): the activity's counts are read again, and its tiles take them
  // through the change above.
  NSNotificationCenter::defaultCenter().addObserver(
      shared_from_this(), ZavoUploadDidFinishNotification, [weak](const NSNotification& note) {
        // The work moves to the main queue before it touches dataArray_; the upload's form goes
        // along in the capture.
        RunOnMain::run([weak, form = note.object] {
          // An upload with no activity gives an empty id, and publishedInto matches nothing to it.
          if (const auto self = weak.lock()) self->publishedInto(UploadRequests::activityOf(form).value_or(""));
        });
      });
}

void BaseActivityViewController::publishedInto(const std::string& activityId) {
  // Asks the server only when a record here has that id, so an upload into an unlisted activity
  // costs no request. The fresh state comes back through the ActivityChange observer above.
  const bool listed = std::any_of(dataArray_.begin(), dataArray_.end(), [&activityId](const auto& activity) {
    return activity && !activityId.empty() && activity->activity_id == activityId;
  });
  if (listed) ActivityChange::readAndPost(activityId);
}

void BaseActivityViewController::prepareData() {
  // Starts empty but marked as having a list, so viewWillAppear still refreshes because the list
  // is empty.
  dataArray_.clear();
  hasList_ = true;
}

void BaseActivityViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // With no list yet, or an empty one, it starts the pull-down read instead of reloading.
  if (!hasList_ || dataArray_.empty()) {
    Refresh::headerBeginRefreshing(*tableView());
    return;
  }
  // The tiles show what their records took meanwhile (ActivityChange).
  if (galleryCollectionView_) galleryCollectionView_->reloadData();
}

bool BaseActivityViewController::shouldAutorotateToInterfaceOrientation(NSInteger orientation) const {
  return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}

// Built once on first use. The frame fits between the bars, for example 667 - 64 - 49 = 554 high.
// The gallery in the section header does the scrolling, so the table itself does not scroll.
std::shared_ptr<UITableView> BaseActivityViewController::tableView() {
  if (tableView_) return tableView_;
  const CGRect bounds = view()->bounds();
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, kTopBar, bounds.size.width, bounds.size.height - kTopBar - kTabBar), UITableViewStyle::Grouped);
  tableView_->setBackgroundColor(pageBackground());
  tableView_->setTag(kTableTag);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->setSeparatorInset(UIEdgeInsetsMake(0, 0, 0, 0));
  tableView_->setScrollEnabled(false);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>("tableViewCell");
  const auto self = std::static_pointer_cast<BaseActivityViewController>(shared_from_this());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  Refresh::addHeaderWithTarget_action(*tableView_, self, &BaseActivityViewController::PullDown);
  return tableView_;
}

// Does nothing after the first call. That first call builds the slider layout and a gallery that
// is screen-wide and galleryHeight tall. Many paths call this before they touch
// galleryCollectionView_ or layout_.
void BaseActivityViewController::initCollectionView() {
  if (galleryCollectionView_) return;
  layout_ = ZZGallerySliderLayout::init();
  const CGSize screen = screenSize();
  galleryCollectionView_ =
      UICollectionView::initWithFrame_collectionViewLayout(CGRectMake(0, 0, screen.width, galleryHeight()), layout_);
  galleryCollectionView_->registerClass_forCellWithReuseIdentifier<ZZGallerySliderCell>(kCellIdentifier);
  galleryCollectionView_->setBackgroundColor(UIColor::blackColor());
  const auto self = std::static_pointer_cast<BaseActivityViewController>(shared_from_this());
  galleryCollectionView_->setDelegate(self);
  galleryCollectionView_->setDataSource(self);
  galleryCollectionView_->setTag(kGalleryTag);
}

std::shared_ptr<UILabel> BaseActivityViewController::emptyLab() {
  if (!emptyLab_) emptyLab_ = makeNoticeLabel(view()->bounds().size.width, kEmptyText);
  return emptyLab_;
}

// A text shows only for an empty list, and only when listRead_.emptyListText gives one; otherwise
// any label already shown is removed.
void BaseActivityViewController::showEmptyState() {
  const auto said =
      dataArray_.empty() ? listRead_.emptyListText(kEmptyText, ListReadState::kFailedRefreshButton) : std::nullopt;
  if (!said) {
    if (emptyLab_) emptyLab_->removeFromSuperview();
    return;
  }
  // The gallery is created first so the label has a centre to sit on.
  initCollectionView();
  const auto label = emptyLab();
  label->setText(*said);
  label->setCenter(galleryCollectionView_->center());
  galleryCollectionView_->addSubview(label);
}

// The end label is placed only when it is first made and the gallery exists; later calls reuse
// that position.
std::shared_ptr<UILabel> BaseActivityViewController::LAB() {
  if (!LAB_) {
    LAB_ = makeNoticeLabel(view()->bounds().size.width, kEndText);
    if (galleryCollectionView_) {
      LAB_->setCenter(CGPointMake(CGRectGetMidX(galleryCollectionView_->frame()),
                                  galleryCollectionView_->contentOffset().y + kEndLabelDrop));
    }
  }
  return LAB_;
}

std::shared_ptr<ZavoTitleView> BaseActivityViewController::titleView() {
  if (!titleView_) titleView_ = ZavoTitleView::initWithFrame(CGRectMake(0, 0, kTitleViewWidth, kTitleViewHeight));
  return titleView_;
}

// Starts the header refresh, whose registered action is PullDown.
void BaseActivityViewController::refresh() { Refresh::headerBeginRefreshing(*tableView()); }

// The refresh button sits in the tab bar controller's navigation item. It is disabled while a page
// read is out and enabled again when an answer counts.
void BaseActivityViewController::setRefreshButtonEnabled(bool enabled) {
  const auto tabs = tabBarController();
  if (!tabs) return;
  if (const auto button = tabs->navigationItem()->rightBarButtonItem()) button->setEnabled(enabled);
}

// Bounds-checked: any index out of range, including the -1 that item 0 would give, returns
// nullptr.
std::shared_ptr<HuoDongObject> BaseActivityViewController::activityAt(NSInteger listIndex) const {
  if (listIndex < 0 || listIndex >= static_cast<NSInteger>(dataArray_.size())) return nullptr;
  return dataArray_[static_cast<std::size_t>(listIndex)];
}

void BaseActivityViewController::reloadAll() {
  tableView()->reloadData();
  if (galleryCollectionView_) galleryCollectionView_->reloadData();
}

void BaseActivityViewController::getHuodongArray(const NSNotification& note) {
  const auto list = std::static_pointer_cast<HuoDongList>(note.sender);
  // The start-up read is the first page of all current activities: the
  // latest activities' list, no other page's; a read of the page's own that
  // is on its way is newer.
  if (!list || style_ != ActivityListStyleAll || requestPath_ != "index" || paging_.reading()) return;
  // The launch list is the square's too: each page joins and changes records of its own.
  dataArray_.clear();
  for (const auto& activity : *list) {
    if (activity) dataArray_.push_back(std::make_shared<HuoDongObject>(*activity));
  }
  hasList_ = true;
  LOG_INFO("activities at start-up: {}", dataArray_.size());
  initCollectionView();
  // The layout takes the record count, not the item count that includes the placeholder.
  layout_->setContentSize(dataArray_.size());
  reloadAll();
  // Records a successful read, so an empty result shows the empty text rather than the failure
  // state.
  listRead_.answered(true);
  // It was asked at this list's page size: the list's next page continues it.
  const Value* pages = note.userInfo.is_object() ? findKey(note.userInfo, "total_page") : nullptr;
  // A missing total_page, or a userInfo that is not an object, gives paging_ 0 pages.
  paging_.shownFirstPage(dataArray_.size(), pages ? static_cast<int>(integerValue(*pages)) : 0);
  showEmptyState();
}

void BaseActivityViewController::PullDown() {
  initCollectionView();
  // Returns the gallery to its top before the first page replaces the list.
  galleryCollectionView_->scrollToItemAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForItem_inSection(0, 0),
                                                                           UICollectionViewScrollPositionTop, true);
  setRefreshButtonEnabled(false);
  // A next page on its way is dropped with its answer.
  requestPage(paging_.first());
}

void BaseActivityViewController::pushUp() {
  // One page at a time: the scroll events while one is on its way ask nothing.
  if (paging_.reading()) return;
  const auto read = paging_.next();
  if (!read) {
    // Every page is here: the end text, no request.
    if (galleryCollectionView_ && paging_.hasFirstPage()) galleryCollectionView_->addSubview(LAB());
    return;
  }
  setRefreshButtonEnabled(false);
  requestPage(*read);
}

// One Answer is shared by three callbacks. The completion block stores the rows, the info block
// stores the page total, and the response block applies both.
void BaseActivityViewController::requestPage(const ListPaging::Read& read) {
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  paging_.addTo(parameters, read);
  parameters["flag"] = style_;
  const bool firstPage = read.isFirstPage();
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<HuoDongObject>>>();
  const auto weak = weakSelf();
  PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
      parameters, requestPath_,
      [answer](std::optional<std::vector<std::shared_ptr<HuoDongObject>>> activities) {
        if (activities) answer->rows = std::move(*activities);
      },
      [weak, read, firstPage, answer](bool success, const std::string& message) {
        const auto self = weak.lock();
        // Nothing happens if the controller is gone or paging_ no longer counts this read, for
        // example a next page overtaken by a pull-down.
        if (!self || !self->paging_.counts(read)) return;
        self->setRefreshButtonEnabled(true);
        if (!success) {
          self->paging_.failed(read);
          // A failed next page only tells paging_ and leaves the screen as it is.
          if (!firstPage) return;
          Refresh::headerEndRefreshing(*self->tableView());
          // A failed list never reads as an empty one.
          self->listRead_.answered(false);
          self->showEmptyState();
          if (!message.empty()) Alert::showAlert(message);
          return;
        }
        // totalPages stays 0 when the info block never ran, and atoi also gives 0 for an
        // unreadable total.
        self->paging_.took(read, answer->rows.size(), answer->totalPages);
        if (firstPage) {
          // A first page replaces the list outright and removes any end label left from the old
          // list.
          self->dataArray_ = std::move(answer->rows);
          self->initCollectionView();
          self->layout_->setContentSize(self->dataArray_.size());
          Refresh::headerEndRefreshing(*self->tableView());
          self->reloadAll();
          self->listRead_.answered(true);
          self->showEmptyState();
          if (self->LAB_) self->LAB_->removeFromSuperview();
          return;
        }
        if (self->LAB_) self->LAB_->removeFromSuperview();
        // An empty next page leaves the list and the layout unchanged.
        if (answer->rows.empty()) return;
        // Appended through ListPaging::appendNew with the id as key; a null record or a missing id
        // gives the empty key.
        ListPaging::appendNew(self->dataArray_, std::move(answer->rows),
                              [](const std::shared_ptr<HuoDongObject>& activity) {
                                return activity ? activity->activity_id.value_or("") : std::string();
                              });
        self->layout_->setContentSize(self->dataArray_.size());
        self->reloadAll();
      },
      [answer](const std::string&, const std::string& totalPage) {
        answer->totalPages = std::atoi(totalPage.c_str());
      });
}

std::shared_ptr<UITableViewCell> BaseActivityViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  return tableView.dequeueReusableCellWithIdentifier_forIndexPath("tableViewCell", indexPath);
}

// The gallery is the table's section header, and the method below gives its height.
std::shared_ptr<UIView> BaseActivityViewController::tableView_viewForHeaderInSection(UITableView&, NSInteger) {
  initCollectionView();
  return galleryCollectionView_;
}

std::optional<CGFloat> BaseActivityViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  // The gallery keeps its own height under the navigation bar: the next
  // page is asked for where that height puts the last activity in front.
  return galleryHeight();
}

NSInteger BaseActivityViewController::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  // One more item than there are records because of the placeholder: 5 activities give 6 items.
  return static_cast<NSInteger>(dataArray_.size()) + 1;
}

std::shared_ptr<UICollectionViewCell> BaseActivityViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  // Drawing any tile takes the end label down; pushUp shows it again when the end is reached.
  if (LAB_) LAB_->removeFromSuperview();
  auto tile = std::dynamic_pointer_cast<ZZGallerySliderCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCellIdentifier, path));
  const auto item = static_cast<NSUInteger>(path.row);
  const auto owner = std::static_pointer_cast<BaseActivityViewController>(shared_from_this());
  // Item 0 gets no activity; item n gets dataArray_[n-1], or nullptr when out of range.
  GalleryTileFilling::fillTile(*tile, item, item == 0 ? nullptr : activityAt(path.row - 1), owner);
  return tile;
}

std::optional<CGSize> BaseActivityViewController::collectionView_layout_sizeForItemAtIndexPath(
    UICollectionView&, UICollectionViewLayout&, const NSIndexPath& path) {
  // For example, row 0 is 0 high, row 1 is 240 and row 5 is 100, all screen-wide.
  const CGFloat height = path.row == 0 ? kPlaceholderHeight : path.row == 1 ? kFrontTileHeight : kTileHeight;
  return CGSizeMake(screenSize().width, height);
}

void BaseActivityViewController::openActivity(const std::shared_ptr<HuoDongObject>& activity, bool hidesBottomBar) {
  // Nothing opens for a null record; without a navigation controller the detail screen is built
  // but never pushed.
  if (!activity) return;
  const auto detail = DetailViewController::initWithActivityId(text(activity->activity_id));
  if (hidesBottomBar) detail->setHidesBottomBarWhenPushed(true);
  detail->setTitle(kDetailTitle);
  detail->setHuodong(activity);
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(detail, true);
}

void BaseActivityViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                         const NSIndexPath& path) {
  // A tap leaves no tile selected behind the activity it opens.
  collectionView.deselectItemAtIndexPath_animated(path, true);
  // Item 0, the placeholder, opens nothing.
  if (path.row < 1) return;
  openActivity(activityAt(path.row - 1), true);
}

// Unlike joinedGame and publishingImage, this uses the tag directly as the list index.
void BaseActivityViewController::push(UIButton& sender) { openActivity(activityAt(sender.tag()), false); }

void BaseActivityViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Only the gallery's scrolling asks for pages; the table carries kTableTag.
  if (scrollView.tag() != kGalleryTag) return;
  const CGFloat contentHeight = scrollView.contentSize().height;
  const CGFloat frameHeight = scrollView.frame().size.height;
  // The last activity in front (or past it), within half a point.
  const bool atEnd = ScrollEdge::reachedEnd(scrollView.contentOffset().y, contentHeight - frameHeight - kTopBar);
  // A gallery shorter than its frame also asks, since it can never reach that offset; pushUp sends
  // nothing while a read is out.
  if (atEnd || contentHeight < frameHeight) pushUp();
}

void BaseActivityViewController::joinedGame(UIButton& sender) {
  LOG_DEBUG("sender.tag-{}", sender.tag());
  // The tag is the gallery item, one ahead of the list index.
  const auto activity = activityAt(sender.tag() - 1);
  if (!activity) return;
  const auto weak = weakSelf();
  // The item is kept so that only this tile is redrawn each time the join changes the record.
  const NSInteger item = sender.tag();
  // The tile is drawn again from the activity as the server holds it.
  ActivityJoin::send(sender, activity, [weak, item] {
    const auto self = weak.lock();
    if (self && self->galleryCollectionView_)
      self->galleryCollectionView_->reloadItemsAtIndexPaths({NSIndexPath::indexPathForItem_inSection(item, 0)});
  });
}

void BaseActivityViewController::publishingImage(UIButton& sender) {
  LOG_DEBUG("sender.tag-{}", sender.tag());
  const auto activity = activityAt(sender.tag() - 1);
  if (!activity) return;
  // Publishes into this activity and not the square. The finished upload comes back through
  // ZavoUploadDidFinishNotification and publishedInto.
  const auto publish = PublishViewController::initForPublishSquOrNot_actID(false, text(activity->activity_id));
  const auto stack = UINavigationController::initWithRootViewController(publish);
  if (const auto navigation = navigationController())
    navigation->presentViewController_animated_completion(stack, true);
}

std::optional<NSInteger> BaseActivityViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  // The avatar's tag is returned as the user id.
  return avatar.tag();
}
