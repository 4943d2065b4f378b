// The personal centre's table: the profile header and the mode bar over the
// works list (PersonalWorksList), which the screen forwards to.

#include "app/frame/views/BrowserView.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalWorksList.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScrollEdge.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

// Header height for every section after the mode bar's section. It is kept just above zero rather
// than at zero.
constexpr CGFloat kNoHeight = 0.1;
// Height of the mode bar view and its two buttons. The label inside it and the section's reported
// header height use kModeBarHeight instead.
constexpr CGFloat kModeBarViewHeight = 40;
// Zero insets, applied to the table's separators and to the separator inset and layout margins of
// each cell as it is displayed.
constexpr UIEdgeInsets kNoInsets = UIEdgeInsetsMake(0, 0, 0, 0);

}  // namespace

// Builds the table once and returns the same one after that. Its height leaves room for the tab
// bar. shared_from_this requires the screen to already be owned by a shared_ptr. The works list
// registers its cells before the screen becomes delegate and data source, so any later reload can
// dequeue them. Pull-down runs PullDown and pull-up runs PushUp.
const std::shared_ptr<UITableView>& PersonalCenterViewController::tableView() {
  if (tableView_) return tableView_;
  const CGRect screen = UIScreen::mainScreen().bounds();
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, 0, screen.size.width, screen.size.height - kTabBarHeight), UITableViewStyle::Grouped);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->setSeparatorInset(kNoInsets);
  worksList()->registerCells(*tableView_);
  const auto self = std::static_pointer_cast<PersonalCenterViewController>(shared_from_this());
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  tableView_->setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(239.0 / 255, 239.0 / 255, 244.0 / 255, 1));
  Refresh::addHeaderWithTarget_action(*tableView_, self, &PersonalCenterViewController::PullDown);
  Refresh::addFooterWithTarget_action(*tableView_, self, &PersonalCenterViewController::PushUp);
  return tableView_;
}

// Makes the list once. The data getters read the screen's fields on every call, so the list sees
// new works, mode or paging state without being rebuilt. The action callbacks hold the screen
// weakly and do nothing once it is gone.
const std::shared_ptr<PersonalWorksList>& PersonalCenterViewController::worksList() {
  if (worksList_) return worksList_;
  const auto weak = weakSelf();
  PersonalWorksList::Host host;
  // Returns the screen's own vector by reference rather than a snapshot.
  host.works = [this]() -> const std::vector<std::shared_ptr<SquareObject>>& { return groupListArray_; };
  host.isLargePic = [this] { return isLargePic_; };
  host.hasMorePages = [this] { return paging_.hasMore(); };
  host.request = [this] { return request_; };
  host.selfUser = [this] { return user_; };
  host.emptyListText = [this] { return worksRead_.emptyListText(WorkCards::kEmptyText); };
  host.iLike = [weak](DigButton& sender) {
    if (const auto self = weak.lock()) self->iLike(sender);
  };
  host.comment = [weak](DigButton& sender) {
    if (const auto self = weak.lock()) self->comment(sender);
  };
  host.share = [weak](DigButton& sender) {
    if (const auto self = weak.lock()) self->share(sender);
  };
  // Dig taps on cards have no action on this screen.
  host.digGroup = [](DigButton&) {};
  // The list lives no longer than the screen, so it may read the screen's state directly.
  worksList_ = PersonalWorksList::initWithPage_options_host(
      std::static_pointer_cast<PersonalCenterViewController>(shared_from_this()), PersonalWorksList::centreOptions(),
      std::move(host));
  return worksList_;
}

std::shared_ptr<SquareObject> PersonalCenterViewController::workAt(NSInteger index) const {
  // Negative indexes are rejected before the cast, so they cannot wrap to a huge size_t. With 3
  // works, both -1 and 3 give nullptr.
  if (index < 0 || static_cast<std::size_t>(index) >= groupListArray_.size()) return nullptr;
  return groupListArray_[static_cast<std::size_t>(index)];
}

// Every table data-source and delegate call below, apart from section headers and highlighting, is
// answered by the works list.
std::optional<NSInteger> PersonalCenterViewController::numberOfSectionsInTableView(UITableView&) {
  return worksList()->numberOfSections();
}

NSInteger PersonalCenterViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  return worksList()->numberOfRowsInSection(section);
}

std::shared_ptr<UITableViewCell> PersonalCenterViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  return worksList()->cellForRowAtIndexPath(tableView, indexPath);
}

std::optional<CGFloat> PersonalCenterViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                      const NSIndexPath& indexPath) {
  // Row heights are computed from the screen view's width, not the table's.
  return worksList()->heightForRowAtIndexPath(indexPath, view()->bounds().size.width);
}

std::shared_ptr<UIView> PersonalCenterViewController::tableView_viewForHeaderInSection(UITableView&,
                                                                                      NSInteger section) {
  // Section 0 gets the profile header. Section 1 gets the mode bar only when there are works; with
  // none, no view is returned, while the reported height stays kModeBarHeight.
  if (section == 0) return makeHeader();
  if (section == 1 && !groupListArray_.empty()) return makeModeBar();
  return nullptr;
}

std::optional<CGFloat> PersonalCenterViewController::tableView_heightForHeaderInSection(UITableView&,
                                                                                       NSInteger section) {
  if (section == 0) return kHeaderHeight;
  if (section == 1) return kModeBarHeight;
  return kNoHeight;
}

std::shared_ptr<UIView> PersonalCenterViewController::tableView_viewForFooterInSection(UITableView&, NSInteger) {
  // The footer view comes from a static of the list and is the same kind for each section. Its
  // height is asked of the list instance per section.
  return PersonalWorksList::footerView();
}

std::optional<CGFloat> PersonalCenterViewController::tableView_heightForFooterInSection(UITableView&,
                                                                                       NSInteger section) {
  return worksList()->heightForFooterInSection(section);
}

// Built anew each time section 1's header is requested. Each build replaces collectionBtn_ and
// largeBtn_. The width is split in sixths. For a width of 375, the label is 251 wide, the
// collection button sits at x 250 and the large button at x 312.5, each 62.5 wide.
std::shared_ptr<UIView> PersonalCenterViewController::makeModeBar() {
  const CGFloat width = tableView()->bounds().size.width;
  auto bar = UIView::initWithFrame(CGRectMake(0, 0, width, kModeBarViewHeight));
  auto label = UILabel::initWithFrame(CGRectMake(0, 0, width * 2 / 3 + 1, kModeBarHeight));
  // Empty when there is no user, no userdata or no photo_count. worksCountText then gives the
  // label without a number.
  const std::string photos = user_ && user_->userdata ? user_->userdata->photo_count.value_or("") : "";
  label->setText(PersonalProfileHeaderView::worksCountText(photos));
  label->setBackgroundColor(UIColor::whiteColor());
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextColor(UIColor::lightGrayColor());
  bar->addSubview(label);

  const auto weak = weakSelf();
  // The button actions hold the screen weakly, so a tap after the screen is gone does nothing.
  const auto self = shared_from_this();
  collectionBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
  collectionBtn_->setFrame(CGRectMake(width / 6 * 4, 0, width / 6, kModeBarViewHeight));
  collectionBtn_->setTag(kCollectionButtonTag);
  collectionBtn_->setBackgroundColor(UIColor::whiteColor());
  collectionBtn_->addTarget_action_forControlEvents(self, "collectionSelect", UIControlEventTouchUpInside,
                                                    [weak](UIControl&) {
                                                      if (const auto screen = weak.lock()) screen->collectionSelect();
                                                    });
  largeBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
  largeBtn_->setFrame(CGRectMake(width / 6 * 5, 0, width / 6, kModeBarViewHeight));
  largeBtn_->setTag(kLargeButtonTag);
  largeBtn_->setBackgroundColor(UIColor::whiteColor());
  largeBtn_->addTarget_action_forControlEvents(self, "largeSelect", UIControlEventTouchUpInside, [weak](UIControl&) {
    if (const auto screen = weak.lock()) screen->largeSelect();
  });
  // Both images follow isLargeIcon_, which each select handler sets together with isLargePic_. The
  // bar rebuilt on reload therefore shows the current mode.
  largeBtn_->setImage_forState(UIImage::imageNamed(isLargeIcon_ ? "bcolor2" : "bcolor"), UIControlStateNormal);
  collectionBtn_->setImage_forState(UIImage::imageNamed(isLargeIcon_ ? "gcolor2" : "gcolor"), UIControlStateNormal);
  bar->addSubview(collectionBtn_);
  bar->addSubview(largeBtn_);
  return bar;
}

// Switches to grid mode. The full reload rebuilds the mode bar and lets the list re-lay its cards
// through the isLargePic getter.
void PersonalCenterViewController::collectionSelect() {
  isLargePic_ = false;
  isLargeIcon_ = false;
  tableView()->reloadData();
}

void PersonalCenterViewController::largeSelect() {
  isLargePic_ = true;
  isLargeIcon_ = true;
  tableView()->reloadData();
}

// Each card is a square as wide as the screen view, whatever the index.
CGFloat PersonalCenterViewController::cellHeightForIndex(NSInteger) { return view()->bounds().size.width; }

CGFloat PersonalCenterViewController::likePeopleListCellHeight(NSInteger count) {
  return LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(count).height;
}

void PersonalCenterViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  worksList()->didSelectRowAtIndexPath(tableView, indexPath);
}

void PersonalCenterViewController::tableView_didHighlightRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath) {
  // Highlighting goes straight to a static of the list, so it does not need the list instance.
  PersonalWorksList::highlightCard(tableView, indexPath, true);
}

void PersonalCenterViewController::tableView_didUnhighlightRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  PersonalWorksList::highlightCard(tableView, indexPath, false);
}

void PersonalCenterViewController::tableView_willDisplayCell_forRowAtIndexPath(
    UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) {
  // Zeroed on every displayed cell so its separator and margins match the table's.
  cell->setSeparatorInset(kNoInsets);
  cell->setLayoutMargins(kNoInsets);
}

void PersonalCenterViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Only the table pages (in grid mode; the pull-up control pages the cards).
  if (&scrollView != tableView_.get() || isLargePic_) return;
  // Loads the next page when the offset reaches the bottom, or when the content is shorter than
  // the frame. Short content cannot be scrolled to an end; for example, 400 of content in a 600
  // frame loads at once. A page is requested only while paging has more and a request is set.
  const CGFloat contentHeight = scrollView.contentSize().height;
  const CGFloat frameHeight = scrollView.frame().size.height;
  // At the end: the height carries fractions of a point (footers of 0.001).
  const bool atEnd = ScrollEdge::reachedEnd(scrollView.contentOffset().y, contentHeight - frameHeight);
  if ((atEnd || contentHeight < frameHeight) && paging_.hasMore() && request_) PushUp();
}

NSInteger PersonalCenterViewController::collectionView_numberOfItemsInSection(UICollectionView& collectionView,
                                                                             NSInteger section) {
  // The collection views inside the cards use the screen as their data source, and the list
  // answers for them.
  return worksList()->collectionView_numberOfItemsInSection(collectionView, section);
}

std::shared_ptr<UICollectionViewCell> PersonalCenterViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  return worksList()->collectionView_cellForItemAtIndexPath(collectionView, path);
}

std::optional<CGSize> PersonalCenterViewController::collectionView_layout_sizeForItemAtIndexPath(
    UICollectionView& collectionView, UICollectionViewLayout& layout, const NSIndexPath& path) {
  return worksList()->collectionView_layout_sizeForItemAtIndexPath(collectionView, layout, path);
}

void PersonalCenterViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                          const NSIndexPath& path) {
  worksList()->collectionView_didSelectItemAtIndexPath(collectionView, path);
}

std::vector<std::string> PersonalCenterViewController::photoURLArrayForBrowser(BrowserView& browser) {
  // The browser's tag is the key the list uses to pick which photos to return.
  return worksList()->photoURLArray(browser.tag());
}

// Uses the same tag key as photoURLArrayForBrowser, so the URLs and placeholders come from the
// same work.
std::vector<std::shared_ptr<UIImage>> PersonalCenterViewController::placeholderImageForBrowser(BrowserView& browser) {
  return worksList()->placeholderImages(browser.tag());
}
