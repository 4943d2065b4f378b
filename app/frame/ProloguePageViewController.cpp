/*
 * Shows the intro pages: four cover images side by side in a paging scroll view, with a
 * translucent band across them. A page control and a slogan label follow the page, above a logo
 * and heading, and two buttons push the login or sign-up screen. Each getter makes its view on
 * first call and keeps it in a member, so later calls return the same view. viewDidLoad fixes the
 * order: the scroll view and pages first, then the band, which pageControl and setConstrain read,
 * and constraints last. Scrolling and the page control both select a slogan through the same page
 * index into contentArray_.
 */
#include "app/frame/ProloguePageViewController.h"

#include <algorithm>
#include <cmath>

#include "app/account/LoginViewController.h"
#include "app/account/SignUpViewController.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"

namespace {

// Covers and slogans pair by index, and both lists hold four entries. The page count, content
// width and slogan range all follow from these lists.
const char* const kCovers[] = {"cover1", "cover22", "cover33", "cover4"};
const char* const kSlogans[] = {"拍摄漂亮的照片", "分享精彩的生活", "寻找有趣的伙伴", "与Zavo一起探索"};

using Attribute = NSLayoutAttribute;

// Builds the constraint a.aa = b.ba + constant, with multiplier 1.
std::shared_ptr<NSLayoutConstraint> equal(const std::shared_ptr<UIView>& a, Attribute aa,
                                          const std::shared_ptr<UIView>& b, Attribute ba, CGFloat constant) {
  return NSLayoutConstraint::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      a, aa, NSLayoutRelation::Equal, b, ba, 1, constant);
}

}  // namespace

std::shared_ptr<ProloguePageViewController> ProloguePageViewController::init() {
  return std::make_shared<ProloguePageViewController>();
}

void ProloguePageViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The view's frame at load sizes the scroll view, each page and the band. changePage later
  // reuses it with a moved origin.
  frame_ = view()->frame();
  for (const char* name : kCovers) imageArray_.push_back(UIImage::imageNamed(name));
  contentArray_.assign(std::begin(kSlogans), std::end(kSlogans));
  // Added first, so every later subview of the root view lies above the pictures.
  view()->addSubview(scrollView());
  createPages();
  view()->addSubview(pageControl());
  view()->addSubview(content());
  view()->addSubview(logo());
  view()->addSubview(heading());
  view()->addSubview(loginButton());
  view()->addSubview(signUpButton());
  setConstrain();
  setTitle("");
}

std::shared_ptr<UIScrollView> ProloguePageViewController::scrollView() {
  if (!scrollView_) {
    scrollView_ = UIScrollView::initWithFrame(frame_);
    scrollView_->setPagingEnabled(true);
    // One view width per cover and a height of 1, so only horizontal scrolling is possible; a
    // 320-point view gives 1280 points of content.
    scrollView_->setContentSize(
        CGSizeMake(view()->frame().size.width * static_cast<CGFloat>(std::size(kCovers)), 1));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setClipsToBounds(true);
    scrollView_->setBounces(false);
    // As the scroll view's delegate, this controller receives scrollViewDidScroll.
    scrollView_->setDelegate(std::static_pointer_cast<ProloguePageViewController>(shared_from_this()));
  }
  return scrollView_;
}

void ProloguePageViewController::createPages() {
  for (const auto& image : imageArray_) {
    auto page = UIImageView::initWithFrame(frame_);
    page->setImage(image);
    // All pages are placed before the band is added, which loadScrollViewWithPage's position count
    // depends on.
    loadScrollViewWithPage(page);
  }
  // One band across every page, so it stays put while the pictures page.
  mask_ = UIView::initWithFrame(CGRectMake(frame_.origin.x, frame_.size.height - kBandBottomGap - kBandHeight,
                                           frame_.size.width * static_cast<CGFloat>(imageArray_.size()), kBandHeight));
  // With four covers on a 320-point view the band is 1280 points wide, kBandHeight tall, and
  // kBandBottomGap above the frame's bottom.
  mask_->setBackgroundColor(UIColor::blackColor());
  mask_->setAlpha(0.3);
  // Added after the pages, so it lies over them.
  scrollView()->addSubview(mask_);
}

void ProloguePageViewController::loadScrollViewWithPage(const std::shared_ptr<UIImageView>& page) {
  auto scroll = scrollView();
  const CGSize size = scroll->frame().size;
  // The x position counts the scroll view's existing subviews: at 320 points wide the first page
  // goes at 0 and the third at 640. Any subview added before the pages would shift every page by
  // one width.
  page->setFrame(
      CGRectMake(static_cast<CGFloat>(scroll->subviews().size()) * size.width, 0, size.width, size.height));
  scroll->addSubview(page);
}

std::shared_ptr<UIPageControl> ProloguePageViewController::pageControl() {
  if (!pageControl_) {
    pageControl_ = std::make_shared<UIPageControl>(CGRectMake(0, 0, 40, 40));
    // The dots sit 15 points above the band's bottom. If the band does not exist yet, the bottom
    // gap from the frame height is used instead.
    const CGFloat bandBottom = mask_ ? CGRectGetMaxY(mask_->frame()) : frame_.size.height - kBandBottomGap;
    pageControl_->setCenter(CGPointMake(view()->center().x, bandBottom - 15));
    pageControl_->setNumberOfPages(static_cast<NSInteger>(imageArray_.size()));
    pageControl_->setCurrentPage(0);
    pageControl_->setDefersCurrentPageDisplay(true);
    pageControl_->setBackgroundColor(UIColor::clearColor());
    // The weak capture keeps the control from holding the controller alive; once the controller is
    // gone the event does nothing.
    pageControl_->addTarget_action_forControlEvents(
        shared_from_this(), "changePage:", UIControlEventValueChanged,
        [weak = weak_from_this()](UIControl& sender) {
          if (auto self = std::static_pointer_cast<ProloguePageViewController>(weak.lock())) self->changePage(sender);
        });
  }
  return pageControl_;
}

std::shared_ptr<UILabel> ProloguePageViewController::content() {
  if (!content_) {
    content_ = std::make_shared<UILabel>();
    content_->setTextColor(UIColor::whiteColor());
    content_->setTextAlignment(NSTextAlignment::Center);
    content_->setFont(UIFont::boldSystemFontOfSize(20));
    // Starts on the first slogan, matching page 0.
    content_->setText(kSlogans[0]);
  }
  return content_;
}

std::shared_ptr<UIImageView> ProloguePageViewController::logo() {
  if (!logo_) logo_ = UIImageView::initWithImage(UIImage::imageNamed("logo.png"));
  return logo_;
}

std::shared_ptr<UIImageView> ProloguePageViewController::heading() {
  if (!heading_) heading_ = UIImageView::initWithImage(UIImage::imageNamed("ZavoText"));
  return heading_;
}

// The shared look of both entry buttons. handler is a member pointer, called only while the
// controller is still alive, and action is passed along as the event's name.
std::shared_ptr<UIButton> ProloguePageViewController::makeEntryButton(const std::string& title,
                                                                      const std::string& action,
                                                                      void (ProloguePageViewController::*handler)()) {
  auto button = UIButton::buttonWithType(UIButtonType::System);
  button->setTitle_forState(title, UIControlStateNormal);
  button->setTintColor(UIColor::whiteColor());
  button->titleLabel()->setFont(UIFont::systemFontOfSize(20));
  button->setBackgroundColor(UIColor::colorWithWhite_alpha(1, 0.1));
  button->layer()->setCornerRadius(2.5);
  button->setClipsToBounds(true);
  button->layer()->setBorderColor(UIColor::whiteColor());
  button->layer()->setBorderWidth(1);
  button->addTarget_action_forControlEvents(shared_from_this(), action, UIControlEventTouchUpInside,
                                            [weak = weak_from_this(), handler](UIControl&) {
                                              auto self = std::static_pointer_cast<ProloguePageViewController>(weak.lock());
                                              if (self) ((*self).*handler)();
                                            });
  return button;
}

std::shared_ptr<UIButton> ProloguePageViewController::loginButton() {
  if (!loginButton_) loginButton_ = makeEntryButton("登录", "login", &ProloguePageViewController::login);
  return loginButton_;
}

std::shared_ptr<UIButton> ProloguePageViewController::signUpButton() {
  if (!signUpButton_) signUpButton_ = makeEntryButton("注册", "signUp", &ProloguePageViewController::signUp);
  return signUpButton_;
}

void ProloguePageViewController::setConstrain() {
  auto root = view();
  // Only these views are placed by constraints; the scroll view, page control and band keep their
  // frames.
  for (const auto& v : std::vector<std::shared_ptr<UIView>>{logo(), heading(), content(), loginButton(), signUpButton()})
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
  const NSLayoutConstraint::Views views = {
      {"_logo", logo()}, {"_loginButton", loginButton()}, {"_signUpButton", signUpButton()}};
  // Logo 85 points from the top and 68 square, login 44 high. The two buttons share one row, with
  // 15-point margins and equal widths.
  for (const char* format : {"V:|-85-[_logo(68)]", "H:[_logo(68)]", "V:[_loginButton(44)]",
                             "H:|-15-[_loginButton]-15-[_signUpButton(==_loginButton)]-15-|"}) {
    NSError error;
    const auto constraints =
        NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(format, 0, {}, views, &error);
    // A format that yields nothing is logged and adds no constraints; the other formats still
    // apply.
    if (constraints.empty()) LOG_ERROR("intro layout {}: {}", format, error.localizedDescription);
    root->addConstraints(constraints);
  }
  // The band lies in the scroll view, which never moves vertically, so its
  // edges are fixed heights in the screen's view.
  const CGFloat bandTop = mask_->frame().origin.y;
  const CGFloat bandBottom = bandTop + mask_->frame().size.height;
  // The band edges above come straight from mask_, so createPages must have run first. The slogan
  // sits between 40 below the band's top and 50 above its bottom. Both buttons sit 23 below the
  // band, and sign-up is as tall as login.
  root->addConstraints({
      equal(logo(), Attribute::CenterX, root, Attribute::CenterX, 0),
      equal(heading(), Attribute::Top, logo(), Attribute::Bottom, 10),
      equal(heading(), Attribute::CenterX, root, Attribute::CenterX, 0),
      equal(content(), Attribute::Top, root, Attribute::Top, bandTop + 40),
      equal(content(), Attribute::Bottom, root, Attribute::Top, bandBottom - 50),
      equal(content(), Attribute::CenterX, root, Attribute::CenterX, 0),
      equal(loginButton(), Attribute::Top, root, Attribute::Top, bandBottom + 23),
      equal(signUpButton(), Attribute::Top, root, Attribute::Top, bandBottom + 23),
      equal(signUpButton(), Attribute::Height, loginButton(), Attribute::Height, 0),
  });
}

void ProloguePageViewController::scrollViewDidScroll(UIScrollView& scroll) {
  const CGFloat width = scroll.frame().size.width;
  // A zero width would divide by zero, and an empty slogan list has no page to show.
  if (width <= 0 || contentArray_.empty()) return;
  // Rounds to the nearest page: on a 320-point width, offsets up to 159 give page 0 and 160
  // through 479 give page 1.
  long page = static_cast<long>(std::floor((scroll.contentOffset().x - width / 2) / width)) + 1;
  // Bouncing is off, so the page stays in range; a stray offset must not read past the slogans.
  page = std::clamp(page, 0L, static_cast<long>(contentArray_.size()) - 1);
  pageControl()->setCurrentPage(page);
  content()->setText(contentArray_[static_cast<std::size_t>(page)]);
}

void ProloguePageViewController::changePage(UIControl&) {
  // An index outside the slogans is ignored.
  const NSInteger page = pageControl()->currentPage();
  if (page < 0 || static_cast<std::size_t>(page) >= contentArray_.size()) return;
  content()->setText(contentArray_[static_cast<std::size_t>(page)]);
  // Moves frame_ to the chosen page and scrolls that rect into view; for example, page 2 on a
  // 320-point view starts at 640.
  frame_.origin = CGPointMake(static_cast<CGFloat>(page) * frame_.size.width, 0);
  scrollView()->scrollRectToVisible_animated(frame_, true);
}

void ProloguePageViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // While the intro shows, the navigation bar, the status bar and any enclosing tab bar are
  // hidden. viewWillDisappear brings back the navigation and status bars.
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(true, false);
  UIApplication::sharedApplication().setStatusBarHidden_withAnimation(true, UIStatusBarAnimation::Fade);
  if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
}

void ProloguePageViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden_animated(false, false);
  UIApplication::sharedApplication().setStatusBarHidden_withAnimation(false, UIStatusBarAnimation::Fade);
}

void ProloguePageViewController::login() {
  // Outside a navigation controller nothing happens; otherwise each tap pushes a new login screen,
  // as signUp does for sign-up.
  if (auto nav = navigationController()) nav->pushViewController_animated(LoginViewController::init(), true);
}

void ProloguePageViewController::signUp() {
  if (auto nav = navigationController()) nav->pushViewController_animated(SignUpViewController::init(), true);
}
