#pragma once
// The intro pages: the root of the root navigation stack, what a user who is
// not signed in sees. Four cover pictures page horizontally under one dark
// band with a slogan per page; a page control follows; the logo and the
// product name stand at the top; "登录" and "注册" open sign-in and sign-up.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UIControl;
class UIImage;
class UIImageView;
class UILabel;
class UIPageControl;
class UIScrollView;
class UIView;

class ProloguePageViewController : public UIViewController, public UIScrollViewDelegate {
 public:
  static constexpr CGFloat kBandHeight = 109;
  // The band's bottom edge stands this far above the bottom of the screen.
  static constexpr CGFloat kBandBottomGap = 90;

  static std::shared_ptr<ProloguePageViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void createPages();
  void loadScrollViewWithPage(const std::shared_ptr<UIImageView>& page);
  void setConstrain();

  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void changePage(UIControl& sender);

  void login();
  void signUp();

  const std::vector<std::shared_ptr<UIImage>>& imageArray() const { return imageArray_; }
  const std::vector<std::string>& contentArray() const { return contentArray_; }
  std::shared_ptr<UIView> mask() const { return mask_; }

  // Made on first access and kept.
  std::shared_ptr<UIScrollView> scrollView();
  std::shared_ptr<UIPageControl> pageControl();
  std::shared_ptr<UILabel> content();
  std::shared_ptr<UIImageView> logo();
  std::shared_ptr<UIImageView> heading();
  std::shared_ptr<UIButton> loginButton();
  std::shared_ptr<UIButton> signUpButton();

 private:
  std::shared_ptr<UIButton> makeEntryButton(const std::string& title, const std::string& action,
                                            void (ProloguePageViewController::*handler)());

  CGRect frame_ = CGRectZero;
  std::vector<std::shared_ptr<UIImage>> imageArray_;
  std::vector<std::string> contentArray_;
  std::shared_ptr<UIView> mask_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIPageControl> pageControl_;
  std::shared_ptr<UILabel> content_;
  std::shared_ptr<UIImageView> logo_;
  std::shared_ptr<UIImageView> heading_;
  std::shared_ptr<UIButton> loginButton_;
  std::shared_ptr<UIButton> signUpButton_;
};
