/*
 * Runs the tag page, a grouped table with one header, a TagHeaderView. status_ picks what the rows
 * show: 0 shows the works for the keyword as a single row holding a grid, and 1 shows one row per
 * person. Two ListPaging objects track the pages of the two lists. PullDown asks for the first
 * page of both and ends the spinner once both have answered or one has failed. PushUp asks for the
 * next page of the shown tab only. takePage merges answers that arrive in parts. Follow changes
 * and deleted works from other screens are observed in viewDidLoad and applied to the lists.
 * Callbacks hold weakSelf, so the controller must be owned by a shared_ptr.
 */
#include "app/works/TagViewController.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/CountText.h"
#include "app/base/util/PerformBlockAfterDelay.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/ZavoColors.h"
#include "app/works/TagHeaderView.h"
#include "app/works/WorkOpener.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"

namespace {

// The table's frame starts this many points down and is that much shorter than the view.
constexpr CGFloat kTopBars = 64;
constexpr CGFloat kHeaderHeight = 95;
constexpr CGFloat kPersonRowHeight = 70;
constexpr CGFloat kEmptyRowHeight = 70;
// A grouped table reads 0 as "the default height".
constexpr CGFloat kNoHeight = 0.1;
// Delay between a tab tap and the table reload. It is longer than the header's 0.2-second
// underline slide.
constexpr NSTimeInterval kTabReloadDelay = 0.3;
constexpr NSTimeInterval kThumbnailFade = 0.7;
constexpr const char* kPageName = "标签页";
constexpr const char* kTitle = "标签";
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";

// An absent text becomes the empty string.
std::string value(const std::optional<std::string>& text) { return text.value_or(""); }

// Turns text, such as a user id, into an integer through Value so it can serve as a view tag.
NSInteger integerOf(const std::string& text) { return static_cast<NSInteger>(integerValue(Value(text))); }

// Refusals carry a text; a failed request has already shown its own toast.
void showAnswer(const std::string& text) {
  // An empty text shows no alert.
  if (!text.empty()) Alert::showAlert(text);
}

}  // namespace

std::weak_ptr<TagViewController> TagViewController::weakSelf() {
  // shared_from_this throws if the controller is not owned by a shared_ptr.
  return std::static_pointer_cast<TagViewController>(shared_from_this());
}

std::shared_ptr<UITableView> TagViewController::tableView() {
  // Loading the view makes it first.
  const CGRect bounds = view()->bounds();
  // The bounds are read on every call, but only the first call uses them. Example: bounds of 375
  // by 667 give a table frame at y 64 with a height of 603.
  if (tableView_) return tableView_;
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, kTopBars, bounds.size.width, bounds.size.height - kTopBars), UITableViewStyle::Grouped);
  tableView_->setSeparatorInset(UIEdgeInsetsMake(0, 0, 0, 0));
  // Layout classes are registered before their nibs are registered, so outlets and actions bind
  // when cells load. The registrations run once.
  TagHeaderView::registerLayoutClass();
  FansTableViewCell::registerLayoutClass();
  SelfTableViewCell::registerLayoutClass();
  tableView_->registerNib_forHeaderFooterViewReuseIdentifier(UINib::nibWithNibName_bundle(TagHeaderView::kNibName),
                                                             kHeaderIdentifier);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>(kPlainCellIdentifier);
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(FansTableViewCell::kNibName),
                                                 kFansCellIdentifier);
  tableView_->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(SelfTableViewCell::kNibName),
                                                 kSelfCellIdentifier);
  const auto self = std::static_pointer_cast<TagViewController>(shared_from_this());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  // Pulling down runs PullDown and pulling up runs PushUp.
  Refresh::addHeaderWithTarget_action(*tableView_, self, &TagViewController::PullDown);
  Refresh::addFooterWithTarget_action(*tableView_, self, &TagViewController::PushUp);
  return tableView_;
}

void TagViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The table sits under the bars by its own frame.
  setAutomaticallyAdjustsScrollViewInsets(false);
  // Someone followed or unfollowed on another screen shows so here too.
  const auto weak = weakSelf();
  // The observers capture a weak reference, so they never keep the page alive.
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    if (const auto self = weak.lock()) self->applyFollowing(change);
  });
  DeleteItem::observe(shared_from_this(), [weak](const std::string& groupId) {
    if (const auto self = weak.lock()) self->deletedWork(groupId);
  });
  // Resets the tab and the lists and fills in the default keyword before the table first asks for
  // rows.
  prepareData();
  view()->addSubview(tableView());
  // Starts the header spinner, whose target is PullDown.
  Refresh::headerBeginRefreshing(*tableView());
}

void TagViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, animated);
  setTitle(kTitle);
  // Paired with the end call in viewWillDisappear under the same page name.
  MobClick::beginLogPageView(kPageName);
}

void TagViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kPageName);
}

void TagViewController::setKeyWord(const std::string& keyWord) {
  // Surrounding spaces and newlines are dropped. A keyword that is all blank becomes empty and is
  // then replaced by kDefaultKeyWord in prepareData.
  keyWord_ = Text::stringByTrimmingWhitespaceAndNewlines(keyWord);
}

void TagViewController::prepareData() {
  status_ = 0;
  // prepareData runs from viewDidLoad, so a keyword set after the view loads is never checked
  // here.
  if (keyWord_.empty()) keyWord_ = kDefaultKeyWord;
  groupListArray_.clear();
  fansArray_.clear();
}

Value TagViewController::searchParameters(const ListPaging& paging, const ListPaging::Read& read,
                                          const char* isUser) const {
  // The isUser value "0" asks for works and "1" asks for people. The paging then adds its own page
  // fields for read.
  Value form{{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"keyWords", keyWord_}, {"isUser", isUser}};
  paging.addTo(form, read);
  return form;
}

// ---- Loading

void TagViewController::PullDown() {
  LOG_DEBUG("tag {} first page", keyWord_);
  // A next page on its way is dropped: the footer stops turning.
  Refresh::footerEndRefreshing(*tableView());
  // The two answers of this pull-down, shared by their handlers only.
  struct Answers {
    bool works = false;
    bool people = false;
  };
  // Shared only by the two handlers, so each one sees the flag the other has set. It lives as long
  // as those handlers do.
  const auto answers = std::make_shared<Answers>();
  const auto weak = weakSelf();
  const auto answered = [weak, answers](bool success, const std::string& text, bool Answers::*flag) {
    const auto self = weak.lock();
    if (!self) return;
    (flag == &Answers::works ? self->worksRead_ : self->peopleRead_).answered(success);
    (*answers).*flag = true;
    // A failure ends the spinner at once without waiting for the other list. Example: works fails
    // first, setting works to true; when people later succeeds, both flags are true, so the table
    // is reloaded and the spinner ended again.
    if (!success) {
      showAnswer(text);
      Refresh::headerEndRefreshing(*self->tableView());
      // A failed list shows the failure line, never the empty list's text.
      self->tableView()->reloadData();
      return;
    }
    // The table shows both tabs as the server answered them, once both have.
    if (answers->works && answers->people) {
      Refresh::headerEndRefreshing(*self->tableView());
      self->tableView()->reloadData();
    }
  };
  requestWorks(worksPaging_.first(),
               [answered](bool success, const std::string& text) { answered(success, text, &Answers::works); });
  requestPeople(peoplePaging_.first(),
                [answered](bool success, const std::string& text) { answered(success, text, &Answers::people); });
}

void TagViewController::PushUp() {
  // Only the shown tab's list gets a next page.
  auto& paging = status_ == 0 ? worksPaging_ : peoplePaging_;
  const auto read = paging.next();
  // When the paging yields no further read, only the footer spinner stops.
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  if (status_ == 0) {
    // No firstAnswered handler is passed: for later pages, takePage reloads the table and stops
    // the footer itself.
    requestWorks(*read, nullptr);
  } else {
    requestPeople(*read, nullptr);
  }
}

template <class Row, class Key>
void TagViewController::takePage(ListPaging& paging, std::vector<Row>& rows, Key key, std::string& totalCount,
                                 bool& countKnown, const ListPaging::Read& read, ListPaging::Answer<Row>& answer,
                                 const FirstAnswered& firstAnswered) {
  // Returns while paging.take declines the answer. Only an accepted answer merges its rows into
  // rows by key and has its outcome read.
  if (!paging.take(read, answer, rows, key)) return;
  const bool success = *answer.success;
  // First pages store the total only on success. Reloading is left to firstAnswered, whether that
  // is PullDown's handler or readPeopleAgain's.
  if (read.isFirstPage()) {
    if (success) {
      totalCount = answer.totalCount;
      countKnown = true;
    }
    // The text goes along only on failure, so a success passes an empty text.
    if (firstAnswered) firstAnswered(success, success ? std::string() : answer.text);
    return;
  }
  if (success) {
    tableView()->reloadData();
  } else {
    showAnswer(answer.text);
  }
  // The footer spinner stops whether the later page succeeded or failed.
  Refresh::footerEndRefreshing(*tableView());
}

void TagViewController::requestWorks(const ListPaging::Read& read, FirstAnswered firstAnswered) {
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<TagSingleObejct>>>();
  const auto weak = weakSelf();
  // The page is taken once its outcome and its counters are in, whichever comes last.
  const auto take = [weak, read, answer, firstAnswered] {
    const auto self = weak.lock();
    if (!self) return;
    // Works are keyed by group_id. A null work or a missing id gives the empty key.
    const auto key = [](const std::shared_ptr<TagSingleObejct>& work) {
      return work ? work->group_id.value_or("") : std::string();
    };
    self->takePage(self->worksPaging_, self->groupListArray_, key, self->imageTotalCount_, self->imageCountKnown_, read,
                   *answer, firstAnswered);
  };
  // rowsInto fills the answer's rows. The outcome callback and the counters callback each call
  // take.
  PublicMethod::getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
      searchParameters(worksPaging_, read, "0"),
      ListPaging::rowsInto(answer), ListPaging::outcomeInto(answer, take), ListPaging::countersInto(answer, take));
}

void TagViewController::requestPeople(const ListPaging::Read& read, FirstAnswered firstAnswered) {
  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<UserObject>>>();
  const auto weak = weakSelf();
  const auto take = [weak, read, answer, firstAnswered] {
    const auto self = weak.lock();
    if (!self) return;
    const auto key = [](const std::shared_ptr<UserObject>& person) {
      return person ? person->user_id.value_or("") : std::string();
    };
    self->takePage(self->peoplePaging_, self->fansArray_, key, self->fansTotalCount_, self->fansCountKnown_, read,
                   *answer, firstAnswered);
  };
  PublicMethod::getTagViewControllerFansWithParameters_competionBlock_responseBlock_infoBlock(
      searchParameters(peoplePaging_, read, "1"),
      ListPaging::rowsInto(answer), ListPaging::outcomeInto(answer, take), ListPaging::countersInto(answer, take));
}

void TagViewController::deletedWork(const std::string& groupId) {
  // Removes every work with this group id. Null works stay.
  const std::size_t removed = std::erase_if(
      groupListArray_, [&groupId](const auto& work) { return work && work->group_id.value_or("") == groupId; });
  if (removed == 0) return;
  // The server's later pages moved up.
  worksPaging_.removed(removed);
  // The shown total drops by the number removed, and only when the total is known.
  if (imageCountKnown_) imageTotalCount_ = CountText::adding(imageTotalCount_, -static_cast<long long>(removed));
  tableView()->reloadData();
  // Its author may have no other work with the tag: the people are read again.
  readPeopleAgain();
}

void TagViewController::readPeopleAgain() {
  const auto weak = weakSelf();
  // Reads only the people's first page, so the works list and its paging stay as they are.
  requestPeople(peoplePaging_.first(), [weak](bool success, const std::string& text) {
    const auto self = weak.lock();
    if (!self) return;
    // A failed read leaves the people shown as they were.
    if (success) {
      // Only success is recorded, so after a failure peopleRead_ keeps its earlier state.
      self->peopleRead_.answered(true);
    } else {
      showAnswer(text);
    }
    self->tableView()->reloadData();
  });
}

// ---- Tabs

void TagViewController::selectImage() {
  // Set at once so any reload counts rows for the new tab. The scheduled reload redraws the table.
  status_ = 0;
  const auto weak = weakSelf();
  PerformBlockAfterDelay::performBlock_afterDelay(
      shared_from_this(),
      [weak] {
        if (const auto self = weak.lock()) self->tableView()->reloadData();
      },
      kTabReloadDelay);
}

void TagViewController::selectFans() {
  // Same as selectImage, for the people tab.
  status_ = 1;
  const auto weak = weakSelf();
  PerformBlockAfterDelay::performBlock_afterDelay(
      shared_from_this(),
      [weak] {
        if (const auto self = weak.lock()) self->tableView()->reloadData();
      },
      kTabReloadDelay);
}

// ---- Table

NSInteger TagViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  // The works tab has a single row holding the whole grid. When there are no works it has one row
  // if emptyRowText gives a text, and no rows otherwise.
  if (status_ == 0) return groupListArray_.empty() && !emptyRowText() ? 0 : 1;
  // The people tab has one row per person. With no people it has one empty-text row, or no rows if
  // there is no text.
  if (fansArray_.empty()) return emptyRowText() ? 1 : 0;
  return static_cast<NSInteger>(fansArray_.size());
}

std::optional<std::string> TagViewController::emptyRowText() const {
  // An absent text means no empty row is shown.
  return status_ == 0 ? worksRead_.emptyListText(kNoWorksText) : peopleRead_.emptyListText(kNoPeopleText);
}

std::shared_ptr<UITableViewCell> TagViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath) {
  // Matches the row counts, so an empty list only reaches here when emptyRowText gave a row.
  if (status_ == 0) return groupListArray_.empty() ? emptyRow(tableView, indexPath) : worksRow(tableView, indexPath);
  return fansArray_.empty() ? emptyRow(tableView, indexPath) : personRow(tableView, indexPath);
}

std::shared_ptr<UITableViewCell> TagViewController::emptyRow(UITableView& tableView, const NSIndexPath& indexPath) {
  const auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kPlainCellIdentifier, indexPath);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(ZavoColors::barBackground());
  const auto label = cell->textLabel();
  label->setText(emptyRowText().value_or(""));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setTextColor(UIColor::lightGrayColor());
  return cell;
}

std::shared_ptr<UITableViewCell> TagViewController::worksRow(UITableView& tableView, const NSIndexPath& indexPath) {
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kSelfCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<SelfTableViewCell>(dequeued);
  // A cell of another class is returned as it is, without setup.
  if (!cell) return dequeued;
  cell->setIsAvatar(false);
  if (const auto grid = cell->collectionView()) {
    const auto self = std::static_pointer_cast<TagViewController>(shared_from_this());
    grid->setDataSource(self);
    grid->setDelegate(self);
    // The grid is sized for the whole works list and reloaded each time the row is drawn.
    cell->setCollectionViewFrameWithImageCount(groupListArray_.size());
    grid->reloadData();
  }
  // Pushes the row's separator off screen.
  cell->setSeparatorInset(UIEdgeInsetsMake(0, 3000, 0, 0));
  return cell;
}

std::shared_ptr<UITableViewCell> TagViewController::personRow(UITableView& tableView, const NSIndexPath& indexPath) {
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kFansCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<FansTableViewCell>(dequeued);
  if (!cell) return dequeued;
  // The people row count equals fansArray_.size(), so the row is in range; at() throws otherwise.
  const auto& person = fansArray_.at(static_cast<std::size_t>(indexPath.row));
  if (const auto avatar = cell->avatar()) {
    const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
    // With no address the placeholder stays as the avatar.
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(value(person->avatarURL))) {
      avatar->setImageWithURL_placeholderImage(*address, placeholder);
    } else {
      avatar->setImage(placeholder);
    }
    avatar->setDelegate(std::static_pointer_cast<TagViewController>(shared_from_this()));
    // The tag carries the numeric user id, which userIDForAvatarImageVIew hands back.
    avatar->setTag(integerOf(value(person->user_id)));
  }
  if (const auto name = cell->nameLabel()) name->setText(value(person->userName));
  if (const auto profile = cell->profileLabel()) profile->setText(value(person->descr));

  const auto button = cell->fansButton();
  const auto signedInName = SignedInAccount::userName();
  // The signed-in user's own row shows no follow button.
  if (signedInName && person->userName == *signedInName) {
    button->setHidden(true);
    return cell;
  }
  button->setHidden(false);
  button->setImage_forState(UIImage::imageNamed("fans"), UIControlStateNormal);
  // The selected image depends on isFollow.
  button->setImage_forState(UIImage::imageNamed(person->isFollow ? "eachfans" : "fansed"), UIControlStateSelected);
  // The tag holds the row index that follow() uses to find the person.
  button->setTag(indexPath.row);
  FollowToggle::showOn(*button, value(person->user_id), person->isFollowed);
  const auto weak = weakSelf();
  button->addTarget_action_forControlEvents(shared_from_this(), "follow:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (const auto self = weak.lock()) self->follow(sender);
                                            });
  return cell;
}

std::optional<CGFloat> TagViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  if (status_ == 0) {
    if (groupListArray_.empty()) return kEmptyRowHeight;
    // The row is exactly as tall as the grid for this many works.
    return SelfTableViewCell::getCollectionViewSizeWithImageCount(static_cast<NSInteger>(groupListArray_.size()))
        .height;
  }
  return fansArray_.empty() ? kEmptyRowHeight : kPersonRowHeight;
}

std::optional<CGFloat> TagViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger section) {
  // Section 0 gets the 95-point header; any other section gets the near-zero height.
  return section == 0 ? kHeaderHeight : kNoHeight;
}

std::optional<CGFloat> TagViewController::tableView_heightForFooterInSection(UITableView&, NSInteger) {
  return kNoHeight;
}

std::shared_ptr<UIView> TagViewController::tableView_viewForHeaderInSection(UITableView& tableView,
                                                                            NSInteger section) {
  if (section != 0) return nullptr;
  // Kept in header_. A dequeued view of another class gives no header.
  header_ = std::dynamic_pointer_cast<TagHeaderView>(tableView.dequeueReusableHeaderFooterViewWithIdentifier(
      kHeaderIdentifier));
  if (!header_) return nullptr;
  // Example: the keyword cat shows as #cat#.
  header_->setKeyWord("#" + keyWord_ + "#");
  // Every reload slides the underline to the current tab.
  header_->setStatus(status_);
  const auto weak = weakSelf();
  if (const auto works = header_->imageButton()) {
    works->addTarget_action_forControlEvents(shared_from_this(), "selectImage", UIControlEventTouchUpInside,
                                             [weak](UIControl&) {
                                               if (const auto self = weak.lock()) self->selectImage();
                                             });
  }
  if (const auto people = header_->fansButton()) {
    people->addTarget_action_forControlEvents(shared_from_this(), "selectFans", UIControlEventTouchUpInside,
                                              [weak](UIControl&) {
                                                if (const auto self = weak.lock()) self->selectFans();
                                              });
  }
  // A count whose list did not come is not 0: it shows nothing.
  header_->setImageCount(imageCountKnown_ ? CountText::full(imageTotalCount_, "0") : "");
  header_->setFansCount(fansCountKnown_ ? CountText::full(fansTotalCount_, "0") : "");
  return header_;
}

void TagViewController::tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView,
                                                                   const std::shared_ptr<UITableViewCell>& cell,
                                                                   const NSIndexPath&) {
  // Zero insets and margins on both the table and the cell make separators run edge to edge.
  tableView.setSeparatorInset(UIEdgeInsetsMake(0, 0, 0, 0));
  tableView.setLayoutMargins(UIEdgeInsetsMake(0, 0, 0, 0));
  cell->setLayoutMargins(UIEdgeInsetsMake(0, 0, 0, 0));
}

// ---- Works grid

NSInteger TagViewController::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  // The grid shows every loaded work in one section.
  return static_cast<NSInteger>(groupListArray_.size());
}

std::shared_ptr<UICollectionViewCell> TagViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  const auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      SelfTableViewCell::kImageCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(dequeued);
  // Guards against an item index past the list, which can happen after a removal.
  if (!cell || static_cast<std::size_t>(indexPath.item()) >= groupListArray_.size()) return dequeued;
  const auto picture = cell->imageView();
  // Each thumbnail starts hidden and fades in over 0.7 s once its image arrives, or at once when
  // there is no address. The fade holds the view weakly.
  picture->setAlpha(0);
  std::weak_ptr<BrowserImageView> weakPicture = picture;
  const auto fadeIn = [weakPicture] {
    const auto shown = weakPicture.lock();
    if (!shown) return;
    UIView::animateWithDuration_animations(kThumbnailFade, [shown] { shown->setAlpha(1); });
  };
  const auto& work = groupListArray_.at(static_cast<std::size_t>(indexPath.item()));
  if (const auto address = PublicMethod::getImageP168AddressWithSuburl(value(work->imgUrl))) {
    picture->setImageWithURL_completed(
        *address, [fadeIn](std::shared_ptr<UIImage>, const NSError*, ImageCacheType, const std::string&) { fadeIn(); });
  } else {
    picture->setImage(nullptr);
    fadeIn();
  }
  return cell;
}

std::optional<CGSize> TagViewController::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
                                                                                      UICollectionViewLayout&,
                                                                                      const NSIndexPath&) {
  // Three squares per row. Example: a 375-point screen gives 125 by 125.
  const CGFloat side = UIScreen::mainScreen().bounds().size.width / 3;
  return CGSizeMake(side, side);
}

void TagViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                const NSIndexPath& indexPath) {
  // A tap leaves nothing selected behind the work it opens.
  collectionView.deselectItemAtIndexPath_animated(indexPath, true);
  // Taps are ignored while the people tab is shown or when the index is past the list.
  if (status_ != 0 || static_cast<std::size_t>(indexPath.item()) >= groupListArray_.size()) return;
  openWorkDetailByGroupID(*groupListArray_.at(static_cast<std::size_t>(indexPath.item())));
}

void TagViewController::openWorkDetailByGroupID(const TagSingleObejct& work) {
  // Passes the group id and whether the work's table differs from kSquareWorkTable.
  WorkOpener::open(value(work.group_id), work.table != kSquareWorkTable, shared_from_this());
}

// ---- Following

void TagViewController::follow(UIControl& sender) {
  const auto index = static_cast<std::size_t>(sender.tag());
  // A negative tag or one past the list is ignored, since the list may have changed after the cell
  // was set up.
  if (sender.tag() < 0 || index >= fansArray_.size()) return;
  const auto person = fansArray_.at(index);
  const auto* button = dynamic_cast<DigButton*>(&sender);
  if (!button || !person) return;
  // The toggle has flipped itself: it shows the state asked for.
  const auto weak = weakSelf();
  // Sends whether the button's digStatus is 1. The result is applied back through applyFollowing.
  FollowToggle::send(sender, value(person->user_id), button->digStatus() == 1,
                     FollowToggle::applyingTo(weak, &TagViewController::applyFollowing));
}

void TagViewController::applyFollowing(const FollowToggle::FollowingChange& change) {
  // Reloads only when a person changed, the people tab is shown and the table already exists;
  // tableView_ is read directly so no table is created here.
  if (change.applyTo(fansArray_) && status_ == 1 && tableView_) tableView_->reloadData();
}

// ---- Avatars

std::optional<NSInteger> TagViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) { return avatar.tag(); }
