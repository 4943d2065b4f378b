#pragma once
// The server-call layer: class-level operations only, one per server module
// and action, plus the address builders of the server and of the image host.
// Every operation posts and returns at once; its results arrive on the main
// loop through its callbacks, each called at most once (see
// ServerOperation.h for the shared envelope handling). The sources are split
// by family: PublicMethod.cpp (addresses, texts), PublicMethodImages.cpp
// (picture addresses), PublicMethodPeople.cpp (users), PublicMethodOpeners.cpp
// (openers, version check), PublicMethodThumbnails.cpp (cached thumbnails,
// counts, dates).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/model/UserObject.h"
#include "app/base/server/ServerCallbacks.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIColor.h"

class UIImage;

class PublicMethod {
 public:
  PublicMethod() = delete;

  // The server address for a module and an action, inserted verbatim:
  // <serverAddress>?app=<appValue>&mod=<mod>&act=<act>.
  static std::string getPortPostAddressWithMod_act(std::string_view mod, std::string_view act);
  // The text, or the empty text for nil.
  static std::string notNilStr(const std::optional<std::string>& text);

  // ---- Users
  // SjUserCenter/user_profile with the stored access_token and the user id:
  // the CompletionBlock gets the UserObject of data, then the ResponseBlock
  // (YES, info); a refusal gives only (NO, error_info); a transport failure
  // (NO, "") and the toast "网络连接失败!".
  static void getUserInfoWithUserID_CompetionBlock_responseBlock(const std::string& userId,
                                                                 CompletionBlock<UserObject> completion,
                                                                 ResponseBlock response);

  // ---- Picture addresses on the image host, by display size. A path that
  // is empty or "(null)" has no address (a list skips it, a single picture
  // shows its placeholder); characters that cannot stand in an address
  // (blanks, Chinese, ...) are percent-encoded, anything else is kept as it is.
  // host + "/" + path + "!w720.jpg": pictures handed to sharing.
  static std::optional<std::string> getImageP720AddressShareWithSuburl(std::string_view path);
  // host + "/" + path + "!w720.webp".
  static std::optional<std::string> getImageP720AddressWithSuburl(std::string_view path);
  // The same 720-wide picture as P720.
  static std::optional<std::string> getImageP1080AddressWithSuburl(std::string_view path);
  // The same 720-wide picture as P720.
  static std::optional<std::string> getImageP350AddressWithSuburl(std::string_view path);
  // host + "/" + path + "!168x168.webp": thumbnails.
  static std::optional<std::string> getImageP168AddressWithSuburl(std::string_view path);
  // host + path + "!168x168.webp", no "/" added (avatars; paths begin with "/").
  static std::optional<std::string> getImageP100AddressWithSuburl(std::string_view path);

  // ---- Openers: fetch a record, then push its screen onto the root
  // navigation controller. A refusal pushes nothing and shows nothing; a
  // transport failure shows the toast "网络连接失败!".
  // SjActivity/actInfo: the activity's detail page, titled "活动详情".
  static void pushToActivityDetailWithActID(const std::string& actId);
  // SjUserCenter/user_profile by name (without its "@"): the user's profile
  // page; custom is NO for the signed-in user's own name.
  static void pushToPersonalProfileTableViewControllerWithCustom_userName(bool custom, const std::string& userName);
  // About/get_lastest_version: stores latestVersion and, when it differs from
  // the app's version and was not skipped, shows the update alert (tag 1000,
  // delegate the application delegate). One check at a time; failures are
  // only logged.
  static void checkNewVersion();
  static constexpr long kUpdateAlertTag = 1000;

  // ---- Cached thumbnails: a picture of the address's path already in the
  // image cache (never the network), else the fallback picture "180".
  // Keys "!p168" (as cached), "!p350", "!P1080" (redrawn at `size`).
  static std::shared_ptr<UIImage> getThumbNailImageFromBufferURL_withSize(const std::optional<std::string>& url,
                                                                          CGSize size);
  // Keys "!168x168.webp" (as cached), "!w720.webp", "!w1080.webp" (redrawn at `size`).
  static std::shared_ptr<UIImage> getThumbNailImageFromBufferShareURL_withSize(const std::optional<std::string>& url,
                                                                               CGSize size);
  // The share lookup at 90 x 90.
  static std::shared_ptr<UIImage> getThumbNailImageFromBufferURL(const std::optional<std::string>& url);

  // ---- Counts and dates
  // A decimal count cut to 万 and 亿: up to four digits as they are, five as
  // "d.d万", six to eight as the leading digits and "万", nine as "d.d亿",
  // more as the leading digits and "亿"; digits are cut, never rounded.
  // Nothing gives "0".
  static std::string getSuffixStringNum(const std::optional<std::string>& count);
  // Seconds since 1970 UTC from a decimal text (fractions allowed); a text
  // without a leading number gives 0.
  static NSTimeInterval dateFromTimeStamp(std::string_view timeStamp);
  // The photo library and the image type number orientations alike.
  static int ALAssetOrientationToUIImageOrientation(int orientation);
  static int UIImageOrientationToALAssetOrientation(int orientation);
  static std::shared_ptr<UIImage> getImageWithPureColor_size(const UIColor& color, CGSize size);
};
