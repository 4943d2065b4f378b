/*
 * Runs the search screen for users and tags: one table section whose header is the search field
 * over a two-tab segmented control, with user rows under the first tab and one tag row under the
 * second. Pressing return trims the words, puts up a loading veil, and asks for the first page of
 * users and, separately, the tag's work count. Pulling the footer asks for further pages of the
 * same words through paging_. A users response is dropped unless paging_ still counts its read,
 * and a count response unless it is the latest asking.
 */
#include "app/people/SearchZavofanViewController.h"

#include <algorithm>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/CountText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/PersonalProfileBodyTableViewCell.h"
#include "app/frame/views/RootNavigation.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/people/SearchHeader.h"
#include "app/people/TAGTableViewCell.h"
#include "app/works/TagViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kPageName = "搜索Zavofan";
constexpr const char* kTagCell = "tagCell";
constexpr const char* kFansCell = "fansCell";
constexpr const char* kErrorCell = "error";
constexpr const char* kImageCell = "imageCell";
constexpr const char* kPlainCell = "cell";
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
constexpr const char* kPlaceholder = " 搜索Zavofan或标签";
// The table starts this far down and is this much shorter than the window: a 667-point window
// gives a table 603 points high from y = 64.
constexpr CGFloat kTopBar = 64;
constexpr CGFloat kRowHeight = 70;
// The header height also fixes the segment's centre (98 − 25 = 73, so a 30-high segment spans 58
// to 88) and the height of the tag row when the tag search failed.
constexpr CGFloat kHeaderHeight = 98;
constexpr CGFloat kNoHeight = 0.1;
constexpr CGFloat kSegmentWidth = 220;
constexpr CGFloat kSegmentHeight = 30;
constexpr CGFloat kSegmentCentreFromBottom = 25;
constexpr CGFloat kSpinnerSide = 30;
constexpr CGFloat kSpinnerAboveCentre = 30;
const UIColor kFieldGrey = UIColor::colorWithRed_green_blue_alpha(0.937255, 0.937255, 0.956863, 1);
const UIColor kGreen = UIColor::colorWithRed_green_blue_alpha(0.6, 0.78, 0.2, 1);
// Pushes a row's separator off screen.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);

// An absent value reads as an empty string, so two absent ids compare equal where ids are matched
// below.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

CGRect keyWindowBounds(const UIView& fallback) {
  if (const auto window = UIApplication::sharedApplication().keyWindow()) return window->bounds();
  return fallback.bounds();
}

}  // namespace

std::shared_ptr<SearchZavofanViewController> SearchZavofanViewController::init() {
  return std::make_shared<SearchZavofanViewController>();
}

SearchZavofanViewController::SearchZavofanViewController() = default;
SearchZavofanViewController::~SearchZavofanViewController() = default;

// The controller must be owned by a shared_ptr, as init() makes it; otherwise shared_from_this
// throws std::bad_weak_ptr.
std::weak_ptr<SearchZavofanViewController> SearchZavofanViewController::weakSelf() {
  return std::static_pointer_cast<SearchZavofanViewController>(shared_from_this());
}

// Built on the first call and cached, so later calls, including those from response blocks, return
// the same table; the controller is its data source and delegate, and the refresh footer calls
// PushUp.
const std::shared_ptr<UITableView>& SearchZavofanViewController::tableView() {
  if (tableView_) return tableView_;
  const CGRect bounds = keyWindowBounds(*view());
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, kTopBar, bounds.size.width, bounds.size.height - kTopBar), UITableViewStyle::Plain);
  const auto self = std::static_pointer_cast<SearchZavofanViewController>(shared_from_this());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  tableView_->setBackgroundColor(kFieldGrey);
  tableView_->setSeparatorColor(UIColor::clearColor());
  Refresh::addFooterWithTarget_action(*tableView_, self, &SearchZavofanViewController::PushUp);
  TAGTableViewCell::registerLayoutClass();
  FansTableViewCell::registerLayoutClass();
  PersonalProfileBodyTableViewCell::registerLayoutClass();
  UITableViewCellWithCollectionView::registerLayoutClass();
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(TAGTableViewCell::kNibName), kTagCell);
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(FansTableViewCell::kNibName), kFansCell);
  tableView_->registerNib_forCellReuseIdentifier(
      UINib::nibWithNibName_bundle(PersonalProfileBodyTableViewCell::kNibName), kErrorCell);
  tableView_->registerNib_forCellReuseIdentifier(
      UINib::nibWithNibName_bundle(UITableViewCellWithCollectionView::kNibName), kImageCell);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>(kPlainCell);
  return tableView_;
}

// Built once and returned as the only section's header; widths come from the view's bounds at that
// first call, so a 375-point view gives a 355-point field inset 10 on each side.
const std::shared_ptr<SearchHeader>& SearchZavofanViewController::header() {
  if (header_) return header_;
  const CGFloat width = view()->bounds().size.width;
  header_ = SearchHeader::initWithFrame(CGRectMake(0, 0, width, kHeaderHeight));
  header_->setBackgroundColor(UIColor::whiteColor());

  auto field = UITextField::initWithFrame(CGRectMake(10, 10, width - 20, 30));
  field->setPlaceholder(kPlaceholder);
  field->setClearButtonMode(UITextFieldViewMode::Always);
  field->setBackgroundColor(kFieldGrey);
  field->setTextColor(UIColor::blackColor());
  field->setFont(UIFont::systemFontOfSize(14));
  field->setReturnKeyType(UIReturnKeyType::Search);
  field->setDelegate(std::static_pointer_cast<SearchZavofanViewController>(shared_from_this()));
  header_->setTxtField(field);
  header_->addSubview(field);

  auto segment = UISegmentedControl::initWithItems({"Zavofan", "标签"});
  segment->setBounds(CGRectMake(0, 0, kSegmentWidth, kSegmentHeight));
  segment->setCenter(CGPointMake(width / 2, kHeaderHeight - kSegmentCentreFromBottom));
  segment->setTintColor(kGreen);
  TextAttributes titles;
  titles.foregroundColor = UIColor::blackColor();
  segment->setTitleTextAttributes_forState(titles, UIControlStateNormal);
  segment->setSelectedSegmentIndex(0);
  // The action block holds the controller weakly so the segment does not keep it alive; a tab
  // change reaches clickSeg.
  const auto weak = weakSelf();
  segment->addTarget_action_forControlEvents(shared_from_this(), "clickSeg:", UIControlEventValueChanged,
                                             [weak](UIControl& sender) {
                                               if (const auto self = weak.lock()) self->clickSeg(sender);
                                             });
  header_->setSegment1(segment);
  header_->addSubview(segment);
  return header_;
}

void SearchZavofanViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Both results count as present before any search, so the tag row keeps the normal height and
  // showsUsers depends only on the list.
  hasZavofanResult_ = true;
  hasTagResult_ = true;
  // Someone followed or unfollowed on another screen shows so here too.
  const auto weak = weakSelf();
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    if (const auto screen = weak.lock()) screen->applyFollowing(change);
  });
  // A deleted work may have been one of the tag's: its number is asked again.
  DeleteItem::observe(shared_from_this(), [weak](const std::string&) {
    // Nothing is asked before the first count request, since countedKeyWords_ stays empty until
    // askTagCount runs; the re-ask passes searching false, so the veil is untouched and a count
    // that does not come keeps the number shown.
    const auto screen = weak.lock();
    if (screen && !screen->countedKeyWords_.empty()) screen->askTagCount(screen->countedKeyWords_, false);
  });
  // prepareData runs before tableView() first builds the table, so the first data source calls see
  // the users tab and an empty list.
  prepareData();
  view()->addSubview(tableView());
  setAutomaticallyAdjustsScrollViewInsets(false);
}

void SearchZavofanViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
}

void SearchZavofanViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // The keyboard opens the first time the header shows; the field needs a window for it.
  if (fieldFocused_) return;
  // fieldFocused_ is set only once the field has a window, so a first appearance without one tries
  // again on the next.
  if (const auto field = header()->txtField(); field && field->window()) {
    fieldFocused_ = true;
    field->becomeFirstResponder();
  }
}

void SearchZavofanViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kPageName);
}

void SearchZavofanViewController::prepareData() {
  isZavofan_ = true;
  groupListArray_.clear();
}

// Always returns true after dismissing the keyboard. A field holding only blanks trims to empty:
// the flags are reset and no request goes out, with searchedKeyWords_ and the rows left as they
// were.
bool SearchZavofanViewController::textFieldShouldReturn(UITextField& textField) {
  textField.resignFirstResponder();
  // Blanks at the ends (an input method leaves them) are no part of the
  // words; a search of blanks alone asks nothing and leaves the screen as it was.
  const std::string keyWords = Text::stringByTrimmingWhitespaceAndNewlines(textField.text());
  if (keyWords.empty()) {
    hasZavofanResult_ = true;
    hasTagResult_ = true;
    return true;
  }
  // The veil put up here comes down in the count's response, not in the users' response.
  netAccessStart();
  // Remembered for PushUp's later pages, the tag row and the tag page, which read it instead of
  // the field.
  searchedKeyWords_ = keyWords;
  // A next page of an earlier search, or that search itself, is dropped.
  Refresh::footerEndRefreshing(*tableView());
  // paging_.first() marks this as a first page, whose response also sets the users' result flag,
  // read state and refusal text.
  requestUsers(paging_.first(), keyWords);

  // searching is true, so this response lifts the veil and sets the tag row's flags even when no
  // count came.
  askTagCount(keyWords, true);
  return true;
}

// Every call bumps countsAsked_, and only a response carrying the latest number is applied. The
// two blocks share came: the completion block sets it with the total, the response block reads it.
// Example: with asks 3 and 4 in flight, the reply to 3 finds countsAsked_ at 4 and changes
// nothing.
void SearchZavofanViewController::askTagCount(const std::string& keyWords, bool searching) {
  countedKeyWords_ = keyWords;
  const std::uint64_t asking = ++countsAsked_;
  Value count = Value::object();
  SignedInAccount::addToken(count);
  count["keyWords"] = keyWords;
  const auto came = std::make_shared<bool>(false);
  const auto weak = weakSelf();
  PublicMethod::getTagNumberWithParameter_competionBlock_responseBlock(
      count,
      [weak, asking, came](const std::string& total) {
        const auto self = weak.lock();
        if (!self || asking != self->countsAsked_) return;
        // totalCount_ is written as soon as the number arrives, before the response block decides
        // whether the row reloads.
        self->totalCount_ = total;
        *came = true;
      },
      [weak, asking, came, searching](bool success, const std::string&) {
        const auto self = weak.lock();
        if (!self) return;
        if (searching) self->netAccessEnd();
        // Only the latest asking counts, and asking again keeps the number
        // shown unless a new one came.
        if (asking != self->countsAsked_ || (!searching && !*came)) return;
        // success and came are kept apart: during a search, a successful response without a total
        // leaves hasTagResult_ true but marks the count failed, so the row shows kCountFailedText.
        self->hasTagResult_ = success;
        self->tagCountCame_ = *came;
        // No count at all (refused or failed), not a count of 0.
        self->tagCountFailed_ = !*came;
        self->tableView()->reloadData();
      });
}

// Called by the refresh footer. When paging_ gives no next read, the footer spinner is stopped and
// nothing is asked.
void SearchZavofanViewController::PushUp() {
  const auto read = paging_.next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  // The next page of the search made, whatever the field holds since.
  requestUsers(*read, searchedKeyWords_);
}

// Answers arrive in three blocks: the completion block stores the users and the info block the
// page count in a shared Answer, and the response block hands both to paging_. A response is
// dropped when the controller is gone or paging_ no longer counts its read.
void SearchZavofanViewController::requestUsers(const ListPaging::Read& read, const std::string& keyWords) {
  Value search = Value::object();
  SignedInAccount::addToken(search);
  search["keyWords"] = keyWords;
  paging_.addTo(search, read);
  const bool first = read.isFirstPage();
  // The page's parts, until its response takes them.
  struct Answer {
    std::vector<std::shared_ptr<ZavoFanObject>> users;
    int totalPages = 0;
  };
  const auto answer = std::make_shared<Answer>();
  const auto weak = weakSelf();
  PublicMethod::searchZavofanWithParameters_competionBlock_responseBlock_infoBlock(
      search,
      [answer](std::optional<std::vector<std::shared_ptr<ZavoFanObject>>> users) {
        // A missing user list leaves Answer's users empty, so a successful response then takes in
        // no users.
        if (users) answer->users = std::move(*users);
      },
      [weak, read, first, answer](bool success, const std::string& text) {
        const auto self = weak.lock();
        if (!self || !self->paging_.counts(read)) return;
        const auto& list = self->tableView();
        if (success) {
          if (first) LOG_DEBUG("users found: {}", answer->users.size());
          // Users are merged keyed by ZavoFanObject::userKey, with the page count the info block
          // parsed; totalPages stays 0 if that block never ran.
          self->paging_.tookInto(read, std::move(answer->users), answer->totalPages, self->groupListArray_,
                                 ZavoFanObject::userKey);
        } else {
          // The same page is asked for next time.
          self->paging_.failed(read);
        }
        // Only the first page decides whether the users tab shows its list or its message row, and
        // what that message says.
        if (first) {
          self->hasZavofanResult_ = success;
          self->usersRead_.answered(success);
          self->usersRefusal_ = text;
        }
        list->reloadData();
        Refresh::footerEndRefreshing(*list);
      },
      [answer](const std::string&, const std::string& totalPage) {
        answer->totalPages = static_cast<int>(integerValue(Value(totalPage)));
      });
}

// Any sender other than a segmented control falls back to the users tab; index 1 shows the tag
// row. Switching tabs asks nothing from the server and only reloads.
void SearchZavofanViewController::clickSeg(UIControl& sender) {
  const auto* segment = dynamic_cast<UISegmentedControl*>(&sender);
  isZavofan_ = segment == nullptr || segment->selectedSegmentIndex() == 0;
  tableView()->reloadData();
}

// Ignored unless the sender is a DigButton. It passes whether digStatus() is 1, and the result is
// applied through the weak pointer, so a closed screen takes nothing.
void SearchZavofanViewController::followOther(UIControl& sender) {
  auto* button = dynamic_cast<DigButton*>(&sender);
  if (!button) return;
  // The toggle's tag is the user's id; it has flipped itself to the state asked for.
  const auto weak = weakSelf();
  FollowToggle::send(*button, std::to_string(button->tag()), button->digStatus() == 1,
                     FollowToggle::applyingTo(weak, &SearchZavofanViewController::applyFollowing));
}

// Reloads only when the change matched a listed user and the table already exists; tableView_ is
// read directly so an early notification does not build the table.
void SearchZavofanViewController::applyFollowing(const FollowToggle::FollowingChange& change) {
  if (change.applyToUsersOf(groupListArray_) && tableView_) tableView_->reloadData();
}

// The veil covers the whole view in clear at half alpha, with a 30-point gray spinner 30 points
// above the centre: a 375 by 667 view puts it at (187.5, 303.5).
void SearchZavofanViewController::netAccessStart() {
  // A second search while the first runs keeps one veil.
  netAccessEnd();
  const CGRect bounds = view()->bounds();
  loadingView_ = std::make_shared<UIView>(bounds);
  loadingView_->setBackgroundColor(UIColor::clearColor());
  loadingView_->setAlpha(0.5);
  indicator_ = UIActivityIndicatorView::initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle::Gray);
  indicator_->setBounds(CGRectMake(0, 0, kSpinnerSide, kSpinnerSide));
  indicator_->setCenter(CGPointMake(bounds.size.width / 2, bounds.size.height / 2 - kSpinnerAboveCentre));
  loadingView_->addSubview(indicator_);
  indicator_->startAnimating();
  view()->addSubview(loadingView_);
}

void SearchZavofanViewController::netAccessEnd() {
  if (indicator_) indicator_->stopAnimating();
  if (loadingView_) loadingView_->removeFromSuperview();
  loadingView_.reset();
}

std::optional<NSInteger> SearchZavofanViewController::numberOfSectionsInTableView(UITableView&) { return 1; }

// Users tab: one row per user when the list shows, else one message row when usersRowText gives
// text, else none. Tag tab: one row once any non-blank search was made, none before.
NSInteger SearchZavofanViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  if (isZavofan_) {
    if (showsUsers()) return static_cast<NSInteger>(groupListArray_.size());
    return usersRowText() ? 1 : 0;
  }
  return searchedKeyWords_.empty() ? 0 : 1;
}

// A failed first page hides the list even if groupListArray_ still holds users.
bool SearchZavofanViewController::showsUsers() const { return hasZavofanResult_ && !groupListArray_.empty(); }

std::optional<std::string> SearchZavofanViewController::usersRowText() const {
  // "Not found" only when the server found nobody; a refusal says the server's words.
  return usersRead_.emptyListText(kNotFoundText, usersRefusal_.empty() ? kSearchFailedText : usersRefusal_);
}

std::shared_ptr<UITableViewCell> SearchZavofanViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (isZavofan_ && showsUsers()) return userRow(tableView, indexPath);
  if (isZavofan_) {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kErrorCell, indexPath);
    if (const auto cell = std::dynamic_pointer_cast<PersonalProfileBodyTableViewCell>(dequeued)) {
      // The profile body cell serves as a plain message row, so its time and address icons are
      // hidden.
      if (const auto icon = cell->timeImageView()) icon->setHidden(true);
      if (const auto icon = cell->addressImageView()) icon->setHidden(true);
      cell->setTextForDesrLabel(usersRowText().value_or(""));
      cell->desrLabel()->setTextColor(UIColor::darkGrayColor());
    }
    dequeued->setSeparatorInset(kHiddenSeparator);
    dequeued->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return dequeued;
  }
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kTagCell, indexPath);
  if (const auto cell = std::dynamic_pointer_cast<TAGTableViewCell>(dequeued)) {
    if (const auto tag = cell->tagLab()) tag->setText("#" + searchedKeyWords_ + "#");
    // A count that did not come is not "0张作品".
    if (const auto number = cell->numberLab())
      number->setText(tagCountFailed_ ? kCountFailedText : CountText::full(totalCount_, "0") + "张作品");
  }
  dequeued->setSeparatorInset(kHiddenSeparator);
  dequeued->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return dequeued;
}

// Returns the dequeued cell unfilled when it is not a FansTableViewCell, the row is past the list,
// or the entry has no user.
std::shared_ptr<UITableViewCell> SearchZavofanViewController::userRow(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kFansCell, indexPath);
  dequeued->setSeparatorInset(kHiddenSeparator);
  dequeued->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const auto cell = std::dynamic_pointer_cast<FansTableViewCell>(dequeued);
  const std::size_t index = static_cast<std::size_t>(indexPath.row);
  if (!cell || index >= groupListArray_.size() || !groupListArray_[index]->user) return dequeued;
  const UserObject& user = *groupListArray_[index]->user;
  // The string id is parsed to an integer so it can ride on view tags; the avatar delegate and
  // followOther read it back.
  const auto userId = static_cast<NSInteger>(integerValue(Value(text(user.user_id))));
  LOG_DEBUG("user row {}", userId);
  if (const auto avatar = cell->avatar()) {
    const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(text(user.avatarURL))) {
      // Loads the P100 size of the avatar when PublicMethod gives an address, showing the
      // placeholder meanwhile; otherwise only the placeholder.
      avatar->setImageWithURL_placeholderImage(*address, placeholder);
    } else {
      avatar->setImage(placeholder);
    }
    avatar->setDelegate(std::static_pointer_cast<SearchZavofanViewController>(shared_from_this()));
    avatar->setTag(userId);
  }
  if (const auto name = cell->nameLabel()) name->setText(text(user.userName));
  if (const auto intro = cell->profileLabel()) intro->setText(text(user.descr));
  const auto button = cell->fansButton();
  button->setImageNormal(UIImage::imageNamed("fans"));
  // The selected image tells mutual following (isFollow) from one-way; FollowToggle::showOn then
  // shows isFollowed on the button.
  button->setImageSelected(UIImage::imageNamed(user.isFollow ? "eachfans" : "fansed"));
  button->setTag(userId);
  FollowToggle::showOn(*button, text(user.user_id), user.isFollowed);
  const auto weak = weakSelf();
  button->addTarget_action_forControlEvents(shared_from_this(), "followOther:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (const auto self = weak.lock()) self->followOther(sender);
                                            });
  // Reused rows: shown on every row but the signed-in user's own.
  button->setHidden(text(user.user_id) == text(SignedInAccount::userId()));
  return cell;
}

// Only a failed tag search stretches its row to fill the table below the header: a 603-high table
// gives 505. Every other row, the users' message row included, is 70.
std::optional<CGFloat> SearchZavofanViewController::tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath&) {
  if (!isZavofan_ && !hasTagResult_) return tableView.frame().size.height - kHeaderHeight;
  return kRowHeight;
}

std::optional<CGFloat> SearchZavofanViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  return kHeaderHeight;
}

std::optional<CGFloat> SearchZavofanViewController::tableView_heightForFooterInSection(UITableView&, NSInteger) {
  return kNoHeight;
}

std::shared_ptr<UIView> SearchZavofanViewController::tableView_viewForHeaderInSection(UITableView&, NSInteger) {
  return header();
}

void SearchZavofanViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
  // A tap leaves no row selected behind the tag page it opens.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // User rows open nothing on tap; their avatar and follow button act on their own.
  if (isZavofan_) return;
  auto tag = TagViewController::init();
  tag->setKeyWord(searchedKeyWords_);
  // The tag page gets the last searched words and is pushed on the root navigation rather than
  // through navigationController().
  RootNavigation::push(tag);
}

std::optional<NSInteger> SearchZavofanViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  return avatar.tag();
}
