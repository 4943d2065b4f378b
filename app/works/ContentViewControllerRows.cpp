// The detail page's table: the work's header row and photos in section 0,
// the comments or the liker strip in section 1; heights, selection, the
// photo browser, avatars and the bars that follow scrolling.

#include <algorithm>

#include "app/base/server/PublicMethod.h"
#include "app/base/util/Alert.h"
#include "app/base/util/AppUtils.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/LikeListCollectionViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarAdjustableHeightLabel.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/works/ContentViewController.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "app/works/ImageTableViewCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"

namespace {

// Section 0 holds the header at row 0 and a zero-height content row at row 1, so photo i sits at
// row i + 2. For example, three photos take rows 2, 3 and 4, and the section has 5 rows.
constexpr NSInteger kFirstPhotoRow = 2;

// A missing text gives 0. Otherwise the text is parsed through Value's integer conversion. This is
// how a user id becomes an avatar's tag.
NSInteger asInteger(const std::optional<std::string>& text) {
  return text ? static_cast<NSInteger>(integerValue(Value(*text))) : 0;
}

// Returns the label height the adjustable-label cell would need for this text. The row-height
// rules below add their own padding to it.
CGFloat textHeight(const std::string& text) {
  return UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(text).height;
}

// The comment body is the string under "content" in the comment's info. A missing key or a
// non-string value gives an empty string, so heights and rows are still built.
std::string commentText(const CommentObject& comment) {
  const Value* text = findKey(comment.commentInfo, "content");
  return text && text->is_string() ? text->get<std::string>() : std::string();
}

// A comment or liker without a user falls back to one shared blank UserObject, made on first use.
// Callers can therefore always dereference the result.
const std::shared_ptr<UserObject>& userOf(const CommentObject& entry) {
  static const std::shared_ptr<UserObject> nobody = UserObject::init();
  return entry.user ? entry.user : nobody;
}

// The avatar carries the user's id in its tag, and userIDForAvatarImageVIew reads it back on a
// tap. The picture is the 100-size address built from the avatar sub-URL, or from an empty one
// when the user has none.
void showAvatar(AvatarImageView& avatar, const UserObject& user, const std::shared_ptr<AvatarImageViewDelegate>& owner) {
  avatar.setDelegate(owner);
  avatar.setTag(asInteger(user.user_id));
  avatar.setImageWithURL_placeholderImage(
      PublicMethod::getImageP100AddressWithSuburl(user.avatarURL.value_or("")).value_or(""),
      UIImage::imageNamed("avatarPlaceholder.jpg"));
}

}  // namespace

// Section 0 is the header, the content row and one row per photo. In section 1, each comment is
// its own row, while all likers share a single strip row. An empty list gets one message row only
// when emptyListText has something to say; otherwise it gets no rows.
NSInteger ContentViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  const ContentObject& work = content();
  if (section == 0) return static_cast<NSInteger>(work.imageUrlArray.size()) + kFirstPhotoRow;
  // An empty list's row says why it is empty, once its first page was answered.
  const bool empty = isComment_ ? work.commentArray.empty() : work.likeArray.empty();
  if (empty) return emptyListText() ? 1 : 0;
  return isComment_ ? static_cast<NSInteger>(work.commentArray.size()) : 1;
}

// A text in goneText_ overrides both lists. Otherwise the active list's read state picks the text.
// It is given the prompt for a list that came back empty, and the failure mode that asks for a tab
// tap.
std::optional<std::string> ContentViewController::emptyListText() const {
  if (goneText_) return goneText_;
  return isComment_ ? commentsRead_.emptyListText("谈谈感觉^_^", ListReadState::kFailedTapTab)
                    : likersRead_.emptyListText("欣赏就点喜欢^_^", ListReadState::kFailedTapTab);
}

std::shared_ptr<UITableViewCell> ContentViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                        const NSIndexPath& indexPath) {
  if (indexPath.section == 0) {
    if (indexPath.row == 0) return headerRow(tableView, indexPath);
    if (indexPath.row == 1) return tableView.dequeueReusableCellWithIdentifier_forIndexPath("contentCell", indexPath);
    return photoRow(tableView, indexPath);
  }
  // In section 1, the row's entry is stored in commentPeople_ or likePeople_ before the cell is
  // built. When the list is empty, its only row is the message row.
  const ContentObject& work = content();
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (isComment_) {
    if (row < work.commentArray.size()) commentPeople_ = work.commentArray[row];
    return work.commentArray.empty() ? emptyListRow(tableView, indexPath) : commentRow(tableView, indexPath);
  }
  if (row < work.likeArray.size()) likePeople_ = work.likeArray[row];
  return work.likeArray.empty() ? emptyListRow(tableView, indexPath) : likerStrip(tableView, indexPath);
}

std::shared_ptr<UITableViewCell> ContentViewController::headerRow(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) {
  // If the dequeued cell is not the avatar cell type, it is returned untouched. The author falls
  // back to a blank user, so the avatar, name and time are set either way.
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("avatarContentCell", indexPath);
  const auto row = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(cell);
  if (!row) return cell;
  const ContentObject& work = content();
  const auto author = work.user ? work.user : UserObject::init();
  showAvatar(*row->avatar(), *author, self());
  row->nickNameLabel()->setText(author->userName.value_or(""));
  row->timeLabel()->setText(TimeText::shown(work.time));
  row->setTextForContent(AppUtils::replaceTextWithEmoji(work.content));
  row->setDottedSeparator(false);
  const auto label = row->activityLabel();
  // A custom work shows no activity: the label and its image are hidden. This matches the height
  // rule, which leaves out the activity title for custom works.
  if (isCustom_) {
    label->setHidden(true);
    row->activityImage()->setHidden(true);
    return cell;
  }
  // The activity title is padded with one space on each side before emoji replacement.
  row->setTextForActivity(AppUtils::replaceTextWithEmoji(" " + work.activity_Title.value_or("") + " "));
  label->setHidden(false);
  row->activityImage()->setHidden(false);
  // The tap handler holds the page weakly and reads the activity id only when tapped. A reused
  // cell therefore neither keeps the page alive nor pushes a stale id.
  const std::weak_ptr<ContentViewController> weak = self();
  label->setSelectionHandler([weak](NSRange, const std::string&) {
    if (const auto page = weak.lock()) PublicMethod::pushToActivityDetailWithActID(page->content().activityID.value_or(""));
  });
  return cell;
}

std::shared_ptr<UITableViewCell> ContentViewController::photoRow(UITableView& tableView,
                                                                 const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(ImageTableViewCell::kReuseIdentifier, indexPath);
  const auto row = std::dynamic_pointer_cast<ImageTableViewCell>(cell);
  // Row 2 maps to photo 0. A row past the photo list, or a cell of another type, is returned
  // unfilled.
  const auto photo = static_cast<std::size_t>(indexPath.row - kFirstPhotoRow);
  const ContentObject& work = content();
  if (!row || photo >= work.imageUrlArray.size()) return cell;
  const std::string& address = work.imageUrlArray[photo];
  const CGFloat width = view()->bounds().size.width;
  const auto imageView = row->sdImageView();
  imageView->setBroswerDelegate(shared_from_this());
  // An uncached picture starts as a width-by-width square, the same size the height rule falls
  // back to, until its download sets the real frame.
  if (!ImageManager::sharedManager()->cachedImageExistsForURL(address)) {
    imageView->setFrame(CGRectMake(0, 0, width, width));
  }
  const std::weak_ptr<ContentViewController> weak = self();
  const std::weak_ptr<UIView> weakImageView = imageView;
  // The placeholder is a white square as wide as the view, so the row does not jump before the
  // picture arrives.
  imageView->setImageWithURL_placeholderImage_completed(
      address, PublicMethod::getImageWithPureColor_size(UIColor::whiteColor(), CGSizeMake(width, width)),
      [weak, weakImageView, photo, indexPath, width](std::shared_ptr<UIImage> image, const NSError* error,
                                                     ImageCacheType cacheType, const std::string&) {
        // The completion can run after the page or the row is gone. Weak pointers keep it from
        // touching a freed page or image view.
        const auto page = weak.lock();
        if (!page) return;
        // Only the no-connection and timeout errors raise an alert. Every error returns before the
        // stored height is touched.
        if (error) {
          if (error->code == NSURLErrorNotConnectedToInternet) Alert::showAlert("网络无连接");
          if (error->code == NSURLErrorTimedOut) Alert::showAlert("网络连接超时");
          return;
        }
        if (!image) return;
        const double height = page->heightForImage(*image);
        if (const auto shown = weakImageView.lock()) shown->setFrame(CGRectMake(0, 0, width, height));
        // tableViewCellHeight_ is indexed by photo. A photo outside it keeps the width fallback
        // and triggers no reload.
        if (photo >= page->tableViewCellHeight_.size()) return;
        const bool resized = page->tableViewCellHeight_[photo] != height;
        page->tableViewCellHeight_[photo] = height;
        if (!page->tableView_) return;
        // A fresh download always reloads its row so that the new height is used. On that reload
        // the image comes from the cache, and with an unchanged height, resized is false, so the
        // reloads stop there.
        if (cacheType == ImageCacheTypeNone) {
          page->tableView_->reloadRowsAtIndexPaths_withRowAnimation({indexPath}, UITableViewRowAnimation::Fade);
        } else if (resized) {
          // A picture the cache got after the heights were read (from another
          // page, or still in memory only) takes its own height too. A memory
          // hit answers while the row is being made: the row is loaded again
          // on the next turn.
          DispatchQueue::main()->async([weak, indexPath] {
            const auto later = weak.lock();
            if (later && later->tableView_)
              later->tableView_->reloadRowsAtIndexPaths_withRowAnimation({indexPath}, UITableViewRowAnimation::Fade);
          });
        }
      });
  // Photo rows get a light grey background, the same colour the navigation bar takes when shown.
  row->setBackgroundColor(UIColor::rgb255(248, 248, 250));
  return cell;
}

std::shared_ptr<UITableViewCell> ContentViewController::emptyListRow(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  // The message row can't be tapped. It shows the same text that made the row count 1, centred in
  // light grey.
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("cell", indexPath);
  cell->setUserInteractionEnabled(false);
  const auto label = cell->textLabel();
  label->setText(emptyListText().value_or(""));
  label->setTextAlignment(NSTextAlignmentCenter);
  label->setTextColor(UIColor::lightGrayColor());
  return cell;
}

std::shared_ptr<UITableViewCell> ContentViewController::commentRow(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) {
  // This shares its cell type with the header row. The activity label and image are hidden, and
  // the dotted separator set, on every pass, so a reused header cell does not carry its state
  // over.
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("avatarContentCell", indexPath);
  const auto row = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(cell);
  const auto index = static_cast<std::size_t>(indexPath.row);
  if (!row || index >= content().commentArray.size()) return cell;
  const CommentObject& comment = *content().commentArray[index];
  const auto& commenter = userOf(comment);
  showAvatar(*row->avatar(), *commenter, self());
  row->nickNameLabel()->setText(commenter->userName.value_or(""));
  row->timeLabel()->setText(TimeText::shown(comment.create_format_time));
  row->activityLabel()->setHidden(true);
  row->activityImage()->setHidden(true);
  row->setDottedSeparator(true);
  row->setTextForContent(AppUtils::replaceTextWithEmoji(commentText(comment)));
  return cell;
}

std::shared_ptr<UITableViewCell> ContentViewController::likerStrip(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) {
  // The page is both data source and delegate of the strip's collection view, whose items come
  // from likeArray below. The strip's frame is sized from the liker count before reloadData.
  auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("likeList", indexPath);
  const auto row = std::dynamic_pointer_cast<SelfTableViewCell>(cell);
  if (!row || !row->collectionView()) return cell;
  const auto strip = row->collectionView();
  strip->setDataSource(self());
  strip->setDelegate(self());
  row->setIsAvatar(true);
  row->setCollectionViewFrameWithImageCount(content().likeArray.size());
  strip->reloadData();
  // A 3000-point left inset pushes the separator out of sight.
  row->setSeparatorInset(UIEdgeInsetsMake(0, 3000, 0, 0));
  return cell;
}

std::optional<CGFloat> ContentViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                const NSIndexPath& indexPath) {
  const ContentObject& work = content();
  if (indexPath.section == 0) {
    if (indexPath.row == 0) {
      // The header row is the text height plus 16 plus 60, and non-custom works add the activity
      // title's height plus 20. For example, a 40-point text and a 20-point title give 40 + 76 +
      // 20 + 20 = 156.
      const CGFloat text = textHeight(work.content.value_or("")) + 16 + 60;
      if (isCustom_) return text;
      return text + textHeight(work.activity_Title.value_or("")) + 20;
    }
    // Row 1, the content row, is kept at zero height.
    if (indexPath.row == 1) return 0;
    const auto photo = static_cast<std::size_t>(indexPath.row - kFirstPhotoRow);
    // A photo uses its stored height. If none is stored yet, it uses the view's width, matching
    // the square placeholder.
    return photo < tableViewCellHeight_.size() ? tableViewCellHeight_[photo] : view()->bounds().size.width;
  }
  if (!isComment_) {
    // The liker strip is the collection size for this liker count plus 5 points.
    return SelfTableViewCell::getCollectionViewSizeWithDiggCount(static_cast<NSInteger>(work.likeArray.size())).height +
           5;
  }
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The message row of an empty list is 100 points high.
  if (work.commentArray.empty() || row >= work.commentArray.size()) return 100;
  // A comment uses the same padding as the header text. For example, a 30-point body gives 30 + 16
  // + 60 = 106.
  return textHeight(commentText(*work.commentArray[row])) + 16 + 60;
}

std::optional<CGFloat> ContentViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger section) {
  // Section 0 gets a 0.1-point header, while section 1 gets a header one bar high.
  return section == 0 ? 0.1 : kBarHeight;
}

std::shared_ptr<UIView> ContentViewController::tableView_viewForHeaderInSection(UITableView&, NSInteger section) {
  if (section != 1) return nullptr;
  // The counts are refreshed each time the section 1 header view is asked for.
  showCounts();
  return headerView();
}

void ContentViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // A tap leaves no row selected: behind the browser a photo opens, nor on a
  // comment once the reply to it is begun (the input names it).
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // A photo row opens the browser at that photo, seeded with its disk-cached image or a blank one.
  if (indexPath.section == 0 && indexPath.row >= kFirstPhotoRow) {
    const auto cell = std::dynamic_pointer_cast<ImageTableViewCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell) return;
    const auto photo = static_cast<std::size_t>(indexPath.row - kFirstPhotoRow);
    cell->sdImageView()->setCurrentPage(static_cast<NSInteger>(photo));
    cell->sdImageView()->showBrowserFromRect_showingImage(CGRectZero, cachedPhoto(photo));
    return;
  }
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Only comment rows in comment mode begin a reply. The liker strip and the untappable message
  // row do nothing here.
  if (indexPath.section != 1 || !isComment_ || row >= content().commentArray.size()) return;
  commentPeople_ = content().commentArray[row];
  const auto& commenter = userOf(*commentPeople_);
  // The input is prefilled with a reply prefix naming the commenter. Its length is kept in
  // commentLength_, and the input takes focus.
  textView_->setText("回复 @" + commenter->userName.value_or("") + " :");
  commentLength_ = textView_->text().size();
  textView_->becomeFirstResponder();
  // The reply's target user id is stored here. The comment id is taken from "comment_id" through
  // describe, whatever its value type, and is empty when the key is missing.
  toUid_ = commenter->user_id.value_or("");
  const Value* commentId = findKey(commentPeople_->commentInfo, "comment_id");
  toCommentId_ = commentId ? describe(*commentId) : std::string();
}

// ---- Liker strip

NSInteger ContentViewController::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  // The strip has one item for each liker.
  return static_cast<NSInteger>(content().likeArray.size());
}

std::shared_ptr<UICollectionViewCell> ContentViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  auto cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      SelfTableViewCell::kAvatarCellIdentifier, path);
  const auto item = std::dynamic_pointer_cast<LikeListCollectionViewCell>(cell);
  const auto index = static_cast<std::size_t>(path.item());
  // An index past the liker list, or a cell of another type, is returned unfilled.
  if (!item || index >= content().likeArray.size()) return cell;
  // likePeople_ follows the liker of the most recently built item.
  likePeople_ = content().likeArray[index];
  showAvatar(*item->likePeopleAvatar(), *userOf(*likePeople_), self());
  return cell;
}

std::optional<CGSize> ContentViewController::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
                                                                                          UICollectionViewLayout&,
                                                                                          const NSIndexPath&) {
  // Every avatar item is a fixed 40 by 40 points, with 8 points between items.
  return CGSizeMake(40, 40);
}

std::optional<CGFloat> ContentViewController::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewLayout&, NSInteger) {
  return 8;
}

// ---- Browser and avatars

std::shared_ptr<UIImage> ContentViewController::cachedPhoto(std::size_t index) const {
  // Returns nullptr only when there is no content or the index is out of range. A disk-cache miss
  // gives an empty UIImage instead, so the browser's placeholder list keeps one entry per URL.
  if (!contentObject_ || index >= contentObject_->imageUrlArray.size()) return nullptr;
  const auto image = ImageCache::sharedImageCache()->imageFromDiskCacheForKey(contentObject_->imageUrlArray[index]);
  return image ? image : UIImage::init();
}

std::vector<std::string> ContentViewController::photoURLArrayForBrowser(BrowserView&) {
  // The browser gets every photo URL in order, so its indexes line up with
  // placeholderImageForBrowser and setCurrentPage.
  return content().imageUrlArray;
}

std::vector<std::shared_ptr<UIImage>> ContentViewController::placeholderImageForBrowser(BrowserView&) {
  std::vector<std::shared_ptr<UIImage>> images;
  for (std::size_t i = 0; i < content().imageUrlArray.size(); ++i) images.push_back(cachedPhoto(i));
  return images;
}

std::optional<NSInteger> ContentViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  // Returns the tag that showAvatar set from the user's id.
  return avatar.tag();
}

void ContentViewController::userWillCilckAvatarImageView(AvatarImageView&) {
  // Scrolling may have hidden the navigation bar. It is made visible, without animation, when an
  // avatar is tapped.
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
}

// ---- Bars that follow scrolling

void ContentViewController::setBarsShown(bool shown) {
  // When shown, the button panel slides up to sit on the bottom edge. When hidden, it moves to y
  // equal to the view's height, just below the view.
  const CGRect bounds = view()->bounds();
  const auto panel = buttonPanel();
  const auto navigation = navigationController();
  UIView::animateWithDuration_animations(0.25, [&] {
    panel->setFrame(CGRectMake(0, bounds.size.height - (shown ? kBarHeight : 0), bounds.size.width, kBarHeight));
  });
  if (!navigation) return;
  navigation->setNavigationBarHidden_animated(!shown, true);
  // The navigation bar's visibility is animated. Its background is light grey while shown and
  // clear while hidden.
  navigation->navigationBar()->setBackgroundColor(shown ? UIColor::rgb255(248, 248, 250) : UIColor::clearColor());
}

void ContentViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Only the table's own scrolling moves the bars. The text view, tagged kTextViewTag, and any
  // other scroll view are ignored.
  if (scrollView.tag() == kTextViewTag || !tableView_ || &scrollView != tableView_.get()) return;
  const CGFloat offset = scrollView.contentOffset().y;
  const CGFloat height = view()->bounds().size.height;
  // The bars show when the table is pulled past an offset of -64, scrolled past its content's end,
  // or when the section 1 header is within 80 points of the offset. For example, an offset of 300
  // with the header at 350 gives 50 < 80, so the bars show.
  const bool atTop = offset < -64;
  const bool atBottom = offset + height > scrollView.contentSize().height;
  const bool nearTabs = tableView_->rectForHeaderInSection(1).origin.y - offset < 80;
  setBarsShown(atTop || atBottom || nearTabs);
}

void ContentViewController::scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) {
  // A drag that ends without momentum shows the bars now. With momentum,
  // scrollViewDidEndDecelerating shows them when it stops.
  if (scrollView.tag() == kTextViewTag || decelerate) return;
  setBarsShown(true);
}

void ContentViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  if (scrollView.tag() == kTextViewTag) return;
  setBarsShown(true);
  // Once scrolling settles, the whole table is reloaded.
  if (tableView_) tableView_->reloadData();
}
