/*
 * Builds, sizes and handles taps for the works rows shown under a person's header. It has two
 * modes: a grid, where one row holds square tiles of every work, and large pictures, where each
 * work gets a section of card rows laid out by WorkCards. The page forwards its table calls for
 * those sections here. The list is also the data source and delegate of the cells' collection
 * views, and it tells the grid from a likers strip by tag. All it reads of the page comes through
 * the host_ callbacks, and screens are pushed on the page's navigation controller, which it holds
 * weakly. registerCells must run on the table before any cell here is dequeued.
 */
#include "app/people/PersonalWorksList.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/util/AppUtils.h"
#include "app/base/util/CountText.h"
#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/CommentHeadTableViewCell.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/LikeListCollectionViewCell.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatar.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/works/CommentViewController.h"
#include "app/works/LikeViewController.h"
#include "app/works/SquareImageCell.h"
#include "app/works/WorkLikes.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"

namespace {

// Height of the loading row at the list's end, in both modes.
constexpr CGFloat kMoreRowHeight = 30;
// A grouped table reads 0 as "the default height".
constexpr CGFloat kNoHeight = 0.1;
// Footer height of sections that should show no gap: section 0, or a grid section that is not the
// last work's index.
constexpr CGFloat kNoFooter = 0.001;
// Gap under each card in large-picture mode, except the section whose number equals the work count
// (see heightForFooterInSection).
constexpr CGFloat kCardGap = 21;
// Used as a left separator inset far wider than any cell, so no separator line shows under the
// row.
constexpr CGFloat kHiddenSeparator = 3000;
// Seconds a grid tile takes to fade in once its image has loaded (or was found missing).
constexpr NSTimeInterval kGridFadeIn = 0.7;

// Width of the main screen, not of the table; the grid tiles and the footer are sized from it.
CGFloat screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

// Takes components on a 0–255 scale, e.g. rgb(248, 248, 250) is a very light grey.
UIColor rgb(double r, double g, double b, double a = 1) {
  return UIColor::colorWithRed_green_blue_alpha(r / 255, g / 255, b / 255, a);
}

// Runs `action` with the tapped DigButton while `owner` lives.
void wire(DigButton& button, const std::string& name, const std::shared_ptr<PersonalWorksList>& owner,
          std::function<void(DigButton&)> action) {
  // A reused row drops the action it had; the button's own toggle stays.
  button.removeTarget_action_forControlEvents(owner.get(), name, UIControlEventTouchUpInside);
  // The closure holds the list only weakly, so a button kept by the table does not keep a dropped
  // list alive; taps after the list is gone do nothing.
  std::weak_ptr<PersonalWorksList> weak = owner;
  button.addTarget_action_forControlEvents(owner, name, UIControlEventTouchUpInside,
                                           [weak, action](UIControl& sender) {
                                             // Only a DigButton sender reaches the action; any
                                             // other control is ignored, as is a tap when no
                                             // action was given.
                                             auto* tapped = dynamic_cast<DigButton*>(&sender);
                                             if (weak.lock() && tapped && action) action(*tapped);
                                           });
}

}  // namespace

// The two option sets differ in the grid cell's reuse identifier and the card heights; the centre
// set has both flags off, the profile set both on.
PersonalWorksList::Options PersonalWorksList::centreOptions() { return {"selfCell", false, false, WorkCards::kCentreHeights}; }

PersonalWorksList::Options PersonalWorksList::profileOptions() {
  return {"selfTableViewCell", true, true, WorkCards::kProfileHeights};
}

// Every identifier that cellForRowAtIndexPath dequeues is registered here; the grid cell uses the
// options' identifier, so two lists with different options can share the SelfTableViewCell nib.
void PersonalWorksList::registerCells(UITableView& table) const {
  table.registerClass_forCellReuseIdentifier<UITableViewCellWithAvatar>(kAvatarCell);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(MoreTableViewCell::kNibName), kMoreCell);
  table.registerClass_forCellReuseIdentifier<UITableViewCellWithDigButton>(kButtonCell);
  table.registerClass_forCellReuseIdentifier<UITableViewCellWithAdjustableHeightLabel>(kContentCell);
  table.registerClass_forCellReuseIdentifier<UITableViewCell>(kPlainCell);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(SelfTableViewCell::kNibName),
                                           options_.selfCellIdentifier);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(SquareImageCell::kNibName), kImageCell);
  table.registerClass_forCellReuseIdentifier<LikeLIstTableViewCell>(kLikersCell);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(SquCommentTableViewCell::kNibName),
                                           kCommentCell);
  table.registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(CommentHeadTableViewCell::kNibName),
                                           kCommentHeadCell);
}

NSInteger PersonalWorksList::workCount() const { return static_cast<NSInteger>(host_.works().size()); }

// Out-of-range indices give null. This covers the loading section (index n) and indices that went
// stale after works were removed.
std::shared_ptr<SquareObject> PersonalWorksList::workAt(NSInteger index) const {
  const auto& works = host_.works();
  if (index < 0 || static_cast<std::size_t>(index) >= works.size()) return nullptr;
  return works[static_cast<std::size_t>(index)];
}

// Pushes nothing when the screen is null, the page is gone, or the page is not in a navigation
// controller.
void PersonalWorksList::push(const std::shared_ptr<UIViewController>& screen) const {
  if (!screen) return;
  const auto page = page_.lock();
  const auto navigation = page ? page->navigationController() : nullptr;
  if (navigation) navigation->pushViewController_animated(screen, true);
}

// ---- Sections and rows

NSInteger PersonalWorksList::numberOfSections() const {
  // With no works, only section 0 (the empty row) exists. The grid needs section 1 for its tile
  // and loading rows. Large mode uses one section per work plus a loading section when more pages
  // remain, e.g. 3 works with more pages gives sections 0–4, with section 4 as the loading one.
  const NSInteger n = workCount();
  if (n == 0) return 1;
  if (!host_.isLargePic()) return 2;
  return n + 1 + (host_.hasMorePages() ? 1 : 0);
}

NSInteger PersonalWorksList::numberOfRowsInSection(NSInteger section) const {
  const NSInteger n = workCount();
  // Section 0 has a row only when the list is empty and the host gives a text (e.g. the
  // failed-read text); otherwise it is empty so the page's header stands alone.
  if (section == 0) return n == 0 && host_.emptyListText() ? 1 : 0;
  // In grid mode section 1 always has two rows: row 0 holds the tiles and row 1 the loading row,
  // whose height drops to 0.1 when there are no more pages.
  if (!host_.isLargePic()) return 2;
  // Only reached when a loading section exists; section n+1 is beyond the sections when
  // hasMorePages is false.
  if (section == n + 1) return 1;
  const auto work = workAt(section - 1);
  return work ? WorkCards::numberOfRows(*work) : 0;
}

std::shared_ptr<UITableViewCell> PersonalWorksList::emptyCell(UITableView& tableView,
                                                              const NSIndexPath& indexPath) const {
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kPlainCell, indexPath);
  // An empty optional gives an empty label, for when this row is drawn as a fallback without an
  // empty-list text.
  cell->textLabel()->setText(host_.emptyListText().value_or(""));
  cell->textLabel()->setTextAlignment(NSTextAlignment::Center);
  cell->textLabel()->setTextColor(UIColor::lightGrayColor());
  cell->setBackgroundColor(rgb(248, 248, 250));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

std::shared_ptr<UITableViewCell> PersonalWorksList::moreCell(UITableView& tableView,
                                                             const NSIndexPath& indexPath) const {
  auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kMoreCell, indexPath);
  dequeued->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // The loading row takes no touches, so a tap on it never reaches didSelectRowAtIndexPath.
  dequeued->setUserInteractionEnabled(false);
  if (const auto cell = std::dynamic_pointer_cast<MoreTableViewCell>(dequeued); cell && cell->indicator()) {
    // The spinner turns only while host_.request() is false; once it is true the spinner is
    // stopped right after being started.
    cell->indicator()->startAnimating();
    if (host_.request()) cell->indicator()->stopAnimating();
  }
  return dequeued;
}

std::shared_ptr<UITableViewCell> PersonalWorksList::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  const NSInteger n = workCount();
  // Section 0 and an empty list both draw the empty cell, matching the single row
  // numberOfRowsInSection gives them.
  if (indexPath.section == 0 || n == 0) return emptyCell(tableView, indexPath);
  if (!host_.isLargePic()) {
    return indexPath.row == 1 ? moreCell(tableView, indexPath) : gridCell(tableView, indexPath);
  }
  if (indexPath.section == n + 1) return moreCell(tableView, indexPath);
  return cardCell(tableView, indexPath);
}

std::shared_ptr<UITableViewCell> PersonalWorksList::gridCell(UITableView& tableView, const NSIndexPath& indexPath) {
  auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(options_.selfCellIdentifier, indexPath);
  dequeued->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const auto cell = std::dynamic_pointer_cast<SelfTableViewCell>(dequeued);
  if (!cell) return dequeued;
  if (const auto grid = cell->collectionView()) {
    // The grid's tiles come from collectionView_cellForItemAtIndexPath below; the tag marks this
    // view as the grid there and in sizing and selection.
    grid->setDelegate(shared_from_this());
    grid->setDataSource(shared_from_this());
    cell->setIsAvatar(false);
    // The cell sizes its collection view for all works at once, so the grid is one table row whose
    // height heightForRowAtIndexPath takes from the same work count.
    cell->setCollectionViewFrameWithImageCount(static_cast<NSUInteger>(workCount()));
    grid->setTag(kGridTag);
    grid->reloadData();
  }
  cell->setBackgroundColor(UIColor::blackColor());
  cell->setSeparatorInset(UIEdgeInsetsMake(0, kHiddenSeparator, 0, 0));
  return cell;
}

void PersonalWorksList::fillButtons(UITableViewCell& dequeued, const SquareObject& work, NSInteger section) {
  auto* cell = dynamic_cast<UITableViewCellWithDigButton*>(&dequeued);
  if (!cell) return;
  // Sections start at 1 for the first work, so the buttons' tags carry the work's index in
  // host_.works(); the page's like, comment and share actions read it back with workAt.
  const NSInteger index = section - 1;
  const auto self = shared_from_this();
  const auto like = cell->iLikeButton();
  wire(*like, "iLike:", self, host_.iLike);
  like->setTag(index);
  // With this option the liked state is whether the viewer's userName is among the work's likers
  // (false when there is no viewer). Without it, the state is the work's is_digged flag.
  if (options_.likedFromLikers) {
    const auto viewer = host_.selfUser();
    WorkLikes::showOn(*like, work, viewer && WorkCards::likedBy(work, viewer->userName));
  } else {
    WorkLikes::showOn(*like, work, WorkCards::counterFlag(work, "is_digged"));
  }
  cell->setILikeCount(WorkCards::counter(work, "digg_count"));
  const auto comment = cell->commentButton();
  wire(*comment, "comment:", self, host_.comment);
  comment->setTag(index);
  cell->setCommentCount(WorkCards::counter(work, "comment_count"));
  if (options_.dingButton) {
    const auto ding = cell->digButton();
    wire(*ding, "digGroup:", self, host_.digGroup);
    ding->setTag(section);
    ding->setSelected(WorkCards::counterFlag(work, "is_dinged"));
    cell->setDigCount(WorkCards::counter(work, "ding_count"));
  }
  const auto down = cell->downButton();
  wire(*down, "share:", self, host_.share);
  down->setTag(index);
}

std::shared_ptr<UITableViewCell> PersonalWorksList::cardCell(UITableView& tableView, const NSIndexPath& indexPath) {
  // Rows of a card come from WorkCards::rowAt, so the row order (photo, buttons, text, likers,
  // comments) is decided there and not here.
  const NSInteger index = indexPath.section - 1;
  const auto work = workAt(index);
  // A work that is gone by the time the row is drawn shows the plain empty cell instead.
  if (!work) return emptyCell(tableView, indexPath);
  const WorkCards::Row row = WorkCards::rowAt(*work, indexPath.row);
  std::shared_ptr<UITableViewCell> dequeued;
  switch (row.kind) {
    case WorkCards::RowKind::Photo:
      dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kImageCell, indexPath);
      if (const auto cell = std::dynamic_pointer_cast<SquareImageCell>(dequeued)) {
        cell->squareImageCellBindSquareObject(work);
        if (const auto picture = cell->sdImageView()) {
          // The browser tag is the work's index; the browser later passes it to photoURLArray and
          // placeholderImages to find this work.
          picture->setBroswerDelegate(browserDelegate_.lock());
          picture->setBrowserTag(index);
        }
      }
      break;
    case WorkCards::RowKind::Buttons:
      dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kButtonCell, indexPath);
      fillButtons(*dequeued, *work, indexPath.section);
      break;
    case WorkCards::RowKind::Text:
      dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kContentCell, indexPath);
      if (const auto cell = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(dequeued)) {
        const auto& source = work->source;
        // An activity work needs its source to show the activity title. A square work hides the
        // activity label and image. A work that is neither keeps whatever the reused cell had.
        if (WorkCards::isActivityWork(*work) && source) {
          cell->setTextForContent(AppUtils::replaceTextWithEmoji(source->content));
          cell->setTextForActivity(AppUtils::replaceTextWithEmoji(" " + source->activity_Title.value_or("") + " "));
          cell->activityLabel()->setHidden(false);
          cell->activityImage()->setHidden(false);
        } else if (WorkCards::isSquareWork(*work)) {
          cell->activityLabel()->setHidden(true);
          cell->activityImage()->setHidden(true);
          cell->setTextForContent(AppUtils::replaceTextWithEmoji(source ? source->content : std::nullopt));
        }
        cell->contentLabel()->setSelectionHandler(linkSelectionHandler);
        // A missing source or activity id gives an empty id, and tapping the activity label still
        // opens the activity detail with it.
        const std::string activityID = source ? source->activityID.value_or("") : "";
        cell->activityLabel()->setSelectionHandler(
            [activityID](NSRange, const std::string&) { PublicMethod::pushToActivityDetailWithActID(activityID); });
      }
      break;
    case WorkCards::RowKind::Likers:
      dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kLikersCell, indexPath);
      if (const auto cell = std::dynamic_pointer_cast<LikeLIstTableViewCell>(dequeued)) {
        const auto strip = cell->collectionView();
        strip->setDelegate(shared_from_this());
        strip->setDataSource(shared_from_this());
        // Tag 2s-1 maps back to the work by integer division: section 3 gives tag 5, and 5/2 = 2
        // is the third work's index.
        strip->setTag(2 * indexPath.section - 1);
        // One slot more than the likers, for the like-count item drawn last in the strip.
        cell->setCollectionViewFrameWithImageCount(work->likeArray.size() + 1);
        strip->reloadData();
        cell->setSeparatorInset(UIEdgeInsetsMake(0, kHiddenSeparator, 0, 0));
      }
      break;
    case WorkCards::RowKind::Comment:
      dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCommentCell, indexPath);
      if (const auto cell = std::dynamic_pointer_cast<SquCommentTableViewCell>(dequeued)) {
        cell->setInTextForSquCommet(AppUtils::replaceTextWithEmoji(WorkCards::commentLine(*work, row.comment)));
        const std::weak_ptr<PersonalWorksList> weak = shared_from_this();
        // Section and row are copied when the cell is drawn, so commentTapped looks the work up
        // again in case the list has changed since.
        const NSInteger section = indexPath.section;
        const NSInteger tappedRow = indexPath.row;
        if (const auto label = cell->textForSquCommet()) {
          label->setSelectionHandler([weak, section, tappedRow](NSRange range, const std::string& tapped) {
            if (const auto self = weak.lock()) self->commentTapped(section, tappedRow, range, tapped);
          });
        }
      }
      break;
    case WorkCards::RowKind::CommentHead:
      dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCommentHeadCell, indexPath);
      if (const auto cell = std::dynamic_pointer_cast<CommentHeadTableViewCell>(dequeued)) {
        if (cell->commentImageView()) cell->commentImageView()->setImage(UIImage::imageNamed("arrow"));
        if (cell->label()) cell->label()->setText("评论详情");
      }
      break;
  }
  // No card row shows a selection colour. Taps still reach didSelectRowAtIndexPath, and
  // highlighting goes through highlightCard instead.
  dequeued->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return dequeued;
}

void PersonalWorksList::commentTapped(NSInteger section, NSInteger row, NSRange range, const std::string& tapped) {
  WorkCards::openCommentLineTap(range, tapped, [this, section, row] {
    // Opens the comments page only if a work still stands at that section and the tapped row is
    // still within its card.
    const auto work = workAt(section - 1);
    if (work && row < WorkCards::numberOfRows(*work)) push(WorkCards::commentsPageFor(*work));
  });
}

// ---- Heights and footers

CGFloat PersonalWorksList::heightForRowAtIndexPath(const NSIndexPath& indexPath, CGFloat viewWidth) const {
  const NSInteger n = workCount();
  // The empty-list row has the grid's height for no works in either mode.
  if (indexPath.section == 0 || n == 0) return SelfTableViewCell::getCollectionViewSizeWithImageCount(0).height;
  if (!host_.isLargePic()) {
    if (indexPath.row == 0) return SelfTableViewCell::getCollectionViewSizeWithImageCount(n).height;
    return host_.hasMorePages() ? kMoreRowHeight : kNoHeight;
  }
  if (indexPath.section == n + 1) return kMoreRowHeight;
  const auto work = workAt(indexPath.section - 1);
  // Card rows get their heights from WorkCards, using the view's width and the options' height
  // set; a vanished work collapses to 0.1.
  return work ? WorkCards::heightForRow(*work, indexPath.row, viewWidth, options_.heights) : kNoHeight;
}

// The section numbered like the work count gets the near-zero footer: with 3 large cards, section
// 3 (the last card) gets 0.1, sections 1–2 and a loading section 4 get 21, and section 0 gets
// 0.001.
CGFloat PersonalWorksList::heightForFooterInSection(NSInteger section) const {
  if (section == workCount()) return kNoHeight;
  if (host_.isLargePic() && section > 0) return kCardGap;
  return kNoFooter;
}

std::shared_ptr<UIView> PersonalWorksList::footerView() {
  // The frame reaches 2 points past each screen edge, so the half-point border shows only as lines
  // along the top and bottom.
  auto footer = UIView::initWithFrame(CGRectMake(-2, 0, screenWidth() + 4, 10));
  footer->setBackgroundColor(UIColor::clearColor());
  footer->layer()->setBorderWidth(0.5);
  footer->layer()->setBorderColor(rgb(166, 166, 166, 0.4));
  footer->layer()->setShadowColor(UIColor::clearColor());
  return footer;
}

// ---- Row taps and highlighting

void PersonalWorksList::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Grid taps are handled by the tiles' collection view, so row taps act only on cards; the
  // loading section finds no work at index n and stops here.
  if (!host_.isLargePic() || indexPath.section == 0) return;
  const auto work = workAt(indexPath.section - 1);
  if (!work) return;
  switch (WorkCards::rowAt(*work, indexPath.row).kind) {
    case WorkCards::RowKind::Comment:
    case WorkCards::RowKind::CommentHead:
      push(WorkCards::commentsPageFor(*work));
      break;
    case WorkCards::RowKind::Photo: {
      const auto cell = std::dynamic_pointer_cast<SquareImageCell>(tableView.cellForRowAtIndexPath(indexPath));
      const auto picture = cell ? cell->sdImageView() : nullptr;
      if (!picture) break;
      // The browser opens at the first photo, from a zero rect, whichever photo row was tapped.
      picture->setCurrentPage(0);
      // The tapped work's own first photo shows while the browser opens.
      const auto cached = WorkCards::cachedPhotos(*work);
      picture->showBrowserFromRect_showingImage(CGRectZero, cached.empty() ? UIImage::init() : cached.front());
      break;
    }
    case WorkCards::RowKind::Likers:
      push(WorkCards::likersPageFor(*work));
      break;
    // Taps on the buttons and text rows open nothing; their controls and links handle themselves.
    default:
      break;
  }
}

void PersonalWorksList::highlightCard(UITableView& tableView, const NSIndexPath& indexPath, bool highlighted) {
  // Highlights the first four rows of the card, rows 0 through 3; rows that are not on screen give
  // no cell and are skipped.
  for (NSInteger row = 0; row <= 3; ++row) {
    const auto path = NSIndexPath::indexPathForRow_inSection(row, indexPath.section);
    if (const auto cell = tableView.cellForRowAtIndexPath(path)) cell->setHighlighted_animated(highlighted, false);
  }
}

// ---- The grid and the likers strips

NSInteger PersonalWorksList::collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger) {
  // The grid holds one tile per work. Any other tag is a likers strip, which holds its likers plus
  // the count item, or nothing once its work is gone.
  if (collectionView.tag() == kGridTag) return workCount();
  const auto work = workAt(collectionView.tag() / 2);
  return work ? static_cast<NSInteger>(work->likeArray.size()) + 1 : 0;
}

std::shared_ptr<UICollectionViewCell> PersonalWorksList::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  if (collectionView.tag() == kGridTag) {
    auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
        SelfTableViewCell::kImageCellIdentifier, path);
    const auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(dequeued);
    const auto work = workAt(path.item());
    if (!cell || !work) return dequeued;
    const auto picture = cell->imageView();
    // A reused cell that still holds a picture shows at once.
    picture->setAlpha(picture->image() ? 1 : 0);
    picture->setBroswerDelegate(browserDelegate_.lock());
    // The completion holds the picture weakly, so a tile dropped before its image arrives is not
    // kept alive by the load.
    const std::weak_ptr<BrowserImageView> weakPicture = picture;
    const auto fadeIn = [weakPicture](std::shared_ptr<UIImage>, const NSError*, ImageCacheType, const std::string&) {
      const auto view = weakPicture.lock();
      if (view) UIView::animateWithDuration_animations(kGridFadeIn, [view] { view->setAlpha(1); });
    };
    if (const auto address = PublicMethod::getImageP168AddressWithSuburl(WorkCards::firstPhotoPath(*work))) {
      picture->setImageWithURL_completed(*address, fadeIn);
    } else {
      // Without an address the old image is cleared and the fade-in runs at once; otherwise the
      // tile would stay invisible at alpha 0.
      picture->setImage(nullptr);
      fadeIn(nullptr, nullptr, ImageCacheTypeNone, "");
    }
    return cell;
  }
  const auto work = workAt(collectionView.tag() / 2);
  const std::size_t likers = work ? work->likeArray.size() : 0;
  const auto item = static_cast<std::size_t>(path.item());
  if (work && item < likers) {
    auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
        LikeLIstTableViewCell::kAvatarCellIdentifier, path);
    if (const auto cell = std::dynamic_pointer_cast<LikeListCollectionViewCell>(dequeued)) {
      const auto& liker = work->likeArray[item];
      const auto avatar = cell->likePeopleAvatar();
      avatar->setBigSize(false);
      avatar->setDelegate(avatarDelegate_.lock());
      // The avatar's tag is the liker's user id read as an integer, 0 for a null liker; the avatar
      // delegate reads the user back from this tag.
      avatar->setTag(liker ? static_cast<NSInteger>(integerValue(Value(liker->user_id.value_or("")))) : 0);
      const auto placeholder = UIImage::imageNamed(WorkCards::kAvatarPlaceholder);
      const auto address =
          liker ? PublicMethod::getImageP168AddressWithSuburl(liker->avatarURL.value_or("")) : std::nullopt;
      if (address) {
        avatar->setImageWithURL_placeholderImage(*address, placeholder);
      } else {
        // No usable avatar address shows the placeholder directly.
        avatar->setImage(placeholder);
      }
      cell->setUserInteractionEnabled(true);
    }
    return dequeued;
  }
  // The item after the last liker, or any item once the work is gone, is the like-count cell; its
  // text is the work's digg_count from feed_data_count, shown in full with "0" as the fallback.
  auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      LikeLIstTableViewCell::kCountCellIdentifier, path);
  if (const auto cell = std::dynamic_pointer_cast<AllLikeCollectionViewCell>(dequeued); cell && cell->lab() && work) {
    cell->lab()->setText(CountText::full(Reading::plain(work->feed_data_count, "digg_count"), "0"));
  }
  return dequeued;
}

std::optional<CGSize> PersonalWorksList::collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                                      UICollectionViewLayout&,
                                                                                      const NSIndexPath&) {
  // Grid tiles are square, a third of the screen's width, so three fit in each line.
  if (collectionView.tag() == kGridTag) return CGSizeMake(screenWidth() / 3, screenWidth() / 3);
  // The likers strip lays its avatars out itself.
  return std::nullopt;
}

void PersonalWorksList::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& path) {
  // A tap leaves nothing selected behind the screen it opens (the like
  // total of a likers strip, a tile of the grid).
  collectionView.deselectItemAtIndexPath_animated(path, true);
  const bool grid = collectionView.tag() == kGridTag;
  // A grid item's number is the work's index; a strip's work comes from its tag, as in
  // collectionView_numberOfItemsInSection.
  const auto work = workAt(grid ? path.item() : collectionView.tag() / 2);
  if (!work) return;
  // The count item, one past the last liker, opens the likers page. Any other item, a grid tile or
  // an avatar cell, opens the work's detail page.
  if (!grid && static_cast<std::size_t>(path.item()) == work->likeArray.size()) {
    push(WorkCards::likersPageFor(*work));
    return;
  }
  push(WorkCards::detailPageFor(*work));
}

// ---- The photo browser

std::vector<std::string> PersonalWorksList::photoURLArray(NSInteger index) const {
  // The index is the browser tag set on the work's photo view (see cardCell); an index that no
  // longer names a work gives no photos.
  const auto work = workAt(index);
  return work ? WorkCards::photoAddresses(*work) : std::vector<std::string>{};
}

std::vector<std::shared_ptr<UIImage>> PersonalWorksList::placeholderImages(NSInteger index) const {
  // Placeholders are the work's photos already cached, so the browser can show them while the full
  // photos load.
  const auto work = workAt(index);
  return work ? WorkCards::cachedPhotos(*work) : std::vector<std::shared_ptr<UIImage>>{};
}
