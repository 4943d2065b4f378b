/*
 * Shows the signed-in user's mentions as a table, keeping each server record as a raw Value in
 * atMeList_ and reading its fields only when a row needs them. Reads go through ListPaging:
 * requestPage asks SjUserCenter/at_me_list for one page and merges the answer into atMeList_, with
 * mentionKey telling records already shown from new ones. Each entry is one section of three rows:
 * who mentioned the user, the text, and a photo grid. The grid is a collection view whose data
 * source and delegate are this controller. Views carry their section as a tag, so the grid, the
 * avatar and the photo browser all find their entry through entryAt and photoPaths.
 */
#include "app/messages/AtMeTableViewController.h"

#include <algorithm>

#include "app/base/model/ContentObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/AppUtils.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/BrowserView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarAccusationButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/frame/views/ZavoColors.h"
#include "app/works/ContentViewController.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIWindow.h"

namespace {

// Status bar and navigation bar.
constexpr CGFloat kAvatarRowHeight = 70;
// Added to the measured height of the text so the content row has room around its words.
constexpr CGFloat kTextPadding = 16;
// Footer height between two mentions; the last section gets kNoHeight instead.
constexpr CGFloat kSectionGap = 10;
constexpr CGFloat kNoHeight = 0.1;
// Every section has exactly these three rows, matching the Row enum; setSectionHighlighted walks
// the same count.
constexpr NSInteger kRowsPerEntry = 3;
// A left inset of 3000 pushes the separator past the right edge of any row, so the three rows of
// one mention read as one block.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);
constexpr UIEdgeInsets kNoInsets = UIEdgeInsetsMake(0, 0, 0, 0);
constexpr const char* kTitle = "@我的";
constexpr const char* kDetailTitle = "正文";

// A missing key yields a reference to one static empty Value, so lookups can chain
// (member(member(e, "source"), ...)) without null checks, and the reference outlives the call.
const Value& member(const Value& record, const char* key) {
  static const Value none;
  const Value* found = findKey(record, key);
  return found != nullptr ? *found : none;
}

// What an entry shows: nothing for what it lacks or holds as null, a list or
// a dictionary, never "(null)" or a dump.
std::string text(const Value& record, const char* key) { return Reading::plain(record, key).value_or(""); }

// The entry's source.source_content, or the empty Value when either level is missing.
const Value& sourceContent(const Value& entry) { return member(member(entry, "source"), "source_content"); }

// What tells one mention from another when pages overlap: the item it was
// made in, its author and its words; "" (never taken for another) when the
// entry lacks them.
std::string mentionKey(const Value& entry) {
  // Parts are joined with the 0x1f separator so that neighbouring parts cannot run together:
  // "ab"+"c" gives "ab\x1fc\x1f", while "a"+"bc" gives "a\x1fbc\x1f".
  std::string key;
  for (const std::string& part : {text(entry, "app_row_table"), text(entry, "app_row_id"),
                                  text(member(entry, "user_info"), "user_id"), text(entry, "content")}) {
    // One missing part gives up the whole key.
    if (part.empty()) return "";
    key += part + '\x1f';
  }
  return key;
}

// The shown text comes from source.source_content.content, not the entry's own "content" used in
// mentionKey.
std::string mentionText(const Value& entry) { return text(sourceContent(entry), "content"); }

}  // namespace

std::shared_ptr<AtMeTableViewController> AtMeTableViewController::init() {
  return std::make_shared<AtMeTableViewController>();
}

// Only valid once the controller is owned by a shared_ptr, as init makes it.
std::weak_ptr<AtMeTableViewController> AtMeTableViewController::weakSelf() {
  return std::static_pointer_cast<AtMeTableViewController>(shared_from_this());
}

// Empties the list so a reload of the view starts with no mentions shown.
void AtMeTableViewController::prepareData() { atMeList_.clear(); }

// Registers the three reuse identifiers that tableView_cellForRowAtIndexPath dequeues; it must run
// before the table first asks for cells.
void AtMeTableViewController::setupTableView() {
  const auto table = tableView();
  table->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarAccusationButton>(kAvatarCellIdentifier);
  UITableViewCellWithCollectionView::registerLayoutClass();
  table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(UITableViewCellWithCollectionView::kNibName),
                                            kImageCellIdentifier);
  table->registerClass_forCellReuseIdentifier<UITableViewCellWithAdjustableHeightLabel>(kContentCellIdentifier);
  table->setSeparatorInset(kHiddenSeparator);
  const auto self = std::static_pointer_cast<AtMeTableViewController>(shared_from_this());
  // Pull-down and pull-up are wired to PullDown and PushUp with a strong pointer to this
  // controller.
  Refresh::addHeaderWithTarget_action(*table, self, &AtMeTableViewController::PullDown);
  Refresh::addFooterWithTarget_action(*table, self, &AtMeTableViewController::PushUp);
}

// The order matters: the list is cleared, then the cells and refresh controls are set up, and only
// then does the header refresh start, since the header exists only after setupTableView.
void AtMeTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  prepareData();
  setupTableView();
  Refresh::headerBeginRefreshing(*tableView());
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
  setTitle(kTitle);
}

// Builds one list request from the read: the token, then the page parameters that paging_ derives
// from it. The answer is taken on a weak pointer and only while the read is still the one paging_
// counts.
void AtMeTableViewController::requestPage(const ListPaging::Read& read) {
  ServerOperation::RecordListOperation op;
  op.mod = "SjUserCenter";
  op.act = "at_me_list";
  SignedInAccount::addToken(op.parameters);
  paging_.addTo(op.parameters, read);
  op.listKey = "at_me_list";
  op.rules.indicator = IndicatorUse::OffOnReply;
  // A refusal shows its text here; a failure on the way or an unreadable
  // reply says so as a lost connection does.
  op.rules.failure = ServerOperation::FailureReport::ToastThenResponse;
  // The closure holds only a weak pointer, so a pending request does not keep a closed screen
  // alive.
  const auto weak = weakSelf();
  ServerOperation::recordListOperation(
      std::move(op), [weak, read](std::optional<ServerOperation::RecordPage> page, const std::string& refusal) {
        const auto self = weak.lock();
        // Drops the answer when the screen is gone or a newer read has replaced this one, for
        // example a pull-down started while a next page was loading.
        if (!self || !self->paging_.counts(read)) return;
        const auto table = self->tableView();
        if (page) {
          // Merges the page's records into atMeList_, using mentionKey to skip mentions already
          // present, and records the server's total page count.
          self->paging_.tookInto(read, std::move(page->records), page->totalPage, self->atMeList_, mentionKey);
        } else {
          Alert::showAlert(refusal);
          // The same page is asked for next time.
          self->paging_.failed(read);
        }
        // Only a first-page answer updates the failure line and ends the header. The line gets
        // whether the read succeeded and whether the list is now empty.
        if (read.isFirstPage()) {
          self->mentionsRead_.answered(*table, page.has_value(), self->atMeList_.empty());
          Refresh::headerEndRefreshing(*table);
        }
        // The footer is stopped after any answer, first page or next, so it never keeps turning.
        Refresh::footerEndRefreshing(*table);
        table->reloadData();
      });
}

void AtMeTableViewController::PullDown() {
  // A next page on its way is dropped: the footer stops turning.
  Refresh::footerEndRefreshing(*tableView());
  requestPage(paging_.first());
}

// When paging_ offers no further read, the footer is stopped at once instead of waiting for a
// request that is never sent.
void AtMeTableViewController::PushUp() {
  const auto read = paging_.next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  requestPage(*read);
}

// Returns nullptr for a negative index or one past the list, as a tag from a reused or stale view
// can be.
const Value* AtMeTableViewController::entryAt(NSInteger index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= atMeList_.size()) return nullptr;
  return &atMeList_[static_cast<std::size_t>(index)];
}

// Returns an empty list when the entry or its source.photo_list is missing or not an array. A
// photo without photo_url still adds "", so positions line up with the grid.
std::vector<std::string> AtMeTableViewController::photoPaths(NSInteger index) const {
  std::vector<std::string> paths;
  const Value* entry = entryAt(index);
  if (entry == nullptr) return paths;
  const Value& photos = member(member(*entry, "source"), "photo_list");
  if (!photos.is_array()) return paths;
  for (const Value& photo : photos) paths.push_back(text(photo, "photo_url"));
  return paths;
}

// One photo gets a square row as wide as the view. Any other count takes the grid height for that
// count, e.g. four photos use getCollectionViewSizeWithImageCount(4).
CGFloat AtMeTableViewController::cellHeightForIndex(std::size_t index) {
  const std::size_t count = photoPaths(static_cast<NSInteger>(index)).size();
  if (count == 1) return view()->bounds().size.width;
  return UITableViewCellWithCollectionView::getCollectionViewSizeWithImageCount(static_cast<NSInteger>(count)).height;
}

std::optional<NSInteger> AtMeTableViewController::numberOfSectionsInTableView(UITableView&) {
  return static_cast<NSInteger>(atMeList_.size());
}

NSInteger AtMeTableViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) { return kRowsPerEntry; }

std::shared_ptr<UITableViewCell> AtMeTableViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // at() throws std::out_of_range for a section past the list instead of reading outside it.
  const Value& entry = atMeList_.at(static_cast<std::size_t>(indexPath.section));
  const auto self = std::static_pointer_cast<AtMeTableViewController>(shared_from_this());
  std::shared_ptr<UITableViewCell> row;
  if (indexPath.row == AvatarRow) {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kAvatarCellIdentifier, indexPath);
    // A cell of another class means the row kind failed to load (reported as a fault).
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarAccusationButton>(dequeued);
    if (!cell) return dequeued;
    const Value& user = member(entry, "user_info");
    const auto avatar = cell->avatar();
    avatar->setDelegate(self);
    // The entry's index: the avatar's delegate reads the user id from the entry.
    avatar->setTag(indexPath.section);
    const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
    // Without an address the placeholder is set outright, which also clears the photo a reused
    // cell still showed.
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(text(user, "user_avatar"))) {
      avatar->setImageWithURL_placeholderImage(*address, placeholder);
    } else {
      avatar->setImage(placeholder);
    }
    cell->nickNameLabel()->setText(Reading::name(user, "user_name").value_or(""));
    cell->timeLabel()->setText(TimeText::shown(Reading::plain(entry, "create_format_time")));
    cell->AccusationButton();
    row = cell;
  } else if (indexPath.row == ContentRow) {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kContentCellIdentifier, indexPath);
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(dequeued);
    if (!cell) return dequeued;
    // The text is shown with its emoji codes replaced, and the cell is tinted with the bar colour.
    cell->setTextForContent(AppUtils::replaceTextWithEmoji(mentionText(entry)));
    cell->setBackgroundColor(ZavoColors::barBackground());
    row = cell;
  } else {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kImageCellIdentifier, indexPath);
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithCollectionView>(dequeued);
    if (!cell) return dequeued;
    // Outlets are weak and a layout may leave one out.
    if (const auto grid = cell->collectionView()) {
      grid->setDelegate(self);
      grid->setDataSource(self);
      // The grid's tag is the entry index; all collection-view callbacks read photoPaths(tag)
      // through it.
      grid->setTag(indexPath.section);
      // The shared grid passes taps to its row; here a photo tap opens the browser.
      grid->setUserInteractionEnabled(true);
    }
    // Sizes the grid for the entry's photo count before placePhotosAtTop copies the grid's height
    // onto its holder.
    cell->setCollectionViewFrameWithImageCount(photoPaths(indexPath.section).size());
    placePhotosAtTop(*cell);
    if (const auto follow = cell->followButton()) follow->setHidden(true);
    if (const auto report = cell->accusationButton()) {
      report->setHidden(false);
      // Over the photos, where a finger reaches it.
      if (const auto parent = report->superview()) parent->bringSubviewToFront(report);
    }
    // Reloaded so a reused row does not keep the previous mention's photos.
    if (const auto grid = cell->collectionView()) grid->reloadData();
    row = cell;
  }
  // Applied to every row kind, so no line shows between the three rows of a mention.
  row->setSeparatorInset(kHiddenSeparator);
  return row;
}

void AtMeTableViewController::placePhotosAtTop(UITableViewCellWithCollectionView& cell) {
  // The shared row lays its photos out under a user's header (avatar and
  // follow button), which this list has in the row above. Left there, the
  // photos would run past the bottom of their row, which is as high as the
  // photos alone: drawn over the next mention and out of a finger's reach.
  if (const auto avatar = cell.avatar()) avatar->setHidden(true);
  // Does nothing when there is no grid, or when the grid sits directly in the content view.
  // Otherwise the holder goes to the row's top-left, as wide as the cell and as high as the grid.
  const auto grid = cell.collectionView();
  const auto holder = grid ? grid->superview() : nullptr;
  if (!holder || holder == cell.contentView()) return;
  holder->setFrame(CGRectMake(0, 0, cell.bounds().size.width, grid->frame().size.height));
}

std::optional<CGFloat> AtMeTableViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                 const NSIndexPath& indexPath) {
  const Value* entry = entryAt(indexPath.section);
  // A section with no entry gets a zero-height row.
  if (entry == nullptr) return 0;
  switch (indexPath.row) {
    case AvatarRow:
      return kAvatarRowHeight;
    case ContentRow: {
      const CGFloat height =
          UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(mentionText(*entry)).height;
      LOG_DEBUG("mention {} text height {}", indexPath.section, height);
      // The measured text height plus kTextPadding; the height is also logged per mention.
      return height + kTextPadding;
    }
    default:
      // Same height as the grid laid out in cellHeightForIndex.
      return cellHeightForIndex(static_cast<std::size_t>(indexPath.section));
  }
}

std::optional<CGFloat> AtMeTableViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  return kNoHeight;
}

std::optional<CGFloat> AtMeTableViewController::tableView_heightForFooterInSection(UITableView&, NSInteger section) {
  // The last section gets the near-zero footer; e.g. with three mentions, sections 0 and 1 get 10
  // and section 2 gets 0.1.
  return static_cast<std::size_t>(section) + 1 >= atMeList_.size() ? kNoHeight : kSectionGap;
}

void AtMeTableViewController::tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView,
                                                                          const std::shared_ptr<UITableViewCell>& cell,
                                                                          const NSIndexPath&) {
  // Zeroes the table's and each cell's margins and insets as rows appear, so content and
  // separators start at the left edge.
  tableView.setSeparatorInset(kNoInsets);
  tableView.setLayoutMargins(kNoInsets);
  cell->setLayoutMargins(kNoInsets);
}

// Highlights or clears all three rows of a section together, so a touch on any row marks the whole
// mention. Rows that are off screen have no cell and are skipped.
void AtMeTableViewController::setSectionHighlighted(UITableView& tableView, NSInteger section, bool highlighted) {
  for (NSInteger row = 0; row < kRowsPerEntry; ++row) {
    if (const auto cell = tableView.cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, section))) {
      cell->setHighlighted_animated(highlighted, false);
    }
  }
}

void AtMeTableViewController::tableView_didHighlightRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) {
  setSectionHighlighted(tableView, indexPath.section, true);
}

void AtMeTableViewController::tableView_didUnhighlightRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  setSectionHighlighted(tableView, indexPath.section, false);
}

// Any of the three rows opens the same detail page for the section's mention.
void AtMeTableViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  const Value* entry = entryAt(indexPath.section);
  // The work the mention is in, when the entry names it: the page then lists
  // that work's comments (a page without one would ask for the comments of
  // no work). It shows what the mention holds: the text and the photos in
  // their large form.
  static const Value kNoEntry;
  const Value& source = sourceContent(entry != nullptr ? *entry : kNoEntry);
  const std::string groupID = text(source, "source_id");
  const std::string table = text(source, "source_table");
  const bool named = SafeStringForKey::isPresent(groupID);
  // A source table of ActivityGroupPic or WorkTables::kActivity opens the page with isCustom
  // false; any other named table opens it with true.
  const bool activityWork = table == "ActivityGroupPic" || table == WorkTables::kActivity;
  auto page = named ? ContentViewController::initWithGroupID_isCustom(groupID, !activityWork)
                    : std::make_shared<ContentViewController>();
  auto shown = ContentObject::init();
  if (named) shown->groupID = groupID;
  if (entry != nullptr) {
    shown->content = mentionText(*entry);
    // Photos go to the page in their 1080 form; a path with no address is left out.
    for (const auto& path : photoPaths(indexPath.section)) {
      if (auto address = PublicMethod::getImageP1080AddressWithSuburl(path)) shown->imageUrlArray.push_back(*address);
    }
  }
  page->setContentObject(shown);
  page->setTitle(kDetailTitle);
  // The page is pushed only when this controller sits in a navigation stack.
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(page, true);
}

NSInteger AtMeTableViewController::collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger) {
  // At most kMostPhotos items: an entry with twelve photos shows nine.
  return static_cast<NSInteger>(std::min(photoPaths(collectionView.tag()).size(), kMostPhotos));
}

std::shared_ptr<UICollectionViewCell> AtMeTableViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  const auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      UITableViewCellWithCollectionView::kImageCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(dequeued);
  if (!cell) return dequeued;
  const auto paths = photoPaths(collectionView.tag());
  const auto item = static_cast<std::size_t>(indexPath.item());
  const auto& image = cell->imageView();
  image->setBroswerDelegate(shared_from_this());
  // An item past the paths clears the image. A lone photo loads the 350 form and each photo of
  // several the 168 form.
  const auto address = item >= paths.size()        ? std::nullopt
                       : paths.size() == 1        ? PublicMethod::getImageP350AddressWithSuburl(paths[item])
                                                  : PublicMethod::getImageP168AddressWithSuburl(paths[item]);
  if (address) {
    image->setImageWithURL(*address);
  } else {
    image->setImage(nullptr);
  }
  return cell;
}

std::optional<CGSize> AtMeTableViewController::collectionView_layout_sizeForItemAtIndexPath(
    UICollectionView& collectionView, UICollectionViewLayout&, const NSIndexPath&) {
  const CGFloat width = view()->bounds().size.width;
  // A lone photo fills the width as a square, matching the row height from cellHeightForIndex.
  if (photoPaths(collectionView.tag()).size() == 1) return CGSizeMake(width, width);
  // The grid's columns, so three photos and their gaps end at the screen's edge.
  const CGFloat side = UITableViewCellWithCollectionView::columnWidth();
  return CGSizeMake(side, side);
}

void AtMeTableViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                      const NSIndexPath& indexPath) {
  // Nothing stays selected behind the browser.
  collectionView.deselectItemAtIndexPath_animated(indexPath, true);
  // The browser gets the tapped item as its page and the section as its tag.
  // photoURLArrayForBrowser reads that tag, and the rect in window coordinates lets the browser
  // open from the photo's place.
  const auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(collectionView.cellForItemAtIndexPath(indexPath));
  if (!cell) return;
  const auto& image = cell->imageView();
  image->setCurrentPage(indexPath.item());
  image->setBrowserTag(collectionView.tag());
  const auto window = UIApplication::sharedApplication().keyWindow();
  image->showBrowserFromRect(image->convertRect_toView(image->bounds(), window));
}

std::optional<NSInteger> AtMeTableViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  // A stale tag gives user id 0. Otherwise user_info.user_id is read as text and converted with
  // integerValue.
  const Value* entry = entryAt(avatar.tag());
  if (entry == nullptr) return 0;
  return static_cast<NSInteger>(integerValue(Value(text(member(*entry, "user_info"), "user_id"))));
}

// Lists every photo of the browser's entry in the 1080 form, not only the first nine shown in the
// grid.
std::vector<std::string> AtMeTableViewController::photoURLArrayForBrowser(BrowserView& browser) {
  std::vector<std::string> addresses;
  for (const auto& path : photoPaths(browser.tag())) {
    if (auto address = PublicMethod::getImageP1080AddressWithSuburl(path)) addresses.push_back(*address);
  }
  return addresses;
}

std::vector<std::shared_ptr<UIImage>> AtMeTableViewController::placeholderImageForBrowser(BrowserView&) { return {}; }
