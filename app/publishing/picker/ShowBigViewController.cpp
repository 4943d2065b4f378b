/*
 * Shows full-size pages in a paging scroll view. layOut rebuilds them from two lists: with fromEL
 * set it first regenerates returArray_ from the grid records in arrayOK_. It then makes one image
 * view per entry of returArray_ and places them through placeViews, which viewDidLayoutSubviews
 * repeats on every resize. numPage_ holds the 1-based page on screen; the scroll callbacks update
 * it and the title, and deletePhotoOnScreen uses it to drop that position from both lists before
 * rebuilding.
 */
#include "app/publishing/picker/ShowBigViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"

namespace {

// The strip below the pages holds the confirm button, which is 61 by 32, kButtonTop into the strip
// at x kButtonX.
constexpr CGFloat kStripHeight = 50;
constexpr CGFloat kButtonX = 244;
constexpr CGFloat kButtonTop = 9;

// Recovers the controller from the weak reference a button action captured. It is null once the
// controller is gone, so a late tap does nothing.
std::shared_ptr<ShowBigViewController> selfOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<ShowBigViewController>(weak.lock());
}

}  // namespace

std::shared_ptr<ShowBigViewController> ShowBigViewController::init() { return std::make_shared<ShowBigViewController>(); }

void ShowBigViewController::setArrayOK(const std::vector<std::shared_ptr<ELCAsset>>& records) {
  // Each record or image becomes one Page.
  arrayOK_.assign(records.begin(), records.end());
}

void ShowBigViewController::setArrayOK(const std::vector<std::shared_ptr<UIImage>>& images) {
  arrayOK_.assign(images.begin(), images.end());
}

void ShowBigViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdgeNone);
  setAutomaticallyAdjustsScrollViewInsets(false);
  // Starts on the first page because layOut reads it for the title.
  numPage_ = 1;
  // The delete button exists only in the compose-screen flow; the grid flow changes nothing.
  if (!fromEL_) {
    rightbtn_ = UIButton::buttonWithType(UIButtonType::Custom);
    rightbtn_->setFrame(CGRectMake(0, 0, 22, 22));
    rightbtn_->setImage_forState(UIImage::imageNamed("overlayImageSelected.png"), UIControlStateNormal);
    const std::weak_ptr<UIViewController> weak = weak_from_this();
    rightbtn_->addTarget_action_forControlEvents(shared_from_this(), "delete:", UIControlEventTouchUpInside,
                                                 [weak](UIControl& sender) {
                                                   if (const auto s = selfOf(weak)) {
                                                     s->deleteAction(static_cast<UIButton&>(sender));
                                                   }
                                                 });
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(rightbtn_));
  }
  layOut();
}

void ShowBigViewController::layOut() {
  const auto root = view();
  root->setBackgroundColor(UIColor::whiteColor());
  const auto count = static_cast<long long>(arrayOK_.size());
  // The count comes from arrayOK_, so three photos on the first page read "1/3".
  setTitle(format("%d/%d", {numPage_, count}));
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  // The scroll view and confirm button are made once. Rebuilds after a deletion reuse them and
  // redo only the pages.
  if (!scrollerview_) {
    scrollerview_ = std::make_shared<UIScrollView>(CGRectZero);
    btnOK_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnOK_->addTarget_action_forControlEvents(shared_from_this(), "complete:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto s = selfOf(weak)) {
                                                  s->complete(static_cast<UIButton&>(sender));
                                                }
                                              });
  }
  scrollerview_->setBackgroundColor(UIColor::whiteColor());
  scrollerview_->setDelegate(std::static_pointer_cast<ShowBigViewController>(shared_from_this()));
  scrollerview_->setPagingEnabled(true);
  LOG_DEBUG("self.arrayOK.count is {}", count);

  if (fromEL_) {
    // The records are rebuilt from scratch so that repeated layOut calls don't pile them up.
    returArray_.clear();
    for (const auto& page : arrayOK_) {
      const auto* record = std::get_if<std::shared_ptr<ELCAsset>>(&page);
      if (!record || !*record || !(*record)->asset()) continue;
      auto info = PickedPhotoInfo::fromAsset(*(*record)->asset(), PickedPhotoInfo::ImageKind::FullResolution);
      if (info) returArray_.push_back(std::move(*info));
    }
  }

  // Earlier pages go first, so nothing of a deleted photo stays behind.
  for (const auto& page : pages_) page->removeFromSuperview();
  // pages_ holds exactly the views added below, so the next rebuild can remove them.
  pages_.clear();
  for (std::size_t i = 0; i < returArray_.size(); ++i) {
    auto imageView = std::make_shared<UIImageView>(CGRectZero);
    imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    imageView->setImage(returArray_[i].originalImage);
    scrollerview_->addSubview(imageView);
    pages_.push_back(imageView);
  }
  // The superview checks keep a rebuild from adding the same view twice.
  if (scrollerview_->superview() != root) root->addSubview(scrollerview_);

  btnOK_->setBackgroundImage_forState(UIImage::imageNamed("finishGreen.png"), UIControlStateNormal);
  btnOK_->setTitle_forState(format("确定(%d)", {count}), UIControlStateNormal);
  btnOK_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  if (btnOK_->superview() != root) root->addSubview(btnOK_);
  placeViews();
}

void ShowBigViewController::viewDidLayoutSubviews() {
  UIViewController::viewDidLayoutSubviews();
  // Until layOut has run there is nothing to place.
  if (scrollerview_) placeViews();
}

void ShowBigViewController::placeViews() {
  const CGRect bounds = view()->bounds();
  // A 320 by 504 view gives pages of 320 by 454 and a button at y = 463. Heights under 50 clamp to
  // 0.
  const CGRect pagesFrame = CGRectMake(0, 0, bounds.size.width, std::max<CGFloat>(0, bounds.size.height - kStripHeight));
  if (scrollerview_->frame() != pagesFrame) scrollerview_->setFrame(pagesFrame);
  btnOK_->setFrame(CGRectMake(kButtonX, pagesFrame.size.height + kButtonTop, 61, 32));
  const CGSize pageSize = pagesFrame.size;
  // Page i starts i view-widths across, so in a 320-wide view the third page is at x = 640.
  for (std::size_t i = 0; i < pages_.size(); ++i)
    pages_[i]->setFrame(CGRectMake(static_cast<CGFloat>(i) * pageSize.width, 0, pageSize.width, pageSize.height));
  // Sideways only: as wide as the pages counted, no taller than the view of them.
  scrollerview_->setContentSize(CGSizeMake(static_cast<CGFloat>(arrayOK_.size()) * bounds.size.width, 0));
}

void ShowBigViewController::scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) {
  // A drag let go on a page does not glide, so nothing else would tell.
  if (!decelerate) followRestingPage(scrollView);
}

void ShowBigViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) { followRestingPage(scrollView); }

void ShowBigViewController::followRestingPage(const UIScrollView& scrollView) {
  const CGFloat width = view()->bounds().size.width;
  // The page most on screen; paging rests on whole pages anyway.
  const auto page = width > 0 ? static_cast<std::int32_t>(std::lround(scrollView.contentOffset().x / width)) : 0;
  // The page number is 1-based: an offset of 320 in a 320-wide view is page index 1, which shows
  // as page 2.
  numPage_ = page + 1;
  setTitle(format("%d/%d", {numPage_, static_cast<long long>(arrayOK_.size())}));
}

void ShowBigViewController::complete(UIButton&) {
  LOG_DEBUG("完成了,跳到主发布页面");
  // Pops back to the screen below without changing the lists.
  if (const auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ShowBigViewController::deleteAction(UIButton&) {
  LOG_DEBUG("点击了按钮，就取消选中这个图片");
  const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "确认删除这张图片？", "", std::static_pointer_cast<ShowBigViewController>(shared_from_this()),
      std::string("取消"), {"确定"});
  alert->show();
}

void ShowBigViewController::alertView_clickedButtonAtIndex(UIAlertView&, NSInteger index) {
  // Only index 1, the confirming button after cancel, deletes; any other button keeps the photo.
  if (index == 1) deletePhotoOnScreen();
}

void ShowBigViewController::deletePhotoOnScreen() {
  // Keeps the controller alive if selectBlock or the pop below releases its last other reference.
  auto keep = shared_from_this();
  // numPage_ is 1-based, so the page on screen is at position numPage_ - 1 in both lists.
  const NSInteger position = numPage_ - 1;
  // The block hears the position before the lists change, so it can remove the same index from its
  // own copies.
  if (selectBlock_) selectBlock_(position);
  const auto at = static_cast<std::size_t>(position);
  // Each list is bounds-checked on its own, so a position past the end of one list leaves that
  // list as it is.
  if (position >= 0 && at < returArray_.size()) returArray_.erase(returArray_.begin() + position);
  if (position >= 0 && at < arrayOK_.size()) arrayOK_.erase(arrayOK_.begin() + position);
  layOut();
  // Deleting the last page would leave the offset past the pages: rest on
  // the new last one.
  const CGFloat width = view()->bounds().size.width;
  // With three 320-wide pages and the last one deleted, two remain, lastPage = 320, and an offset
  // of 640 is pulled back to 320.
  const CGFloat lastPage = arrayOK_.empty() ? 0 : static_cast<CGFloat>(arrayOK_.size() - 1) * width;
  if (scrollerview_->contentOffset().x > lastPage) scrollerview_->setContentOffset(CGPointMake(lastPage, 0));
  // Called directly so the page number and title follow the corrected offset.
  scrollViewDidEndDecelerating(*scrollerview_);
  // With nothing left to show, the preview closes itself.
  if (returArray_.empty() || arrayOK_.empty()) {
    if (const auto nav = navigationController()) nav->popViewControllerAnimated(true);
  }
}

void ShowBigViewController::dismiss() {
  if (const auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ShowBigViewController::OK(UIButton&) { LOG_DEBUG("点击了按钮，就取消选中这个图片"); }
