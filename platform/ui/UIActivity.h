#pragma once
// A share-sheet entry of the app's own: what the sheet shows (category, type,
// title, image) and what happens when the user chooses it. The sheet asks
// canPerform before it lists the entry; on a choice it calls prepare, then
// either presents the entry's own screen or, when there is none, closes and
// calls perform. The entry calls activityDidFinish once it is done; the sheet
// hears of it once.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class UIImage;
class UIViewController;
class UIActivityViewController;

enum class UIActivityCategory { Action = 0, Share = 1 };

// The platform's own entries, which a sheet may exclude.
inline constexpr const char* UIActivityTypePostToFacebook = "UIActivityTypePostToFacebook";
inline constexpr const char* UIActivityTypePostToTwitter = "UIActivityTypePostToTwitter";
inline constexpr const char* UIActivityTypePostToWeibo = "UIActivityTypePostToWeibo";
inline constexpr const char* UIActivityTypeMessage = "UIActivityTypeMessage";
inline constexpr const char* UIActivityTypeMail = "UIActivityTypeMail";
inline constexpr const char* UIActivityTypePrint = "UIActivityTypePrint";
inline constexpr const char* UIActivityTypeCopyToPasteboard = "UIActivityTypeCopyToPasteboard";
inline constexpr const char* UIActivityTypeAssignToContact = "UIActivityTypeAssignToContact";
inline constexpr const char* UIActivityTypeSaveToCameraRoll = "UIActivityTypeSaveToCameraRoll";
inline constexpr const char* UIActivityTypeAddToReadingList = "UIActivityTypeAddToReadingList";
inline constexpr const char* UIActivityTypePostToFlickr = "UIActivityTypePostToFlickr";
inline constexpr const char* UIActivityTypePostToVimeo = "UIActivityTypePostToVimeo";
inline constexpr const char* UIActivityTypePostToTencentWeibo = "UIActivityTypePostToTencentWeibo";
inline constexpr const char* UIActivityTypeAirDrop = "UIActivityTypeAirDrop";

class UIActivity : public std::enable_shared_from_this<UIActivity> {
 public:
  virtual ~UIActivity() = default;

  // A class-level answer on the platform; Action unless the entry says Share.
  virtual UIActivityCategory activityCategory() const { return UIActivityCategory::Action; }
  virtual std::string activityType() const { return ""; }
  virtual std::string activityTitle() const { return ""; }
  virtual std::shared_ptr<UIImage> activityImage() const { return nullptr; }
  virtual bool canPerformWithActivityItems(const std::vector<Value>& /*items*/) { return false; }
  virtual void prepareWithActivityItems(const std::vector<Value>& /*items*/) {}
  // The entry's own screen, presented in place of the sheet; none by default.
  virtual std::shared_ptr<UIViewController> activityViewController() { return nullptr; }
  virtual void performActivity() { activityDidFinish(false); }

  // The entry is done; reaches the sheet that chose it, once per choice.
  void activityDidFinish(bool completed);

  // The sheet that chose this entry (set by the sheet).
  void setActivityViewController(const std::weak_ptr<UIActivityViewController>& sheet) { sheet_ = sheet; }

 private:
  std::weak_ptr<UIActivityViewController> sheet_;
};
