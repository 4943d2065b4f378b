/*
 * Fills one picture row of a work and handles its rating panel. Each bind first runs resetForWork,
 * which stores the work, sets the photo-count badge, puts the score display back to "0.0" and
 * nobody, hides the panel and yields the first photo's path. A published work then loads that path
 * from the image host and fades it in. A pending work shows its local cover or file at once. The
 * slider echoes its value, and the finish action sends the grade under a blocking overlay. Outlets
 * are held weakly and re-locked before each use, so a view gone from the layout is simply skipped.
 */
#include "app/works/SquareImageCell.h"

#include <fmt/format.h>

#include <mutex>

#include "app/base/model/ImageObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/SourceObject.h"
#include "app/base/model/SquareObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/BrowserImageView.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"

namespace {

// Null when the work has no source or its source has no photos.
std::shared_ptr<ImageObject> firstPhoto(const SquareObject& work) {
  if (!work.source || work.source->imageArray.empty()) return nullptr;
  return work.source->imageArray.front();
}

// A work without a source counts as having 0 photos, matching firstPhoto's null.
std::size_t photoCount(const SquareObject& work) { return work.source ? work.source->imageArray.size() : 0; }

}  // namespace

void SquareImageCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  // The photo may be larger than its frame, so it is cut off at the frame's edge.
  if (const auto photo = sdImageView()) photo->setClipsToBounds(true);
}

// A null work still resets the row: badge "0", no address.
std::optional<std::string> SquareImageCell::resetForWork(const std::shared_ptr<SquareObject>& work) {
  currentSquareObject_ = work;
  std::optional<std::string> address;
  std::size_t count = 0;
  if (work) {
    count = photoCount(*work);
    if (const auto photo = firstPhoto(*work)) address = photo->img_url;
  }
  if (const auto label = imgNumLabel()) label->setText(fmt::format("{}", count));
  if (const auto label = scoreLabel()) label->setText("0.0");
  if (const auto label = scorePersonLabel()) label->setText("没有人为此作品打分");
  if (const auto panel = sliderView()) panel->setHidden(true);
  return address;
}

void SquareImageCell::squareImageCellBindSquareObject(const std::shared_ptr<SquareObject>& work) {
  const auto path = resetForWork(work);
  const auto photo = sdImageView();
  if (!photo) return;
  // A published photo's path names a picture on the image host, never a file here.
  photo->setImage(nullptr);
  photo->setAlpha(0);
  const auto address = path ? PublicMethod::getImageP350AddressWithSuburl(*path) : std::nullopt;
  // With no address, a load still running for the earlier row is cancelled so it cannot land here
  // later.
  if (!address) {
    photo->cancelCurrentImageLoad();
    return;
  }
  // The completion holds the view only weakly, so a pending load does not keep a discarded cell's
  // photo alive.
  const std::weak_ptr<BrowserImageView> weakPhoto = photo;
  photo->setImageWithURL_placeholderImage_options_completed(
      *address, nullptr, ImageLoadRetryFailed, [weakPhoto](auto, const NSError*, ImageCacheType, const std::string&) {
        const auto view = weakPhoto.lock();
        if (!view) return;
        // The fade runs whether the load succeeded or failed, since the completion ignores its
        // error.
        UIView::animateWithDuration_animations(kFadeInDuration, [view] { view->setAlpha(1); });
      });
}

void SquareImageCell::squareImageCellBindSquareObjectWithFaker(const std::shared_ptr<SquareObject>& work) {
  const auto path = resetForWork(work);
  const auto photo = sdImageView();
  if (!photo) return;
  // A late answer for the row this cell showed before must not cover the local photo.
  photo->cancelCurrentImageLoad();
  // The in-memory cover wins. Otherwise the first photo's path is read as a local file, and a null
  // work or a missing path gives no image.
  if (work && work->localCover) {
    photo->setImage(work->localCover);
  } else {
    photo->setImage(path ? UIImage::imageWithContentsOfFile(*path) : nullptr);
  }
  // Shown at full opacity at once, with no fade, because nothing is fetched.
  photo->setAlpha(1);
}

void SquareImageCell::sliderSocreAction(UIControl& slider) {
  const auto* scores = dynamic_cast<UISlider*>(&slider);
  const auto label = sliderScoreLabel();
  // Nothing happens unless the sender really is a slider and the label still exists. For example,
  // a value of 7.5 reads "7.50".
  if (!scores || !label) return;
  label->setText(fmt::format("{:.2f}", scores->value()));
}

void SquareImageCell::gradeSocreFinishAction(UIControl&) {
  ProgressHUD::showWithStatus_maskType("正在打分~", ProgressHUDMaskType::Black);
  // Weak, so a row scrolled away and freed during the request is not kept alive by the reply.
  const std::weak_ptr<SquareImageCell> weak = std::static_pointer_cast<SquareImageCell>(shared_from_this());
  PublicMethod::gradeSeedGroupWithParameter_completionBlock(Value::object(), [weak](bool success, const Value& result) {
    // The overlay blocks every touch: it goes whether or not the row still exists.
    if (!success) {
      // Not without a word: the grade was not taken.
      ProgressHUD::showInfoWithStatus(kGradeFailed);
      return;
    }
    // The overlay is dismissed before the cell is looked up, so it goes even when the row is gone.
    ProgressHUD::dismiss();
    const auto self = weak.lock();
    if (!self) return;
    // A figure the reply lacks reads 0, never "(null)".
    if (const auto label = self->scoreLabel()) label->setText(Reading::plain(result, "score").value_or("0"));
    if (const auto label = self->scorePersonLabel()) {
      // For example, a personnum of 12 reads "12人为此作品打分".
      label->setText(Reading::plain(result, "personnum").value_or("0") + "人为此作品打分");
    }
    if (const auto panel = self->sliderView()) panel->setHidden(true);
  });
}

void SquareImageCell::registerLayoutClass() {
  // Each list may call this. The once flag registers the class, its outlets and its two actions a
  // single time.
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<SquareImageCell>("SquareImageCell", "UITableViewCell")
        .outlet("sdImageView", &SquareImageCell::setSdImageView)
        .outlet("imgNumView", &SquareImageCell::setImgNumView)
        .outlet("imgNumImageView", &SquareImageCell::setImgNumImageView)
        .outlet("imgNumLabel", &SquareImageCell::setImgNumLabel)
        .outlet("sliderView", &SquareImageCell::setSliderView)
        .outlet("scoresSlider", &SquareImageCell::setScoresSlider)
        .outlet("sliderScoreLabel", &SquareImageCell::setSliderScoreLabel)
        .outlet("scoresView", &SquareImageCell::setScoresView)
        .outlet("scoreLabel", &SquareImageCell::setScoreLabel)
        .outlet("scorePersonLabel", &SquareImageCell::setScorePersonLabel)
        .action("sliderSocreAction:", &SquareImageCell::sliderSocreAction)
        .action("gradeSocreFinishAction:", &SquareImageCell::gradeSocreFinishAction);
  });
}
