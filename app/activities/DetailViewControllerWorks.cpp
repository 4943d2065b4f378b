// The works tab of the activity page: a grid of first photos, or one card of
// rows per work (publisher, photos, action bar, text, likers, comments).

#include <algorithm>

#include "app/base/model/ReadingRules.h"
#include "app/activities/CommentInputBar.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/WorkSharing.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/AppUtils.h"
#include "app/base/util/CountText.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/BrowserView.h"
#include "app/frame/views/CommentHeadTableViewCell.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/LikeListCollectionViewCell.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/people/WorkCards.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/LikeViewController.h"
#include "app/works/SquareImageCell.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"

namespace {

// Height of the section-0 row that explains an empty list; worksRowHeight also returns it for any
// row while there are no works.
constexpr CGFloat kEmptyRowHeight = 215;
constexpr CGFloat kMoreRowHeight = 30;
constexpr CGFloat kPublisherRowHeight = 70;
constexpr CGFloat kActionBarHeight = 44;
constexpr CGFloat kCommentHeadHeight = 36;
constexpr NSTimeInterval kPictureFade = 0.7;
// A 3000-point left inset pushes the separator past any screen width, so rows given this inset
// show no separator.
constexpr UIEdgeInsets kHiddenSeparator = {0, 3000, 0, 0};
constexpr const char* kPlaceholder = "avatarPlaceholder.jpg";
// Comment entry 5 of a card may be drawn as the comment head instead of a comment, see
// isCommentHead; kCommentHeadCount is the comment_count at which that happens even with likers.
constexpr NSInteger kCommentHeadEntry = 5;
constexpr long long kCommentHeadCount = 6;

// An absent value reads as the empty string, so callers can concatenate and compare without
// checks.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

// Reads one count from feed_data_count: a missing or null key gives "", a string is returned as
// is, and any other value is rendered with describe.
std::string counter(const SquareObject& work, const char* key) {
  const Value* value = findKey(work.feed_data_count, key);
  if (!value || value->is_null()) return "";
  return value->is_string() ? value->get<std::string>() : describe(*value);
}

// Parses the counter with atoll, so "" or non-numeric text gives 0; for example "12" gives 12.
long long counterValue(const SquareObject& work, const char* key) { return std::atoll(counter(work, key).c_str()); }

bool hasLikers(const SquareObject& work) { return !work.likeArray.empty(); }

// Formats as "name : content"; a comment without a user still gets the " : " separator.
std::string commentLine(const CommentObject& comment) {
  return (comment.user ? text(comment.user->userName) : "") + " : " + text(comment.content);
}

// Measured height of one comment line with tail appended, for example "\n" to leave an extra line
// under the last comment; an out-of-range or null entry measures 0.
CGFloat commentHeight(const SquareObject& work, std::size_t entry, const char* tail) {
  if (entry >= work.commentArray.size() || !work.commentArray[entry]) return 0;
  return SquCommentTableViewCell::getContentLabelSizeWithText(commentLine(*work.commentArray[entry]) + tail).height;
}

// Entry k of the comments shows as the comment head instead of a comment.
bool isCommentHead(const SquareObject& work, NSInteger entry) {
  // Example: without likers, entry 5 is always the head; with likers and comment_count 3, entry 5
  // stays an ordinary comment, and with comment_count 6 it becomes the head.
  return entry == kCommentHeadEntry &&
         (!hasLikers(work) || counterValue(work, "comment_count") >= kCommentHeadCount);
}

// True for every table other than WorkTables::kSquare, and an absent table reads as "".
bool activitySeedOf(const SquareObject& work) { return text(work.app_row_table) != WorkTables::kSquare; }

// Gives "" when there is no source, no images, or a null first image; otherwise the first image's
// img_url, or "" if that is absent.
std::string firstPhoto(const SquareObject& work) {
  if (!work.source || work.source->imageArray.empty() || !work.source->imageArray.front()) return "";
  return text(work.source->imageArray.front()->img_url);
}

// Shared by openWorkComments and openWork. It sets only these fields, so the activity fields and
// image list that openWork fills beforehand survive. The liked flag is true for any nonzero
// is_digged count.
void fillContent(ContentObject& content, const SquareObject& work) {
  content.content = work.source ? work.source->content : std::nullopt;
  content.time = work.publish_time;
  content.user = work.user;
  content.groupID = work.source ? work.source->gruopID : std::nullopt;
  content.appRowID = work.feedID;
  // A count the reply lacks stays absent (shown as "0").
  content.commentCount = Reading::plain(work.feed_data_count, "comment_count");
  content.likeCount = Reading::plain(work.feed_data_count, "digg_count");
  content.dingCount = Reading::plain(work.feed_data_count, "ding_count");
  content.isDiged = counterValue(work, "is_digged") != 0;
  content.webURL = work.share_url;
}

}  // namespace

// The photo row is square: its height is the view's width, whatever the index.
CGFloat DetailViewController::cellHeightForIndex(NSUInteger) { return view()->bounds().size.width; }

CGFloat DetailViewController::likePeopleListCellHeight(NSUInteger count) {
  return LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(static_cast<NSInteger>(count)).height;
}

// Removes every card with this group id. When nothing matched, paging, totals and the table stay
// untouched.
void DetailViewController::deletedWork(const std::string& groupId) {
  const std::size_t removed = WorkCards::removeWork(huodong_->groupListArray, groupId);
  if (removed == 0) return;
  // The server's later pages moved up.
  worksPaging_.removed(removed);
  // Clamped at 0 so that removing more than the known total never leaves a negative count.
  imageTotalCount_ = std::max(0, imageTotalCount_ - static_cast<int>(removed));
  // The table is reloaded only while status_ is 0; reloadActivity below runs in either case.
  if (status_ == 0) tableView()->reloadData();
  // The header's works count, and every tile of the activity, as the server
  // now counts them.
  reloadActivity();
}

// Grid mode uses 2 sections once there are works (the empty-text section plus one grid section),
// else 1. Large mode uses section 0, one section per work, and a trailing loading section while
// worksPaging_ has more; for example 3 works with more pages give 5.
NSInteger DetailViewController::worksSections() const {
  const auto n = static_cast<NSInteger>(huodong_->groupListArray.size());
  if (!isLargePic_) return n > 0 ? 2 : 1;
  if (n == 0) return 1;
  return n + 1 + (worksPaging_.hasMore() ? 1 : 0);
}

NSInteger DetailViewController::worksRows(NSInteger section) const {
  const auto n = static_cast<NSInteger>(huodong_->groupListArray.size());
  // The empty list's row says why it is empty, once a first page was answered.
  if (section == 0) return n == 0 && worksRead_.emptyListText(kEmptyWorksText) ? 1 : 0;
  // In grid mode section 1 holds the grid row and the more row.
  if (!isLargePic_) return section == 1 ? 2 : 0;
  if (section == n + 1) return 1;
  const auto work = workAt(section - 1);
  if (!work) return 0;
  // Each card has 4 fixed rows (publisher, photos, action bar, text), one likers row when there
  // are likers, and one row per comment; for example 3 comments with likers give 8 rows.
  return static_cast<NSInteger>(work->commentArray.size()) + (hasLikers(*work) ? 5 : 4);
}

std::shared_ptr<UITableViewCell> DetailViewController::worksCell(UITableView& tableView, const NSIndexPath& indexPath) {
  const auto n = static_cast<NSInteger>(works().size());
  // Section 0, and every section while the list is empty, gets the plain centred empty-list text
  // cell.
  if (n == 0 || indexPath.section == 0) {
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("tableViewCell", indexPath);
    cell->textLabel()->setText(worksRead_.emptyListText(kEmptyWorksText).value_or(""));
    cell->textLabel()->setTextAlignment(NSTextAlignment::Center);
    cell->textLabel()->setTextColor(UIColor::lightGrayColor());
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(UIColor::rgb255(239, 239, 244));
    return cell;
  }
  if (!isLargePic_) {
    // The grid row hosts a collection view whose delegate and data source are this controller.
    // kGridTag lets the collection callbacks tell it apart from the likers strips, whose tags come
    // from sections.
    if (indexPath.row == 0) {
      auto cell = std::dynamic_pointer_cast<SelfTableViewCell>(
          tableView.dequeueReusableCellWithIdentifier_forIndexPath("selfTableViewCell", indexPath));
      const auto self = std::static_pointer_cast<DetailViewController>(shared_from_this());
      if (const auto grid = cell->collectionView()) {
        grid->setDelegate(self);
        grid->setDataSource(self);
        grid->setTag(kGridTag);
      }
      // Sizes the grid for n tiles before reloading it, so the reload lays out into the right
      // frame.
      cell->setCollectionViewFrameWithImageCount(static_cast<NSUInteger>(n));
      if (const auto grid = cell->collectionView()) grid->reloadData();
      cell->setBackgroundColor(UIColor::blackColor());
      cell->setSeparatorInset(kHiddenSeparator);
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      return cell;
    }
    auto cell = std::dynamic_pointer_cast<MoreTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("moreCell", indexPath));
    cell->setUserInteractionEnabled(false);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The spinner is left running only while request_ is unset.
    if (const auto spinner = cell->indicator()) {
      spinner->startAnimating();
      if (request_) spinner->stopAnimating();
    }
    return cell;
  }
  // The section after the last card is the loading row shown while worksPaging_ has more.
  if (indexPath.section == n + 1) {
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("moreCell", indexPath);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
  }
  auto cell = largeWorkCell(tableView, indexPath);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

// Row layout of a card: 0 publisher, 1 photos, 2 action bar, 3 text, 4 likers strip when the work
// has likers, then comment entries (one of which may be the comment head). worksRowHeight and
// worksRowSelected use the same layout.
std::shared_ptr<UITableViewCell> DetailViewController::largeWorkCell(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  const NSInteger index = indexPath.section - 1;
  const auto work = workAt(index);
  const auto self = std::static_pointer_cast<DetailViewController>(shared_from_this());
  const auto weak = weakSelf();
  // L shifts every comment row down by one when the likers strip is present.
  const NSInteger L = hasLikers(*work) ? 1 : 0;
  const NSInteger row = indexPath.row;
  if (row == 0) {
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("avatarCell", indexPath));
    cell->setUserInteractionEnabled(true);
    const auto avatar = cell->avatar();
    avatar->setDelegate(self);
    avatar->setBigSize(true);
    const std::string userId = work->user ? text(work->user->user_id) : "";
    // The avatar's tag carries the numeric user id, which userIDForAvatarImageVIew hands back on
    // tap; an id that does not parse gives 0.
    avatar->setTag(std::atoll(userId.c_str()));
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(work->user ? text(work->user->avatarURL) : ""))
      avatar->setImageWithURL_placeholderImage(*address, UIImage::imageNamed(kPlaceholder));
    cell->reUploadButton()->setHidden(true);
    cell->nickNameLabel()->setText(work->user ? text(work->user->userName) : "");
    cell->timeLabel()->setText(TimeText::shown(work->publish_time));
    const auto follow = cell->followButton();
    const std::string viewer = SignedInAccount::userId().value_or("");
    if (follow) {
      // The follow button is hidden on the viewer's own works. Ids are compared as parsed numbers,
      // not as text.
      if (std::atoll(text(work->uid).c_str()) == std::atoll(viewer.c_str())) {
        follow->setHidden(true);
      } else {
        // The tag carries the card index for the follow: action.
        follow->setTag(index);
        FollowToggle::showOn(*follow, userId, work->user && work->user->isFollowed);
        // showOn sets the toggle's state first, and the button stays hidden while that state's
        // digStatus is 1.
        follow->setHidden(follow->digStatus() == 1);
        // The closure holds the controller weakly, so a reused button never keeps a closed page
        // alive, and a tap after the page is gone does nothing.
        follow->addTarget_action_forControlEvents(self, "follow:", UIControlEventTouchUpInside,
                                                  [weak](UIControl& sender) {
                                                    if (const auto page = weak.lock())
                                                      page->follow(static_cast<UIButton&>(sender));
                                                  });
      }
    }
    cell->setSeparatorInset(kHiddenSeparator);
    return cell;
  }
  if (row == 1) {
    auto cell = std::dynamic_pointer_cast<SquareImageCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("imageCell", indexPath));
    cell->setUserInteractionEnabled(true);
    cell->squareImageCellBindSquareObject(work);
    if (const auto picture = cell->sdImageView()) {
      picture->setBroswerDelegate(self);
      // The browser tag is the card index; photoURLArrayForBrowser and placeholderImageForBrowser
      // look the work up with workAt(browser.tag()).
      picture->setBrowserTag(index);
    }
    return cell;
  }
  if (row == 2) {
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("buttonCell", indexPath));
    // Tags a button and routes its touch-up to a member action through a weak controller pointer.
    const auto wire = [&](const std::shared_ptr<DigButton>& button, const char* name,
                          void (DetailViewController::*action)(UIButton&), NSInteger tag) {
      button->setTag(tag);
      button->addTarget_action_forControlEvents(self, name, UIControlEventTouchUpInside, [weak, action](UIControl& s) {
        if (const auto page = weak.lock()) ((*page).*action)(static_cast<UIButton&>(s));
      });
    };
    wire(cell->iLikeButton(), "iLike:", &DetailViewController::iLike, index);
    WorkLikes::showOn(*cell->iLikeButton(), *work);
    cell->setILikeCount(counter(*work, "digg_count"));
    wire(cell->commentButton(), "comment:", &DetailViewController::comment, index);
    cell->setCommentCount(counter(*work, "comment_count"));
    // digGroup: receives the section number, which is one more than the card index the other three
    // buttons carry.
    wire(cell->digButton(), "digGroup:", &DetailViewController::digGroup, indexPath.section);
    // Shown as dug (status 1) for any nonzero is_dinged count.
    cell->digButton()->setDigStatus(counterValue(*work, "is_dinged") != 0 ? 1 : 0);
    cell->setDigCount(counter(*work, "ding_count"));
    wire(cell->downButton(), "share:", &DetailViewController::share, index);
    return cell;
  }
  if (row == 3) {
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("contentCell", indexPath));
    const std::string table = text(work->app_row_table);
    const std::string content = work->source ? text(work->source->content) : "";
    // Activity works show the content plus the activity title padded with spaces. Square works
    // hide the activity label and image. Any other table sets neither text.
    if (table == WorkTables::kActivity) {
      cell->setTextForContent(AppUtils::replaceTextWithEmoji(content));
      cell->setTextForActivity(
          AppUtils::replaceTextWithEmoji(" " + (work->source ? text(work->source->activity_Title) : "") + " "));
      cell->activityLabel()->setHidden(false);
      cell->activityImage()->setHidden(false);
    } else if (table == WorkTables::kSquare) {
      cell->activityLabel()->setHidden(true);
      cell->activityImage()->setHidden(true);
      cell->setTextForContent(AppUtils::replaceTextWithEmoji(content));
    }
    cell->contentLabel()->setSelectionHandler(linkSelectionHandler);
    // Links in the activity title get a handler that does nothing, so tapping them has no effect.
    cell->activityLabel()->setSelectionHandler([](NSRange, const std::string&) {});
    return cell;
  }
  if (row == 4 && L == 1) {
    auto cell = std::dynamic_pointer_cast<LikeLIstTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("likePeopleList", indexPath));
    const auto likers = cell->collectionView();
    likers->setDelegate(self);
    likers->setDataSource(self);
    // The strip's tag is 2 × section − 1, and the collection callbacks read the card index back as
    // tag / 2 in integer division; for example section 3 gives tag 5, and 5 / 2 = 2, the card
    // index.
    likers->setTag(2 * indexPath.section - 1);
    // One item more than the likers, for the trailing all-likes tile.
    cell->setCollectionViewFrameWithImageCount(work->likeArray.size() + 1);
    likers->reloadData();
    cell->setSeparatorInset(kHiddenSeparator);
    return cell;
  }
  // Comment entries start after row 3 and the optional likers row; for example with likers, row 7
  // is entry 2.
  const NSInteger entry = row - 4 - L;
  if (isCommentHead(*work, entry)) {
    auto cell = std::dynamic_pointer_cast<CommentHeadTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("commentHead", indexPath));
    if (const auto icon = cell->commentImageView()) icon->setImage(UIImage::imageNamed("arrow"));
    if (const auto label = cell->label()) label->setText("评论详情");
    return cell;
  }
  return commentCell(tableView, indexPath, work, entry);
}

// An entry outside the comment list returns the dequeued cell unfilled. Otherwise the cell shows
// "name : content" with emoji replaced.
std::shared_ptr<UITableViewCell> DetailViewController::commentCell(UITableView& tableView, const NSIndexPath& indexPath,
                                                                   const std::shared_ptr<SquareObject>& work,
                                                                   NSInteger entry) {
  auto cell = std::dynamic_pointer_cast<SquCommentTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier_forIndexPath("squComment", indexPath));
  if (entry < 0 || entry >= static_cast<NSInteger>(work->commentArray.size())) return cell;
  cell->setInTextForSquCommet(AppUtils::replaceTextWithEmoji(commentLine(*work->commentArray[static_cast<std::size_t>(entry)])));
  const auto weak = weakSelf();
  const auto table = std::static_pointer_cast<UITableView>(tableView.shared_from_this());
  const std::weak_ptr<UITableView> weakTable = table;
  if (const auto label = cell->textForSquCommet()) {
    // The tap handler holds the controller and table weakly and does nothing once either is gone.
    // WorkCards::openCommentLineTap gets the tapped range and text, plus a callback that selects
    // this row as a plain tap would.
    label->setSelectionHandler([weak, weakTable, indexPath](NSRange range, const std::string& tapped) {
      const auto self = weak.lock();
      const auto tableView = weakTable.lock();
      if (!self || !tableView) return;
      WorkCards::openCommentLineTap(range, tapped,
                                    [&] { self->tableView_didSelectRowAtIndexPath(*tableView, indexPath); });
    });
  }
  return cell;
}

CGFloat DetailViewController::worksRowHeight(const NSIndexPath& indexPath) {
  const auto n = static_cast<NSInteger>(works().size());
  // Must match worksCell: section 0, and every section of an empty list, use the empty-row height.
  if (n == 0 || indexPath.section == 0) return kEmptyRowHeight;
  if (!isLargePic_) {
    if (indexPath.row == 0) return SelfTableViewCell::getCollectionViewSizeWithImageCount(n).height;
    return kMoreRowHeight;
  }
  if (indexPath.section == n + 1) return kMoreRowHeight;
  const auto work = workAt(indexPath.section - 1);
  if (!work) return 0;
  const NSInteger L = hasLikers(*work) ? 1 : 0;
  const auto C = static_cast<NSInteger>(work->commentArray.size());
  const NSInteger row = indexPath.row;
  // Checked before the switch so the last comment wins over the fixed rows. It is measured with a
  // trailing "\n" and gets 8 points of padding; for example with 3 comments and likers that row is
  // 7.
  if (C > 0 && row == C + 3 + L) return commentHeight(*work, static_cast<std::size_t>(C - 1), "\n") + 8;
  switch (row) {
    case 0:
      return kPublisherRowHeight;
    case 1:
      return cellHeightForIndex(static_cast<NSUInteger>(indexPath.section - 1));
    case 2:
      return kActionBarHeight;
    case 3:
      // Both the content and the activity title are measured, whatever the table, plus 36 points
      // of padding.
      return UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(
                 work->source ? text(work->source->content) : "")
                 .height +
             UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(
                 work->source ? text(work->source->activity_Title) : "")
                 .height +
             20 + 16;
    case 4:
      if (L == 1) return likePeopleListCellHeight(work->likeArray.size() + 1) + 5;
      // Without likers, row 4 is comment entry 0, padded by 12 instead of 13.
      return commentHeight(*work, 0, "") + 12;
    case 9:
      // With likers, row 9 is comment entry 4. Without likers it is entry 5, which isCommentHead
      // always turns into the head.
      if (L == 1) return commentHeight(*work, 4, "") + 13;
      return kCommentHeadHeight;
    case 10:
      return kCommentHeadHeight;
    default:
      return commentHeight(*work, static_cast<std::size_t>(row - 4 - L), "") + 13;
  }
}

void DetailViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // Row taps act only while status_ is 0 in large mode; the grid is handled through its collection
  // callbacks instead.
  if (status_ == 0 && isLargePic_) worksRowSelected(tableView, indexPath);
  // No row stays selected, on either tab, behind what a tap opened.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
}

void DetailViewController::worksRowSelected(UITableView& tableView, const NSIndexPath& indexPath) {
  const auto work = workAt(indexPath.section - 1);
  if (!work) return;
  const NSInteger L = hasLikers(*work) ? 1 : 0;
  const NSInteger row = indexPath.row;
  // Every row from the first comment entry on, the comment head included, opens the comment page.
  if (row >= 4 + L) {
    openWorkComments(work);
  } else if (row == 1) {
    if (const auto cell = std::dynamic_pointer_cast<SquareImageCell>(tableView.cellForRowAtIndexPath(indexPath))) {
      if (const auto picture = cell->sdImageView()) {
        // The browser opens at the first page, and the first photo's P720 image from the memory
        // cache is shown while loading, or no image when it is not cached.
        picture->setCurrentPage(0);
        std::shared_ptr<UIImage> first;
        if (!work->source || work->source->imageArray.empty()) {
          first = nullptr;
        } else if (const auto address = PublicMethod::getImageP720AddressWithSuburl(firstPhoto(*work))) {
          first = UIImageView::imageManager() ? UIImageView::imageManager()->imageCache()->imageFromMemoryCacheForKey(*address)
                                              : nullptr;
        }
        picture->showBrowserFromRect_showingImage(CGRectZero, first);
      }
    }
  } else if (row == 4 && L == 1) {
    // Tapping the likers row opens the liker list, seeded from the work's table.
    openWorkLikers(work, activitySeedOf(*work));
  }
}

// Pushes a comment page built from the work's fields, only when a navigation controller exists.
void DetailViewController::openWorkComments(const std::shared_ptr<SquareObject>& work) {
  auto content = ContentObject::init();
  fillContent(*content, *work);
  const auto comments = CommentViewController::init();
  comments->setContentObject(content);
  comments->setActivitySeed(activitySeedOf(*work));
  comments->setTitle("评论");
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(comments, true);
}

void DetailViewController::openWorkLikers(const std::shared_ptr<SquareObject>& work, bool activitySeed) {
  const auto likers = LikeViewController::init();
  likers->setGroupId(work->source ? text(work->source->gruopID) : "");
  likers->setActivitySeed(activitySeed);
  likers->setTitle("喜欢");
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(likers, true);
}

// Only square and activity works open a detail page; any other table returns without pushing.
// Activity works also carry their activity id and title.
void DetailViewController::openWork(const std::shared_ptr<SquareObject>& work) {
  const std::string table = text(work->app_row_table);
  std::shared_ptr<ContentViewController> detail;
  if (table == WorkTables::kSquare) {
    detail = ContentViewController::initWithCustom(true);
  } else if (table == WorkTables::kActivity) {
    detail = ContentViewController::initWithCustom(false);
    if (work->source) {
      detail->contentObject()->activityID = work->source->activityID;
      detail->contentObject()->activity_Title = work->source->activity_Title;
    }
  } else {
    return;
  }
  detail->setTitle("正文");
  auto& content = *detail->contentObject();
  content.imageUrlArray.clear();
  if (work->source) {
    // Images without a URL, and addresses the helper cannot build, are skipped, so the list may be
    // shorter than the work's images.
    for (const auto& photo : work->source->imageArray) {
      if (!photo || !photo->img_url) continue;
      if (const auto address = PublicMethod::getImageP1080AddressWithSuburl(*photo->img_url))
        content.imageUrlArray.push_back(*address);
    }
  }
  fillContent(content, *work);
  LOG_DEBUG("open work {}", text(content.content));
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(detail, true);
}

void DetailViewController::tableView_didHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (status_ != 0 || !isLargePic_ || !workAt(indexPath.section - 1)) return;
  // Highlighting any row of a card highlights its first four rows together, so the publisher,
  // photos, action bar and text read as one block. Rows without a visible cell are skipped.
  for (NSInteger row = 0; row < 4; ++row)
    if (const auto cell = tableView.cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, indexPath.section)))
      cell->setHighlighted_animated(true, false);
}

void DetailViewController::tableView_didUnhighlightRowAtIndexPath(UITableView& tableView,
                                                                 const NSIndexPath& indexPath) {
  if (status_ != 0 || !isLargePic_ || !workAt(indexPath.section - 1)) return;
  for (NSInteger row = 0; row < 4; ++row)
    if (const auto cell = tableView.cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, indexPath.section)))
      cell->setHighlighted_animated(false, false);
}

void DetailViewController::tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView,
                                                                      const std::shared_ptr<UITableViewCell>& cell,
                                                                      const NSIndexPath&) {
  // Zero separator insets and margins on both the table and each cell make separators span the
  // full width.
  tableView.setSeparatorInset(UIEdgeInsetsMake(0, 0, 0, 0));
  tableView.setLayoutMargins(UIEdgeInsetsMake(0, 0, 0, 0));
  cell->setLayoutMargins(UIEdgeInsetsMake(0, 0, 0, 0));
}

// ---- Collections

NSInteger DetailViewController::collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger) {
  // Grid: one tile per work. Likers strip: one avatar per liker plus the all-likes tile, for the
  // card at tag / 2.
  if (collectionView.tag() == kGridTag) return static_cast<NSInteger>(works().size());
  const auto work = workAt(collectionView.tag() / 2);
  return work ? static_cast<NSInteger>(work->likeArray.size()) + 1 : 0;
}

std::shared_ptr<UICollectionViewCell> DetailViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  const auto self = std::static_pointer_cast<DetailViewController>(shared_from_this());
  if (collectionView.tag() == kGridTag) {
    auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath("GradientCell", path));
    const auto work = workAt(path.row);
    const auto picture = cell->imageView();
    picture->setBroswerDelegate(self);
    picture->setBrowserTag(path.row);
    // A tile whose address cannot be built gets no load, and no fade callback either.
    if (const auto address = PublicMethod::getImageP168AddressWithSuburl(work ? firstPhoto(*work) : "")) {
      const std::weak_ptr<BrowserImageView> weakPicture = picture;
      picture->setImageWithURL_completed(*address, [weakPicture](std::shared_ptr<UIImage>, const NSError*, ImageCacheType, const std::string&) {
        const auto shown = weakPicture.lock();
        if (!shown) return;
        UIView::animateWithDuration_animations(kPictureFade, [shown] { shown->setAlpha(1); });
      });
    }
    // Runs after the load starts. An image already present shows at once; otherwise the tile stays
    // transparent until the completion fades it in over kPictureFade seconds.
    picture->setAlpha(picture->image() ? 1 : 0);
    return cell;
  }
  const auto work = workAt(collectionView.tag() / 2);
  const auto likers = work ? work->likeArray.size() : 0;
  // Items below the liker count are avatars. The one item past them is the all-likes tile, showing
  // digg_count or "0".
  if (static_cast<std::size_t>(path.row) < likers) {
    auto cell = std::dynamic_pointer_cast<LikeListCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath("likeListCell", path));
    const auto& liker = work->likeArray[static_cast<std::size_t>(path.row)];
    const auto avatar = cell->likePeopleAvatar();
    avatar->setBigSize(false);
    avatar->setDelegate(self);
    // The tag carries the liker's numeric id for userIDForAvatarImageVIew; a null liker gets 0.
    avatar->setTag(liker ? std::atoll(text(liker->user_id).c_str()) : 0);
    if (avatar->lab()) avatar->lab()->setHidden(true);
    cell->setUserInteractionEnabled(true);
    if (const auto address = PublicMethod::getImageP168AddressWithSuburl(liker ? text(liker->avatarURL) : ""))
      avatar->setImageWithURL_placeholderImage(*address, UIImage::imageNamed(kPlaceholder));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<AllLikeCollectionViewCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath("allLikeCell", path));
  if (cell->lab() && work) cell->lab()->setText(CountText::full(counter(*work, "digg_count"), "0"));
  return cell;
}

std::optional<CGSize> DetailViewController::collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                                         UICollectionViewLayout&,
                                                                                         const NSIndexPath&) {
  if (collectionView.tag() == kGridTag) {
    // Three square tiles fill each row of the screen width.
    const CGFloat side = UIScreen::mainScreen().bounds().size.width / 3;
    return CGSizeMake(side, side);
  }
  // The likers strip lays its avatars out itself.
  return std::nullopt;
}

void DetailViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                  const NSIndexPath& path) {
  // A tap leaves nothing selected behind the screen it opens.
  collectionView.deselectItemAtIndexPath_animated(path, true);
  // Deselection happens on either tab, but opening anything happens only while status_ is 0.
  if (status_ != 0) return;
  const bool grid = collectionView.tag() == kGridTag;
  const auto work = workAt(grid ? path.row : collectionView.tag() / 2);
  if (!work) return;
  // The trailing all-likes tile opens the liker list, always with activitySeed true, unlike the
  // likers row, which derives it from the table.
  if (!grid && static_cast<std::size_t>(path.row) == work->likeArray.size()) {
    openWorkLikers(work, true);
    return;
  }
  openWork(work);
}

// ---- Buttons of a card

void DetailViewController::iLike(UIButton& sender) {
  // A tag that no longer matches a work does nothing and leaves publishType_ as it was.
  const auto work = workAt(sender.tag());
  if (!work) return;
  publishType_ = PublishTypeLike;
  // The button has already toggled itself.
  LOG_DEBUG("like feed {}", text(work->feedID));
  const NSInteger index = sender.tag();
  const auto weak = weakSelf();
  // WorkLikes::send gets the toggled button and two callbacks: one runs tempPullDown with the card
  // index, the other reloads this work if the page still lives.
  WorkLikes::send(
      static_cast<DigButton&>(sender), work, WorkLikes::Call::Activity, [this, index] { tempPullDown(index); },
      [weak, work] {
        if (const auto self = weak.lock()) self->reloadWork(work);
      });
}

void DetailViewController::comment(UIButton& sender) {
  publishType_ = PublishTypeComment;
  // The input bar gets the card index and the work; it is given null when the tag no longer
  // matches a work.
  inputBar_->comment(sender.tag(), workAt(sender.tag()));
}

void DetailViewController::share(UIButton& sender) { workSharing_->share(sender.tag(), view()); }

// ---- Browser and avatars

std::vector<std::string> DetailViewController::photoURLArrayForBrowser(BrowserView& browser) {
  // P720 addresses of the work's photos, in order; photos whose address cannot be built are left
  // out.
  std::vector<std::string> addresses;
  const auto work = workAt(browser.tag());
  if (!work || !work->source) return addresses;
  for (const auto& photo : work->source->imageArray)
    if (const auto address = PublicMethod::getImageP720AddressWithSuburl(photo ? text(photo->img_url) : ""))
      addresses.push_back(*address);
  return addresses;
}

std::vector<std::shared_ptr<UIImage>> DetailViewController::placeholderImageForBrowser(BrowserView& browser) {
  std::vector<std::shared_ptr<UIImage>> pictures;
  const auto work = workAt(browser.tag());
  if (!work || !work->source) return pictures;
  const auto manager = UIImageView::imageManager();
  // Exactly one entry per photo: the cached P720 image, or a 1×1 blank image when the address
  // cannot be built, there is no image manager, or the image is not in the memory cache.
  for (const auto& photo : work->source->imageArray) {
    std::shared_ptr<UIImage> cached;
    if (const auto address = PublicMethod::getImageP720AddressWithSuburl(photo ? text(photo->img_url) : ""))
      if (manager) cached = manager->imageCache()->imageFromMemoryCacheForKey(*address);
    pictures.push_back(cached ? cached : UIImage::imageWithPixels(1, 1, CGPixelFormat::RGBA8Premultiplied, Bytes(4, 0)));
  }
  return pictures;
}

// The tag holds the numeric user id set when the avatar cell was filled.
std::optional<NSInteger> DetailViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) { return avatar.tag(); }
