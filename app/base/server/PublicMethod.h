#pragma once
// The server-call layer: class-level operations only, one per server module
// and action, plus the address builders of the server and of the image host.
// Every operation posts and returns at once; its results arrive on the main
// loop through its callbacks, each called at most once (see
// ServerOperation.h for the shared envelope handling). The sources are split
// by family: PublicMethod.cpp (addresses, texts), PublicMethodImages.cpp
// (picture addresses), PublicMethodWorks.cpp (square, details, likes),
// PublicMethodComments.cpp (comments, likers), PublicMethodTags.cpp (tag
// search, grade), PublicMethodPeople.cpp (users, follows, profile edits),
// PublicMethodMessages.cpp (notices, private messages, deletion),
// PublicMethodActivities.cpp (activities), PublicMethodTabs.cpp (the tab
// screens), PublicMethodOpeners.cpp (openers, version check),
// PublicMethodThumbnails.cpp (cached thumbnails, counts, dates).
//
// Unless an operation says otherwise: the caller's parameter dictionary is
// sent unchanged; success calls the CompletionBlock, then the ResponseBlock
// (YES, ""), then the InfoBlock; a refusal calls the ResponseBlock (NO,
// error_info), which for a write (ServerCallCatalogue::refusalText) is never empty: the server's
// text, else the write's own failure text; a transport failure calls the
// ResponseBlock (NO, "") and shows the toast "网络连接失败!". Paging counters reach the InfoBlock as
// texts. A reply with status 1 whose list is missing still calls the
// ResponseBlock (YES, "") so the screen waiting on it can stop waiting.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "app/base/model/ActivityContent.h"
#include "app/base/model/CommentObject.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/model/HuodongMFObject.h"
#include "app/base/model/MessageDetail.h"
#include "app/base/model/NoticeItem.h"
#include "app/base/model/SquareFeedItem.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/TagSingleObejct.h"
#include "app/base/model/UserObject.h"
#include "app/base/model/ZavoFanObject.h"
#include "app/base/server/ServerCallbacks.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIColor.h"

class UIImage;
class UIViewController;

class PublicMethod {
 public:
  PublicMethod() = delete;

  // The server address for a module and an action, inserted verbatim:
  // <serverAddress>?app=<appValue>&mod=<mod>&act=<act>.
  static std::string getPortPostAddressWithMod_act(std::string_view mod, std::string_view act);
  // The text, or the empty text for nil.
  static std::string notNilStr(const std::optional<std::string>& text);

  // ---- Users and follows
  // SjUserCenter/user_profile with the stored access_token and the user id:
  // the CompletionBlock gets the UserObject of data, then the ResponseBlock
  // (YES, info); a refusal gives only (NO, error_info); a transport failure
  // (NO, "") and the toast "网络连接失败!".
  static void getUserInfoWithUserID_CompetionBlock_responseBlock(const std::string& userId,
                                                                 CompletionBlock<UserObject> completion,
                                                                 ResponseBlock response);

  // SjUser/add_interest or un_interest (act) with token, user_id_list (ids
  // joined by ","): (YES, "关注成功！") for both; a failed request (NO, "")
  // with no toast (FollowToggle says it once a read finds nothing done).
  // FollowToggle tells every screen how the call ended through
  // kFollowingChangedNotification (object: {"user_id_list": the ids as
  // sent, "follow": whether the server holds them followed, "taken": whether
  // the call changed that}).
  static constexpr const char* kFollowingChangedNotification = "ZavoFollowingDidChangeNotification";
  static void followSomeBodyWithParameters_act_responseBlock(const Value& parameters, const std::string& act,
                                                             ResponseBlock response);
  // Posts kFollowingChangedNotification: the server holds the users of
  // `userIdList` followed (`follow`) or not, a change it has just made
  // (`taken`) or a state it held already (a refusal, a follow not done).
  static void postFollowingChange(const std::string& userIdList, bool follow, bool taken = true);
  // SjOther/zavoPushUser or findZavoFans (act) with access_token, page,
  // limit: InfoBlock (total_page, cur_page) first, then data.group_list
  // without the signed-in user, then (YES, ""). Offline toast "网络连接失败！".
  static void getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(
      const Value& parameters, const std::string& act, ListCompletionBlock<std::shared_ptr<ZavoFanObject>> completion,
      ResponseBlock response, InfoBlock info);
  // SjOther/phoneUserList (access_token, phone_numbers): data.group_list,
  // then (YES, ""); an empty or missing list gives (YES, "") alone. The
  // parameters are logged with the numbers and the token masked. Offline
  // toast "网络连接失败！".
  static void findFriendsWithParameters_competionBlock_responseBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<ZavoFanObject>> completion, ResponseBlock response);
  // SjOther/searchUserName (access_token, keyWords, page, limit):
  // data.group_list, then InfoBlock (total, total_page), then (YES, "") with
  // or without the list. Refusal (NO, error_info as text); offline the toast
  // only. The indicator goes off on the reply.
  static void searchZavofanWithParameters_competionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<ZavoFanObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjUserCenter/followed_list (fans) or follow_list (act) with access_token,
  // user_id, page, limit: InfoBlock (total_page, total_count) first, then
  // data.followed_list (for both actions), then (YES, ""). Offline toast
  // "网络连接失败！".
  static void fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
      const Value& parameters, const std::string& act, ListCompletionBlock<std::shared_ptr<UserObject>> completion,
      InfoBlock info, ResponseBlock response);
  // SjUserCenter/edit_profile (access_token with avatar_file and
  // avtar_file_extension "jpg", or user_name, or descry): (YES, "成功！") or
  // (NO, error_info as text); a failed request (NO, "") without a toast.
  static void editPersonalInfoWithParameters_responseBlock(const Value& parameters, ResponseBlock response);
  // kProfileChangedNotification (no object): the server holds a new name,
  // intro or avatar of the signed-in user; every screen that shows them
  // reads the profile again. Posted by the editors once the server holds the
  // edit, and by ItemState when a read settles an edit whose answer was lost.
  static constexpr const char* kProfileChangedNotification = "changesucceed";
  static void postProfileChanged();
  // SjOther/isBindingMoblie with the stored access_token: (tel, YES) for a
  // bound number, ("", NO) for none, data that is not a dictionary, a
  // refusal or a transport failure (with the toast). Never touches the
  // indicator.
  static void isBindingMobilePhoneWithCompetionBlock(BindingBlock completion);

  // ---- Deletion, notices and private messages
  // SjOther/delWorks (access_token, group_id, app_row_id): the toast
  // "删除成功！", then (YES, ""); refusal (NO, error_info as text); offline
  // (NO, "") without a toast: the caller reads whether the work is still
  // there before it says anything. The indicator goes off on the reply.
  static void deleteItemWithParameters_responseBlock(const Value& parameters, ResponseBlock response);
  // kWorkDeletedNotification (object: the work's group id as text): the
  // server no longer holds the work; every screen that shows it drops it (a
  // work's own page closes). Posted once a deletion is taken, or a read finds
  // the work gone after a deletion whose answer was lost (DeleteItem,
  // ItemState).
  static constexpr const char* kWorkDeletedNotification = "DELETESUCCEED";
  static void postWorkDeleted(const std::string& groupId);
  // kConversationDeletedNotification (object: the conversation's list id as
  // text): the signed-in user's conversation has left their list on the
  // server; the message centre drops its row. Posted as the work's.
  static constexpr const char* kConversationDeletedNotification = "ZavoConversationDidDeleteNotification";
  static void postConversationDeleted(const std::string& listId);
  // SjUserCenter/at_me_list (messageType 0: data.at_me_list, @-me notices),
  // comment_me_list (1) or digg_me_list (2) (both: data.comment_me_list,
  // comment and like notices), with access_token, page, limit. Only entries
  // with source, user_info and source_user_info, none empty, are kept.
  // InfoBlock (total_page, total_count) first when data is a dictionary,
  // then the list, then (YES, ""). Offline toast "网络连接失败！".
  static void getAtMeListWithParameters_act_messageType_competionBlock_responseBlock_infoBlock(
      const Value& parameters, const std::string& act, int messageType, ListCompletionBlock<NoticeItem> completion,
      ResponseBlock response, InfoBlock info);
  // SjUserCenter/message_detail (access_token, list_id, page, limit):
  // InfoBlock (total_page, total_count) first when data is a dictionary,
  // then (data.message_info, data.message_detail_list), then (YES, "").
  // Offline toast "网络连接失败！".
  static void getMessageDetailWithParameters_competionBlock_responseBlock_infoBlock(
      const Value& parameters, ConversationBlock<std::shared_ptr<MessageDetail>> completion, ResponseBlock response,
      InfoBlock info);
  // SjUserCenter/message_create (access_token, content, to_user_id) or
  // message_send (access_token, content, list_id) (act): (YES, "") or (NO,
  // error_info); a failed request (NO, "") without a toast: the chat reads
  // the conversation to learn whether the message was stored (SentWords).
  static void sendMSGWithParameters_act_responseBlock(const Value& parameters, const std::string& act,
                                                      ResponseBlock response);

  // ---- Activities (the indicator goes off on the reply; refusals hand on
  // error_info as text)
  // SjActivity/index or oldIndex (actType) with access_token, page, limit,
  // flag (1 all, 4 followed): InfoBlock (total_count, total_page) first,
  // then data.act_list, then (YES, "").
  static void getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
      const Value& parameters, const std::string& actType,
      ListCompletionBlock<std::shared_ptr<HuoDongObject>> completion, ResponseBlock response, InfoBlock info);
  // SjActivity/actWorks (access_token, actId, page, limit, display): as the
  // row above, the works of data.feedList (not stored, no banners).
  static void getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<SquareObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjActivity/addActZavofan (access_token, actId, page, limit): as the row
  // above, the participants of data.user_list that have a userInfo
  // dictionary.
  static void getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<HuodongMFObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjActivity/actInfo (access_token, actId): the activity as the signed-in
  // user sees it now, then (YES, ""). A failed request shows no toast: the
  // page that asks loads its lists at the same time, and they report it.
  static void getActivityWithParameters_competionBlock_responseBlock(const Value& parameters,
                                                                     CompletionBlock<HuoDongObject> completion,
                                                                     ResponseBlock response);
  // SjActivity/userAddAct (access_token, actID).
  static void joinActivityWithParameters_responseBlock(const Value& parameters, ResponseBlock response);
  // SjActivity/userPassAct (access_token, actID, otherUid). A failed request
  // answers (NO, "") without a toast: the caller reads the participant
  // again before it says anything.
  static void passActivityZavofanWithParameter_responseBlock(const Value& parameters, ResponseBlock response);
  // SjActivity/userRefuseAct (access_token, actID, otherUid), as the pass.
  static void rejectActivityZavofanWithParameter_responseBlock(const Value& parameters, ResponseBlock response);

  // ---- Works
  // SjIndex/index (access_token, page, limit, flagStyle 14 hot, 1 latest,
  // 9 following, 5 one user's works, other_uid): data.feedList in reply
  // order, "activity" entries as banners, the works also kept in the object
  // store; then the ResponseBlock (YES, total_page as text). No feedList:
  // the ResponseBlock (YES, "") alone.
  static void getSquareInfoWithParameter_completionBlock_responseBlock(const Value& parameters,
                                                                       ListCompletionBlock<SquareFeedItem> completion,
                                                                       ResponseBlock response);
  // SjSqu/detail (access_token, group_id): data as a ContentObject; without
  // a dictionary the ResponseBlock alone. The indicator goes off on the
  // reply. A refusal toasts error_info and calls nothing; a transport
  // failure toasts and calls nothing.
  static void getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      const Value& parameters, CompletionBlock<ContentObject> completion, ResponseBlock response);
  // SjActivity/actGroupDetails (access_token, group_id): data as an
  // ActivityContent. A refusal toasts error_info, then (NO, "").
  static void getActivityContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      const Value& parameters, CompletionBlock<ActivityContent> completion, ResponseBlock response);
  // SjSqu/add_digg or del_digg (aAct) with access_token, feed_id: (YES, info);
  // a failed request (NO, "") with no toast (WorkLikes::settle says it once a
  // read finds nothing done).
  static void likeAGruopWithParameters_aAct_responseBlock(const Value& parameters, const std::string& aAct,
                                                          ResponseBlock response);
  // The same call for a work inside an activity.
  static void likeAActivityGruopWithParameters_aAct_responseBlock(const Value& parameters, const std::string& aAct,
                                                                  ResponseBlock response);

  // ---- Comments and likers
  // SjSqu/add_comment (access_token, content, source_table "squgrouppic" or
  // "activitygrouppic", source_id, if_share_feed, to_comment_id, to_uid):
  // (YES, info) or (NO, error_info), both as text; a failed request (NO, "")
  // without a toast: the sender reads the comments to learn whether the
  // comment was stored (CommentSend).
  static void sendCommentWithParameters_responseBlock(const Value& parameters, ResponseBlock response);
  // The same call without if_share_feed, for activity works.
  static void sendActivityCommentWithParameters_responseBlock(const Value& parameters, ResponseBlock response);
  // SjSqu/comment_squ_list (access_token, group_id, page, limit):
  // data.user_list; InfoBlock (total_page, total_count). data without the
  // list: ResponseBlock and InfoBlock only; data not a dictionary:
  // CompletionBlock (nil), then (YES, ""); refusal: CompletionBlock (nil),
  // then (NO, error_info).
  static void getContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<CommentObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjActivity/comment_act_list, as the row above.
  static void getActivityContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<CommentObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjSqu/digg_squ_list (access_token, group_id, page, limit): the likers of
  // data.user_list; InfoBlock (total_page, total_count). Without the list
  // (or data): CompletionBlock (nil), then (YES, ""); refusal:
  // CompletionBlock (nil), then (NO, error_info).
  static void getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<CommentObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjActivity/actGroupDiggList: as the row above, the list under data_list.
  static void getActivityContentLikeWithParameters_completionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<CommentObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjSqu/<aAct> with the caller's dictionary: data.user_list, then (YES,
  // total_page as text); without the list (YES, ""). Offline toast
  // "网络连接失败".
  static void contentPullUpWithParameters_aAct_competionBlock_responseBlock(
      const Value& parameters, const std::string& aAct, ListCompletionBlock<std::shared_ptr<CommentObject>> completion,
      ResponseBlock response);

  // ---- Tags
  // SjOther/searchKeyWorks (access_token, keyWords, isUser "0", page, limit):
  // data.dataList; InfoBlock (total_page, total_count). Offline: the toast
  // "网络连接失败", then (NO, "").
  static void getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<TagSingleObejct>> completion, ResponseBlock response,
      InfoBlock info);
  // The same call with isUser "1": the people of data.dataList; order
  // CompletionBlock, InfoBlock, ResponseBlock. Offline: the toast
  // "网络连接失败" only.
  static void getTagViewControllerFansWithParameters_competionBlock_responseBlock_infoBlock(
      const Value& parameters, ListCompletionBlock<std::shared_ptr<UserObject>> completion, ResponseBlock response,
      InfoBlock info);
  // SjOther/keyWordsNum (access_token, keyWords): the CompletionBlock gets
  // data.total_count (when data is a dictionary), then (YES when it is not
  // 0, else NO; ""). Refusal (NO, error_info as text); offline (NO,
  // "网络连接失败!") without a toast. Never touches the indicator.
  static void getTagNumberWithParameter_competionBlock_responseBlock(const Value& parameters, CountBlock completion,
                                                                     ResponseBlock response);
  // The grade request, posted to the empty module and action: status 1
  // gives (YES, {score "65.28", personnum "70"}), another status (NO,
  // {message "xxxxxx"}), a transport failure (NO, {}) without a toast.
  static void gradeSeedGroupWithParameter_completionBlock(const Value& parameters, GradeBlock completion);

  // ---- Tab list: square, activities, the picker placeholder under the
  // camera button, messages, me; fresh screens with their tab items.
  static std::vector<std::shared_ptr<UIViewController>> getTabBarArray();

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
  // navigation controller. A refusal, or a reply without the record, pushes
  // nothing and says so (the server's text, else the opener's own); a
  // transport failure shows the toast "网络连接失败!".
  static constexpr const char* kActivityNotOpened = "无法打开该活动";
  static constexpr const char* kProfileNotOpened = "无法打开该用户的主页";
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
  // The styles the address builders make first: "!168x168.webp" (as
  // cached), "!w720.webp", "!w720.jpg" (redrawn at `size`); then the older
  // "!p168" (as cached), "!p350", "!P1080".
  static std::shared_ptr<UIImage> getThumbNailImageFromBufferURL_withSize(const std::optional<std::string>& url,
                                                                          CGSize size);
  // Keys "!168x168.webp" (as cached), "!w720.webp", "!w720.jpg", "!w1080.webp" (redrawn at `size`).
  static std::shared_ptr<UIImage> getThumbNailImageFromBufferShareURL_withSize(const std::optional<std::string>& url,
                                                                               CGSize size);
  // The share lookup at 90 x 90.
  static std::shared_ptr<UIImage> getThumbNailImageFromBufferURL(const std::optional<std::string>& url);

  // ---- Counts and dates
  // A decimal count cut to 万 and 亿: up to four digits as they are, five as
  // "d.d万", six to eight as the leading digits and "万", nine as "d.d亿",
  // more as the leading digits and "亿"; digits are cut, never rounded.
  // Nothing (or the nil text "(null)") gives "0".
  static std::string getSuffixStringNum(const std::optional<std::string>& count);
  // Seconds since 1970 UTC from a decimal text (fractions allowed); a text
  // without a leading number gives 0.
  static NSTimeInterval dateFromTimeStamp(std::string_view timeStamp);
  // The photo library and the image type number orientations alike.
  static int ALAssetOrientationToUIImageOrientation(int orientation);
  static int UIImageOrientationToALAssetOrientation(int orientation);
  static std::shared_ptr<UIImage> getImageWithPureColor_size(const UIColor& color, CGSize size);
};
