/*
 * Serves as data source and delegate for the feed's grouped table. Each entry of groupListArray_
 * is one section, and an extra section holding a spinner row follows when paging_ reports more
 * pages. A section is one of three things: a banner (an entry with no work), a pending placeholder
 * drawn by pendingRowCell, or a published work whose rows SquareRowLayout lays out as publisher,
 * photo, action bar, text, likers and comments. Row heights pass through the rowHeights_ cache to
 * measuredRowHeight. Showing a cell near the end starts PushUp for the next page. Taps open the
 * comment list, the photo browser, the likers list or an activity detail.
 */
#include "app/works/BaseSquareViewController.h"

#include "app/base/model/ContentObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/AppUtils.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/CommentHeadTableViewCell.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/people/WorkCards.h"
#include "app/works/CommentViewController.h"
#include "app/works/HuoDongTableViewCell.h"
#include "app/works/LikeViewController.h"
#include "app/works/SquareImageCell.h"
#include "app/works/SquareRowLayout.h"
#include "app/works/WorkLikes.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"

namespace {

constexpr const char* kImageCell = "imageCell";
constexpr const char* kButtonCell = "buttonCell";
constexpr const char* kContentCell = "contentCell";
constexpr const char* kAvatarCell = "avatarCell";
constexpr const char* kLikePeopleCell = "likePeopleList";
constexpr const char* kCommentCell = "squComment";
constexpr const char* kCommentHeadCell = "commentHead";
constexpr const char* kMoreCell = "moreCell";
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);
constexpr UIEdgeInsets kNoInsets = UIEdgeInsetsMake(0, 0, 0, 0);
// Next to nothing: a grouped table shows its default height for 0.
constexpr CGFloat kNoHeader = 0.00000001;
constexpr CGFloat kUploadHeaderHeight = 44;
constexpr CGFloat kLastFooterHeight = 0.1;
constexpr CGFloat kFooterHeight = 21;
constexpr CGFloat kMoreRowHeight = 30;

// Reads a count or flag from feed_data_count as a string through SafeStringForKey. The action bar
// shows the counts as they are and turns the flags into bools with boolValue.
std::string counter(const SquareObject& work, const char* key) {
  return SafeStringForKey::safeStringForKey(work.feed_data_count, key);
}

std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

// Takes a pointer to one optional string member of SourceObject, so one helper can read the
// content, title, activity id or group id. A work without a source, or an absent field, gives an
// empty string.
std::string sourceText(const SquareObject& work, std::optional<std::string> SourceObject::*field) {
  return work.source ? text((*work.source).*field) : std::string();
}

// Empty when no account is signed in.
std::string signedInUserID() {
  return SignedInAccount::userId().value_or("");
}

template <typename Cell>
std::shared_ptr<Cell> dequeue(UITableView& table, const char* identifier, const NSIndexPath& indexPath) {
  return std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier_forIndexPath(identifier, indexPath));
}

// Only works from the activity and square tables open a comment or likers screen on a row tap.
bool isOpenableTable(const SquareObject& work) {
  return work.app_row_table == WorkTables::kActivity || work.app_row_table == WorkTables::kSquare;
}

}  // namespace

// Built lazily, once; later calls return the same table. The frame starts 64 points down and is 64
// + 49 points shorter than the view, so a 667-point view gives a 554-point table. Cells are
// registered before the table is returned, so each identifier is known before the first dequeue.
std::shared_ptr<UITableView> BaseSquareViewController::tableView() {
  if (tableView_) return tableView_;
  const CGRect bounds = view()->bounds();
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, 64, bounds.size.width, bounds.size.height - 64 - 49), UITableViewStyle::Grouped);
  const auto self = std::static_pointer_cast<BaseSquareViewController>(shared_from_this());
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->setSeparatorInset(kNoInsets);
  registerCells(*tableView_);
  // Pulling the table down calls PullDown.
  Refresh::addHeaderWithTarget_action(*tableView_, self, &BaseSquareViewController::PullDown);
  return tableView_;
}

void BaseSquareViewController::registerCells(UITableView& table) {
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(SquareImageCell::kNibName), kImageCell);
  table.registerClass_forCellReuseIdentifier<UITableViewCellWithDigButton>(kButtonCell);
  table.registerClass_forCellReuseIdentifier<UITableViewCellWithAdjustableHeightLabel>(kContentCell);
  table.registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarFollowButton>(kAvatarCell);
  table.registerClass_forCellReuseIdentifier<LikeLIstTableViewCell>(kLikePeopleCell);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(SquCommentTableViewCell::kNibName),
                                           kCommentCell);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(CommentHeadTableViewCell::kNibName),
                                           kCommentHeadCell);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(MoreTableViewCell::kNibName), kMoreCell);
  table.registerClass_forCellReuseIdentifier<HuoDongTableViewCell>(HuoDongTableViewCell::kReuseIdentifier);
}

// Bounds-checked: negative or past-the-end sections, the more section included, give null, as does
// a banner entry.
std::shared_ptr<SquareObject> BaseSquareViewController::workAt(NSInteger section) const {
  if (section < 0 || static_cast<std::size_t>(section) >= groupListArray_.size()) return nullptr;
  return SquareListItems::work(groupListArray_[static_cast<std::size_t>(section)]);
}

bool BaseSquareViewController::hasMoreSection() const {
  return !groupListArray_.empty() && paging_.hasMore();
}

std::optional<NSInteger> BaseSquareViewController::numberOfSectionsInTableView(UITableView&) {
  // An empty list shows no sections at all, not even the more row.
  if (groupListArray_.empty()) return 0;
  // Example: 10 entries with more pages give 11 sections, and the last one holds only the spinner
  // row.
  return static_cast<NSInteger>(groupListArray_.size()) + (hasMoreSection() ? 1 : 0);
}

NSInteger BaseSquareViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  // The more section lies past the list and has its single spinner row; a banner entry is one row
  // too.
  if (static_cast<std::size_t>(section) >= groupListArray_.size()) return 1;
  const auto work = workAt(section);
  if (!work) return 1;
  return SquareRowLayout::numberOfRows(*work);
}

std::shared_ptr<UITableViewCell> BaseSquareViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const NSInteger section = indexPath.section;
  // The extra more section: a spinner row that takes no taps.
  if (static_cast<std::size_t>(section) >= groupListArray_.size()) {
    const auto cell = dequeue<MoreTableViewCell>(tableView, kMoreCell, indexPath);
    if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
    cell->setUserInteractionEnabled(false);
    if (const auto spinner = cell->indicator()) {
      // The spinner starts and then stops at once while request_ is set, so it only turns while
      // request_ is null.
      spinner->startAnimating();
      if (request_) spinner->stopAnimating();
    }
    return cell;
  }
  const auto& item = groupListArray_[static_cast<std::size_t>(section)];
  const auto work = SquareListItems::work(item);
  // An entry with no work is a banner.
  if (!work) return bannerCell(tableView, indexPath, item);
  // Placeholders are drawn by pendingRowCell, with their own fixed row layout.
  if (work->isFake) return pendingRowCell(tableView, indexPath, work);

  const auto self = std::static_pointer_cast<BaseSquareViewController>(shared_from_this());
  const auto weak = weakSelf();
  // SquareRowLayout maps the row number to a kind and, for comment rows, to the comment it shows.
  const auto row = SquareRowLayout::rowKind(*work, indexPath.row);
  switch (row.kind) {
    case SquareRowLayout::Publisher: {
      const auto cell = dequeue<UITableViewCellWithAvatarFollowButton>(tableView, kAvatarCell, indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(true);
      const auto avatar = cell->avatar();
      // Unlike the pending row, this avatar has the controller as its delegate.
      avatar->setDelegate(self);
      avatar->setBigSize(true);
      avatar->setTag(section);
      cell->reUploadButton()->setHidden(true);
      // A work without a user gets a fresh UserObject, so its name shows empty.
      const auto publisher = work->user ? work->user : UserObject::init();
      cell->nickNameLabel()->setText(text(publisher->userName));
      cell->setHideIncomeLabel(true);
      cell->timeLabel()->setText(TimeText::shown(work->publish_time));
      // The signed-in user's own works use the locally saved avatar file when one exists. Everyone
      // else's avatar comes from getImageP100AddressWithSuburl, or is the bundled placeholder when
      // no address comes back.
      if (publisher->user_id.value_or("") == signedInUserID() && hasSavedPath_) {
        avatar->setImage(UIImage::imageWithContentsOfFile(Path::imageDirectory() + "/" + kSavedAvatarFile));
      } else {
        const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
        if (const auto address = PublicMethod::getImageP100AddressWithSuburl(text(publisher->avatarURL))) {
          // The cache first: refreshing every shown avatar would download
          // the same few pictures again on every row while the feed scrolls.
          avatar->setImageWithURL_placeholderImage_options(*address, placeholder, 0);
        } else {
          avatar->setImage(placeholder);
        }
      }
      const auto followButton = cell->followButton();
      // The follow button is hidden on the signed-in user's own works. On others' works it is
      // tagged with the section and is also hidden once the publisher is followed.
      if (integerValue(Value(text(work->uid))) == integerValue(Value(signedInUserID()))) {
        followButton->setHidden(true);
      } else {
        followButton->setTag(section);
        FollowToggle::showOn(*followButton, text(publisher->user_id), publisher->isFollowed);
        followButton->setHidden(publisher->isFollowed);
        followButton->addTarget_action_forControlEvents(self, "follow:", UIControlEventTouchUpInside,
                                                        [weak](UIControl& sender) {
                                                          if (const auto s = weak.lock()) s->follow(sender);
                                                        });
      }
      cell->setSeparatorInset(kHiddenSeparator);
      return cell;
    }
    case SquareRowLayout::Photo: {
      const auto cell = dequeue<SquareImageCell>(tableView, kImageCell, indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(true);
      cell->squareImageCellBindSquareObject(work);
      if (const auto photo = cell->sdImageView()) {
        // The photo's browser reports to the controller and is tagged with this section.
        photo->setBroswerDelegate(self);
        photo->setBrowserTag(section);
      }
      return cell;
    }
    case SquareRowLayout::ActionBar: {
      const auto cell = dequeue<UITableViewCellWithDigButton>(tableView, kButtonCell, indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(true);
      // Tags each button with its section and routes the tap through a weak controller to the
      // given member function. A tap after the controller is gone does nothing.
      const auto wire = [&](const std::shared_ptr<DigButton>& button, const char* name,
                            void (BaseSquareViewController::*action)(UIControl&)) {
        button->setTag(section);
        button->addTarget_action_forControlEvents(self, name, UIControlEventTouchUpInside,
                                                  [weak, action](UIControl& sender) {
                                                    if (const auto s = weak.lock()) ((*s).*action)(sender);
                                                  });
      };
      wire(cell->iLikeButton(), "iLike:", &BaseSquareViewController::iLike);
      // The like state comes from the is_digged flag, while the separate dig button reads
      // is_dinged and ding_count.
      WorkLikes::showOn(*cell->iLikeButton(), *work, boolValue(Value(counter(*work, "is_digged"))));
      cell->setILikeCount(counter(*work, "digg_count"));
      wire(cell->commentButton(), "comment:", &BaseSquareViewController::comment);
      cell->setCommentCount(counter(*work, "comment_count"));
      wire(cell->digButton(), "digGroup:", &BaseSquareViewController::digGroup);
      cell->digButton()->setDigStatus(boolValue(Value(counter(*work, "is_dinged"))) ? 1 : 0);
      cell->setDigCount(counter(*work, "ding_count"));
      wire(cell->downButton(), "share:", &BaseSquareViewController::share);
      return cell;
    }
    case SquareRowLayout::Text: {
      const auto cell = dequeue<UITableViewCellWithAdjustableHeightLabel>(tableView, kContentCell, indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(true);
      // Activity works show their content plus the activity title, padded with a space on each
      // side. Square works hide the activity label and image. For works of any other table,
      // neither the text nor the label visibility is set here.
      if (work->app_row_table == WorkTables::kActivity) {
        cell->setTextForContent(AppUtils::replaceTextWithEmoji(sourceText(*work, &SourceObject::content)));
        cell->setTextForActivity(
            AppUtils::replaceTextWithEmoji(" " + sourceText(*work, &SourceObject::activity_Title) + " "));
        cell->activityLabel()->setHidden(false);
        cell->activityImage()->setHidden(false);
      } else if (work->app_row_table == WorkTables::kSquare) {
        cell->activityLabel()->setHidden(true);
        cell->activityImage()->setHidden(true);
        cell->setTextForContent(AppUtils::replaceTextWithEmoji(sourceText(*work, &SourceObject::content)));
      }
      // Links in the content go to the shared linkSelectionHandler.
      cell->contentLabel()->setSelectionHandler(linkSelectionHandler);
      const std::string activityID = sourceText(*work, &SourceObject::activityID);
      // The activity id is read now and captured, so a tap opens the activity that was shown when
      // the row was drawn.
      cell->activityLabel()->setSelectionHandler(
          [activityID](NSRange, const std::string&) { PublicMethod::pushToActivityDetailWithActID(activityID); });
      auto background = UIView::initWithFrame(CGRectZero);
      background->setBackgroundColor(UIColor::whiteColor());
      cell->setBackgroundView(background);
      return cell;
    }
    case SquareRowLayout::Likers: {
      // Dequeued without an index path, so the result can be nil; in that case a fresh cell is
      // built under the same identifier.
      auto cell = std::dynamic_pointer_cast<LikeLIstTableViewCell>(
          tableView.dequeueReusableCellWithIdentifier(kLikePeopleCell));
      if (!cell) cell = LikeLIstTableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default,
                                                                             kLikePeopleCell);
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      const auto strip = cell->collectionView();
      strip->setDelegate(self);
      strip->setDataSource(self);
      // Each section gives its likers strip an odd tag, 2 × section + 1, so section 3 gets 7.
      strip->setTag(2 * section + 1);
      // Sized for every liker plus one more cell: 4 likers lay out 5 cells.
      cell->setCollectionViewFrameWithImageCount(work->likeArray.size() + 1);
      strip->reloadData();
      cell->setSeparatorInset(kHiddenSeparator);
      return cell;
    }
    case SquareRowLayout::Comment: {
      const auto cell =
          std::dynamic_pointer_cast<SquCommentTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCommentCell));
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setInTextForSquCommet(AppUtils::replaceTextWithEmoji(SquareRowLayout::commentLine(*work, row.comment)));
      const NSIndexPath path = indexPath;
      // Link taps in the comment go to handleCommentLink with this row's index path. The weak
      // capture makes a tap after the controller is gone do nothing.
      cell->textForSquCommet()->setSelectionHandler([weak, path](NSRange range, const std::string& tapped) {
        if (const auto s = weak.lock()) s->handleCommentLink(range, tapped, path);
      });
      return cell;
    }
    case SquareRowLayout::CommentDetails: {
      const auto cell = std::dynamic_pointer_cast<CommentHeadTableViewCell>(
          tableView.dequeueReusableCellWithIdentifier(kCommentHeadCell));
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->commentImageView()->setImage(UIImage::imageNamed("arrow"));
      cell->label()->setText("评论详情");
      return cell;
    }
  }
  // Reached only when the row kind matches none of the cases above.
  return nullptr;
}

std::shared_ptr<UITableViewCell> BaseSquareViewController::bannerCell(UITableView& tableView,
                                                                      const NSIndexPath& indexPath,
                                                                      const SquareListItem& item) {
  const auto cell = dequeue<HuoDongTableViewCell>(tableView, HuoDongTableViewCell::kReuseIdentifier, indexPath);
  if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
  cell->setNameLabel(text(SquareListItems::title(item)));
  const auto poster = cell->BGimageView();
  // The poster starts transparent and fades to full over 0.7 seconds once loading completes.
  poster->setAlpha(0);
  // Held weakly, so a load still in flight does not keep the view alive.
  const std::weak_ptr<UIImageView> weakPoster = poster;
  const auto fadeIn = [weakPoster](std::shared_ptr<UIImage>, const NSError*, ImageCacheType, const std::string&) {
    UIView::animateWithDuration_animations(0.7, [weakPoster] {
      if (const auto view = weakPoster.lock()) view->setAlpha(1);
    });
  };
  if (const auto address = PublicMethod::getImageP720AddressWithSuburl(text(SquareListItems::posterPath(item)))) {
    poster->setImageWithURL_placeholderImage_completed(*address, nullptr, fadeIn);
  } else {
    // Without an address, the poster is cleared and the fade runs at once, so the view never stays
    // invisible.
    poster->setImage(nullptr);
    fadeIn(nullptr, nullptr, ImageCacheTypeNone, {});
  }
  // A banner from the feed carries no participant count: no hot badge.
  if (const auto* activity = std::get_if<std::shared_ptr<HuoDongObject>>(&item)) {
    // An activity with 50 or more participants gets the hot icon: "50" shows it and "49" clears
    // it.
    const bool hot = integerValue(Value(text((*activity)->joinedNumber))) >= 50;
    cell->hotImageView()->setImage(hot ? UIImage::imageNamed("activity_icon_hot") : nullptr);
  } else {
    cell->hotImageView()->setImage(nullptr);
  }
  cell->hdImageView()->setImage(UIImage::imageNamed("plaza_tag_active"));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

std::optional<CGFloat> BaseSquareViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                   const NSIndexPath& indexPath) {
  const NSInteger section = indexPath.section;
  // The more row is 30 points tall. A banner is half the view's width, e.g. 187.5 for a width of
  // 375.
  if (static_cast<std::size_t>(section) >= groupListArray_.size()) return kMoreRowHeight;
  const auto work = workAt(section);
  const CGFloat width = view()->bounds().size.width;
  if (!work) return width / 2;
  // Every reload asks for every row of the list; each is measured once.
  return rowHeights_.height(work, indexPath.row, width, [&] { return measuredRowHeight(*work, indexPath); });
}

CGFloat BaseSquareViewController::measuredRowHeight(const SquareObject& work, const NSIndexPath& indexPath) {
  const NSInteger section = indexPath.section;
  // A placeholder's rows: 70 for the avatar, the view's width for the photo, 44 for the button
  // bar, and the text height for row 3 and beyond.
  if (work.isFake) {
    switch (indexPath.row) {
      case 0:
        return 70;
      case 1:
        return cellHeightForIndex(static_cast<std::size_t>(section));
      case 2:
        return 44;
      default:
        return SquareRowLayout::textHeight(work);
    }
  }
  const NSInteger row = indexPath.row;
  const bool likers = !work.likeArray.empty();
  const auto comments = static_cast<NSInteger>(work.commentArray.size());
  // Comment rows start after the likers strip: at row 5 when there are likers, else at row 4.
  // lastRow is the final comment row: 3 comments with likers give 3 + 4 = 7, so rows 5, 6 and 7
  // map to comments 0, 1 and 2, and only row 7 is measured as the last. Without comments, lastRow
  // is -1 and never matches.
  const NSInteger commentOffset = likers ? 5 : 4;
  const NSInteger lastRow = comments > 0 ? comments + (likers ? 4 : 3) : -1;
  // The last-comment check runs before the switch, so it takes precedence over the fixed rows.
  // With no likers and one comment, row 4 is that last comment.
  if (row == lastRow) return SquareRowLayout::commentHeight(work, row - commentOffset, true);
  switch (row) {
    case 0:
      return 70;
    case 1:
      return cellHeightForIndex(static_cast<std::size_t>(section));
    case 3:
      return SquareRowLayout::textHeight(work);
    case 2:
      return 44;
    case 4:
      // With likers, row 4 is the strip, sized for the likers plus one cell, plus 5 points.
      // Without likers, row 4 is the first comment.
      if (likers) return likePeopleListCellHeight(static_cast<NSInteger>(work.likeArray.size()) + 1) + 5;
      return SquareRowLayout::commentHeight(work, 0, false);
    // Row 9 with likers is comment 4, the same result as the default branch. Row 9 without likers,
    // and row 10 in both cases, are a fixed 30, unless the row is the last comment.
    case 9:
      if (likers) return SquareRowLayout::commentHeight(work, 4, false);
      return 30;
    case 10:
      return 30;
    default:
      return SquareRowLayout::commentHeight(work, row - commentOffset, false);
  }
}

// The index is ignored: every photo row is as tall as the view is wide, so photo rows are square.
CGFloat BaseSquareViewController::cellHeightForIndex(std::size_t) { return view()->bounds().size.width; }

CGFloat BaseSquareViewController::likePeopleListCellHeight(NSInteger count) {
  return LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(count).height;
}

std::optional<CGFloat> BaseSquareViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger section) {
  // Only section 0 gets a real header, 44 points tall, and only while shouldShowUploadView_ is
  // set.
  return section == 0 && shouldShowUploadView_ ? kUploadHeaderHeight : kNoHeader;
}

std::optional<CGFloat> BaseSquareViewController::tableView_heightForFooterInSection(UITableView&, NSInteger section) {
  // The last work's section gets a 0.1 footer. Every other section, the more section included,
  // gets 21.
  return static_cast<std::size_t>(section) + 1 == groupListArray_.size() ? kLastFooterHeight : kFooterHeight;
}

std::shared_ptr<UIView> BaseSquareViewController::tableView_viewForFooterInSection(UITableView&, NSInteger) {
  const CGFloat width = UIScreen::mainScreen().bounds().size.width;
  auto footer = UIView::initWithFrame(CGRectMake(-2, 0, width + 4, 10));
  footer->setBackgroundColor(UIColor::clearColor());
  footer->layer()->setBorderWidth(0.5);
  footer->layer()->setBorderColor(UIColor::rgb255(166, 166, 166, 0.4));
  footer->layer()->setShadowColor(UIColor::clearColor());
  return footer;
}

void BaseSquareViewController::tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView,
                                                                           const std::shared_ptr<UITableViewCell>& cell,
                                                                           const NSIndexPath& indexPath) {
  tableView.setSeparatorInset(kNoInsets);
  tableView.setLayoutMargins(kNoInsets);
  cell->setSeparatorInset(kNoInsets);
  cell->setLayoutMargins(kNoInsets);
  // Five works before the end, or nearer when a page held fewer.
  if (paging_.hasMore() && indexPath.section >= static_cast<NSInteger>(groupListArray_.size()) - 5 && request_) {
    // PushUp needs request_ as well as more pages. With 20 entries, showing any section from 15 on
    // calls it; with 3 entries, every section qualifies.
    PushUp();
  }
}

void BaseSquareViewController::setSectionHighlighted(UITableView& tableView, NSInteger section, bool highlighted) {
  // Rows 0 to 3 of a section highlight together. Rows that are not on screen give no cell and are
  // skipped.
  for (NSInteger row = 0; row < 4; ++row) {
    if (const auto cell = tableView.cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, section))) {
      cell->setHighlighted_animated(highlighted, false);
    }
  }
}

void BaseSquareViewController::tableView_didHighlightRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
  setSectionHighlighted(tableView, indexPath.section, true);
}

void BaseSquareViewController::tableView_didUnhighlightRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath) {
  setSectionHighlighted(tableView, indexPath.section, false);
}

void BaseSquareViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                 const NSIndexPath& indexPath) {
  // A tap leaves no row selected behind the screen it opens.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  const NSInteger section = indexPath.section;
  if (static_cast<std::size_t>(section) >= groupListArray_.size()) return;
  const auto& item = groupListArray_[static_cast<std::size_t>(section)];
  const auto work = SquareListItems::work(item);
  // A banner opens its activity detail.
  if (!work) {
    PublicMethod::pushToActivityDetailWithActID(text(SquareListItems::activityID(item)));
    return;
  }
  // Placeholders and works from other tables ignore taps.
  if (work->isFake || !isOpenableTable(*work)) return;
  const auto cell = tableView.cellForRowAtIndexPath(indexPath);
  // The action depends on the tapped cell's class. A comment line or the comment-details row opens
  // the comment list, and the photo row opens the browser at its first photo. The likers strip
  // opens the likers list, and other rows do nothing.
  if (std::dynamic_pointer_cast<SquCommentTableViewCell>(cell) ||
      std::dynamic_pointer_cast<CommentHeadTableViewCell>(cell)) {
    openCommentList(*work);
  } else if (const auto photoRow = std::dynamic_pointer_cast<SquareImageCell>(cell)) {
    if (const auto photo = photoRow->sdImageView()) {
      photo->setCurrentPage(0);
      photo->showBrowserFromRect(CGRectZero);
    }
  } else if (std::dynamic_pointer_cast<LikeLIstTableViewCell>(cell)) {
    openLikers(*work);
  }
}

void BaseSquareViewController::openCommentList(SquareObject& work) {
  auto content = ContentObject::init();
  content->content = work.source ? work.source->content : std::nullopt;
  content->time = work.publish_time;
  content->user = work.user;
  content->groupID = work.source ? work.source->gruopID : std::nullopt;
  content->appRowID = work.feedID;
  // A count the reply lacks stays absent (shown as "0"), never "(null)".
  content->commentCount = Reading::plain(work.feed_data_count, "comment_count");
  content->likeCount = Reading::plain(work.feed_data_count, "digg_count");
  content->dingCount = Reading::plain(work.feed_data_count, "ding_count");
  // isDiged follows the same is_digged flag the action bar uses.
  content->isDiged = boolValue(Value(counter(work, "is_digged")));
  content->webURL = work.share_url;
  auto comments = CommentViewController::init();
  comments->setContentObject(content);
  // Any table other than the square table is passed on as an activity seed.
  comments->setActivitySeed(work.app_row_table != WorkTables::kSquare);
  comments->setTitle("评论");
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(comments, true);
}

void BaseSquareViewController::openLikers(SquareObject& work) {
  auto likers = LikeViewController::init();
  // A work without a source, or without a group id, opens the list with an empty group id.
  likers->setGroupId(sourceText(work, &SourceObject::gruopID));
  likers->setActivitySeed(work.app_row_table != WorkTables::kSquare);
  likers->setTitle("喜欢");
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(likers, true);
}

void BaseSquareViewController::handleCommentLink(NSRange range, const std::string& tapped,
                                                 const NSIndexPath& indexPath) {
  // WorkCards decides what the tapped link opens. When its closure runs, the tap is treated as a
  // tap on the comment's own row, which opens the comment list through didSelect.
  WorkCards::openCommentLineTap(range, tapped, [this, indexPath] {
    if (tableView_) tableView_didSelectRowAtIndexPath(*tableView_, indexPath);
  });
}
