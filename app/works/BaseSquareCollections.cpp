/*
 * Feeds the two collection views inside each work's cell: a photo grid and a likers strip. A
 * collection view's tag holds both the section and the kind. Tag / 2 is the work's section and an
 * odd tag marks the likers strip, so tag 7 is the likers strip of section 3 and tag 6 is its photo
 * grid. Item counts, cells, sizes and taps all reach the work through workAt with that section.
 * The avatar and photo-browser delegate methods read the work from their own tags.
 */
#include "app/works/BaseSquareViewController.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/util/Alert.h"
#include "app/base/util/CountText.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/BrowserView.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/LikeListCollectionViewCell.h"
#include "platform/image/ImageCache.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"

namespace {

// Caps the grid: a work with 12 photos shows only the first 9.
constexpr std::size_t kMostGridPhotos = 9;
constexpr CGFloat kGridSpacing = 2.5;
constexpr const char* kGridCell = "GradientCell";
constexpr NSInteger kNotConnectedCode = -1009;
constexpr NSInteger kTimedOutCode = -1001;

bool isLikersStrip(const UICollectionView& view) { return view.tag() % 2 == 1; }
NSInteger sectionOf(const UICollectionView& view) { return view.tag() / 2; }

// Returns a static empty list when there is no work or no source, so the returned reference stays
// valid without a null check.
const std::vector<std::shared_ptr<ImageObject>>& photosOf(const SquareObject* work) {
  static const std::vector<std::shared_ptr<ImageObject>> none;
  return work && work->source ? work->source->imageArray : none;
}

std::string photoPath(const std::shared_ptr<ImageObject>& photo) {
  return photo ? photo->img_url.value_or("") : std::string();
}

}  // namespace

std::optional<NSInteger> BaseSquareViewController::numberOfSectionsInCollectionView(UICollectionView&) { return 1; }

NSInteger BaseSquareViewController::collectionView_numberOfItemsInSection(UICollectionView& collectionView,
                                                                          NSInteger) {
  const auto work = workAt(sectionOf(collectionView));
  if (!work) return 0;
  if (isLikersStrip(collectionView)) {
    // Gives one avatar per liker plus a last item for the like count. For example, 3 likers give 4
    // items, and no likers give no items at all.
    return work->likeArray.empty() ? 0 : static_cast<NSInteger>(work->likeArray.size()) + 1;
  }
  return static_cast<NSInteger>(std::min(photosOf(work.get()).size(), kMostGridPhotos));
}

std::shared_ptr<UICollectionViewCell> BaseSquareViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  const auto work = workAt(sectionOf(collectionView));
  const auto item = static_cast<std::size_t>(indexPath.item());
  if (isLikersStrip(collectionView)) {
    // Items within the liker list are avatars. The item just past them, and any item once the work
    // is gone, is the count cell.
    if (work && item < work->likeArray.size()) {
      const auto cell = std::dynamic_pointer_cast<LikeListCollectionViewCell>(
          collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
              LikeLIstTableViewCell::kAvatarCellIdentifier, indexPath));
      const auto avatar = cell->likePeopleAvatar();
      avatar->setBigSize(false);
      avatar->setDelegate(std::static_pointer_cast<BaseSquareViewController>(shared_from_this()));
      // The avatar's tag is its liker's index, which userIDForAvatarImageVIew reads back.
      avatar->setTag(indexPath.item());
      if (const auto label = avatar->lab()) label->setHidden(true);
      cell->setUserInteractionEnabled(true);
      const auto& liker = work->likeArray[item];
      const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
      const auto address =
          PublicMethod::getImageP168AddressWithSuburl(liker ? liker->avatarURL.value_or("") : std::string());
      // When no address can be built from the avatar path, the placeholder is shown and nothing is
      // loaded.
      if (address) {
        avatar->setImageWithURL_placeholderImage(*address, placeholder);
      } else {
        avatar->setImage(placeholder);
      }
      return cell;
    }
    const auto cell = std::dynamic_pointer_cast<AllLikeCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(LikeLIstTableViewCell::kCountCellIdentifier,
                                                                           indexPath));
    // Shows the work's digg_count, and passes "0" to CountText for a missing count or work.
    cell->lab()->setText(CountText::full(work ? Reading::plain(work->feed_data_count, "digg_count") : std::nullopt, "0"));
    return cell;
  }

  const auto cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kGridCell, indexPath);
  const auto gridCell = std::dynamic_pointer_cast<ImageCollectionViewCell>(cell);
  const auto& photos = photosOf(work.get());
  // A cell that is not an ImageCollectionViewCell, or an item past the photos, is returned
  // untouched.
  if (!gridCell || item >= photos.size()) return cell;
  const auto imageView = gridCell->imageView();
  const std::string path = photoPath(photos[item]);
  // A fake work's photos are local files, so the path is read straight from disk.
  if (work->isFake) {
    imageView->setImage(UIImage::imageWithContentsOfFile(path));
    return cell;
  }
  // A single photo gets the larger 350 address to match its full-width cell; several photos get
  // the 168 address.
  const auto address = photos.size() == 1 ? PublicMethod::getImageP350AddressWithSuburl(path)
                                          : PublicMethod::getImageP168AddressWithSuburl(path);
  // A reused cell that already shows an image stays visible. An empty cell starts hidden and fades
  // in over 0.7 s once loading ends, whether or not the load succeeded.
  imageView->setAlpha(imageView->image() ? 1 : 0);
  const std::weak_ptr<UIImageView> weakView = imageView;
  imageView->setImageWithURL_placeholderImage_options_completed(
      address.value_or(""), nullptr, ImageLoadRetryFailed,
      [weakView](std::shared_ptr<UIImage>, const NSError* error, ImageCacheType, const std::string&) {
        // Only the not-connected and timed-out codes raise an alert; any other error just fades in
        // the view.
        if (error && error->code == kNotConnectedCode) Alert::showAlert("网络无连接");
        if (error && error->code == kTimedOutCode) Alert::showAlert("网络连接超时");
        UIView::animateWithDuration_animations(0.7, [weakView] {
          if (const auto view = weakView.lock()) view->setAlpha(1);
        });
      });
  return cell;
}

std::optional<CGSize> BaseSquareViewController::collectionView_layout_sizeForItemAtIndexPath(
    UICollectionView& collectionView, UICollectionViewLayout&, const NSIndexPath&) {
  // The likers strip lays its avatars out itself.
  if (isLikersStrip(collectionView)) return std::nullopt;
  const CGFloat width = view()->bounds().size.width;
  const auto work = workAt(sectionOf(collectionView));
  // One photo fills a square as wide as the view; otherwise each photo takes a third of the width,
  // for example 125 by 125 on a 375-point view.
  if (photosOf(work.get()).size() == 1) return CGSizeMake(width, width);
  return CGSizeMake(width / 3, width / 3);
}

std::optional<CGFloat> BaseSquareViewController::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout&, NSInteger) {
  // The likers strip keeps its layout's own spacing; the grid uses 2.5 points between lines and
  // between items.
  if (isLikersStrip(collectionView)) return std::nullopt;
  return kGridSpacing;
}

std::optional<CGFloat> BaseSquareViewController::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout&, NSInteger) {
  if (isLikersStrip(collectionView)) return std::nullopt;
  return kGridSpacing;
}

void BaseSquareViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                       const NSIndexPath& indexPath) {
  // A tap leaves nothing selected behind the screen it opens.
  collectionView.deselectItemAtIndexPath_animated(indexPath, true);
  const NSInteger section = sectionOf(collectionView);
  const auto work = workAt(section);
  if (!work) return;
  if (isLikersStrip(collectionView)) {
    // The count item sits right after the avatars, at index likeArray.size(). Only that item opens
    // the likers list, and only for activity and square works.
    const bool countItem = static_cast<std::size_t>(indexPath.item()) == work->likeArray.size();
    if (countItem && (work->app_row_table == WorkTables::kActivity || work->app_row_table == WorkTables::kSquare)) {
      openLikers(*work);
    }
    return;
  }
  // Other grid taps do nothing here, except that in section 0 of a new list the grid stops taking
  // touches.
  if (section == 0 && isnew_) collectionView.setUserInteractionEnabled(false);
}

// Returns the user ID behind an avatar as a number, or 0 when it cannot be found. A big avatar
// belongs to the publisher and its tag is the section; a small one belongs to a liker and its tag
// is the index in the strip.
std::optional<NSInteger> BaseSquareViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  if (avatar.bigSize()) {
    const auto work = workAt(avatar.tag());
    if (!work || !work->user) return 0;
    return static_cast<NSInteger>(integerValue(Value(work->user->user_id.value_or(""))));
  }
  // A liker's avatar: the strip that holds it names the work.
  for (auto parent = avatar.superview(); parent; parent = parent->superview()) {
    const auto strip = std::dynamic_pointer_cast<UICollectionView>(parent);
    if (!strip) continue;
    const auto work = workAt(sectionOf(*strip));
    const auto index = static_cast<std::size_t>(avatar.tag());
    // A negative or out-of-range index, or a null liker, gives 0 instead of reading past the list.
    if (!work || avatar.tag() < 0 || index >= work->likeArray.size() || !work->likeArray[index]) return 0;
    return static_cast<NSInteger>(integerValue(Value(work->likeArray[index]->user_id.value_or(""))));
  }
  return 0;
}

// Builds one 720 address per photo of the browsed work. Photos whose address cannot be built are
// skipped, so the list can be shorter than the photo count.
std::vector<std::string> BaseSquareViewController::photoURLArrayForBrowser(BrowserView& browser) {
  std::vector<std::string> addresses;
  for (const auto& photo : photosOf(workAt(browser.tag()).get())) {
    if (const auto address = PublicMethod::getImageP720AddressWithSuburl(photoPath(photo))) {
      addresses.push_back(*address);
    }
  }
  return addresses;
}

std::vector<std::shared_ptr<UIImage>> BaseSquareViewController::placeholderImageForBrowser(BrowserView& browser) {
  return placeholderImageForTag(browser.tag());
}

// Looks each photo's 168 address up in the memory cache only, giving exactly one entry per photo.
std::vector<std::shared_ptr<UIImage>> BaseSquareViewController::placeholderImageForTag(NSInteger tag) {
  std::vector<std::shared_ptr<UIImage>> images;
  const auto cache = ImageCache::sharedImageCache();
  for (const auto& photo : photosOf(workAt(tag).get())) {
    const auto address = PublicMethod::getImageP168AddressWithSuburl(photoPath(photo));
    // A photo not in memory gets an empty page until its address loads.
    images.push_back(address ? cache->imageFromMemoryCacheForKey(*address) : nullptr);
  }
  return images;
}
