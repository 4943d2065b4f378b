#pragma once
// The round user picture of every list, cell and header. The owner loads the
// picture into it and answers its delegate; a tap asks the delegate for the
// user id and pushes that user's profile page on the root navigation stack
// (the own-profile variant for the signed-in user). Like any image view it
// takes no touches until its owner switches user interaction on.
//
//   auto avatar = AvatarImageView::initWithFrame(CGRectMake(8, 5, 40, 40));
//   avatar->setUserInteractionEnabled(true);
//   avatar->setTag(userId);
//   avatar->setDelegate(self);   // answers userIDForAvatarImageVIew with the tag
//
// Made in code the border width starts at 0; from a layout file at -1 (no
// border until a width of 0 or more is set). The corner radius is half the
// height the avatar has when made.

#include <memory>
#include <optional>

#include "app/frame/views/AvatarImageViewDelegate.h"
#include "platform/ui/UIImageView.h"

class UIControl;
class UILabel;

class AvatarImageView : public UIImageView {
 public:
  static constexpr const char* kSizeWarning = "Warning: Height and Width should be the same for image view";

  static std::shared_ptr<AvatarImageView> initWithFrame(const CGRect& frame);
  static std::shared_ptr<AvatarImageView> initWithFrame_borderColor_borderWidth(const CGRect& frame,
                                                                                std::optional<UIColor> borderColor,
                                                                                float borderWidth);
  // Sized to the image at the origin, as a plain image view.
  static std::shared_ptr<AvatarImageView> initWithImage_borderColor_borderWidth(const std::shared_ptr<UIImage>& image,
                                                                                std::optional<UIColor> borderColor,
                                                                                float borderWidth);
  static std::shared_ptr<AvatarImageView> initWithImage_highlightedImage_borderColor_borderWidth(
      const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIImage>& highlightedImage,
      std::optional<UIColor> borderColor, float borderWidth);
  // Use the factories: the set-up adds subviews.
  explicit AvatarImageView(const CGRect& frame = CGRectZero);

  float borderWidth() const { return borderWidth_; }
  // Negative: no border.
  void setBorderWidth(float width);
  std::optional<UIColor> borderColor() const { return borderColor_; }
  // None: light grey.
  void setBorderColor(std::optional<UIColor> color);
  NSInteger uid() const { return uid_; }
  void setUid(NSInteger uid) { uid_ = uid; }
  // For owners telling a large avatar from small ones; the avatar ignores it.
  bool bigSize() const { return bigSize_; }
  void setBigSize(bool bigSize) { bigSize_ = bigSize; }
  // A label over the picture, hidden at first; owners may show a text in it.
  std::shared_ptr<UILabel> lab() const { return lab_; }
  void setLab(const std::shared_ptr<UILabel>& lab) { lab_ = lab; }
  std::shared_ptr<AvatarImageViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<AvatarImageViewDelegate>& delegate) { delegate_ = delegate; }
  // The invisible control covering the avatar that takes the taps.
  std::shared_ptr<UIControl> tapArea() const { return tapArea_; }

  // The tap: tells the delegate, asks it for the user id and pushes the
  // profile page for any id but 0.
  void checkUserInfoWithUID();

  // A layout file's avatar is set up once the file has made it and set its frame.
  void awakeFromNib() override;
  // Registers the class for layout files (once).
  static void registerLayoutClass();

 private:
  static std::shared_ptr<AvatarImageView> made(const CGRect& frame, std::optional<UIColor> borderColor,
                                               float borderWidth);
  void setUp();
  void applyBorder();

  float borderWidth_ = 0;
  std::optional<UIColor> borderColor_;
  NSInteger uid_ = 0;
  bool bigSize_ = false;
  std::shared_ptr<UILabel> lab_;
  std::shared_ptr<UIControl> tapArea_;
  std::weak_ptr<AvatarImageViewDelegate> delegate_;
  bool setUpDone_ = false;
};
