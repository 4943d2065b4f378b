// The activity page's own actions: sharing the activity, joining, publishing
// into it, following a publisher, the local update after a like or a
// comment, and the banner of a background upload.

#include <algorithm>
#include <cstdlib>

#include "app/activities/ActivityJoin.h"
#include "app/activities/CommentInputBar.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/WorkSharing.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ZavoHTTPRequestManager.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/AccusationActivity.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/CopyLinkActivity.h"
#include "app/frame/views/ReturnSquareActivity.h"
#include "app/frame/views/SendMomentsToWeChatActivity.h"
#include "app/frame/views/SendMsgToWeChatActivity.h"
#include "app/frame/views/SendMsgToWeiBoActivity.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/people/WorkCards.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/StatusBarNotification.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"

namespace {

// The fixed share title: a WeChat chat share uses it as the title and the activity title as the
// description, and a moments share swaps the two.
constexpr const char* kActivityShareTitle = "Zavo活动 duang duang 的→_→ ";
// The most likers a work card keeps. showOwnLike drops only the last entry after adding the
// viewer, so a list of 14 that gains the viewer goes to 15 and then back to 14.
constexpr std::size_t kMaxLikers = 14;
// The most comments a work card keeps locally. applyLocalUpdate pops the back after inserting, and
// sendWorkComment notes the entry a full list of 5 is about to lose.
constexpr std::size_t kMaxComments = 5;

// An absent optional becomes an empty string, so missing URLs, titles and ids are sent or shown as
// "".
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

// Reads a counter from the work's feed_data_count. A missing key or null gives 0, a string is
// parsed with atoll (for example "1" gives 1 and non-numeric text gives 0), and any other value
// goes through integerValue.
long long counterValue(const SquareObject& work, const char* key) {
  const Value* value = findKey(work.feed_data_count, key);
  if (!value || value->is_null()) return 0;
  return value->is_string() ? std::atoll(value->get<std::string>().c_str()) : integerValue(*value);
}

}  // namespace

// The share menu's items come from WorkSharing; the index of the chosen item is the choice that
// sendActivityShare switches on.
std::vector<std::shared_ptr<MenuItem>> DetailViewController::getMenu() const { return WorkSharing::getMenu(); }

// A tap while the menu is showing is ignored; otherwise a new menu replaces the old one. The
// selection callback holds the page weakly, so a page closed under the menu gets no share.
void DetailViewController::shareActivity() {
  if (activityShareMenu_ && activityShareMenu_->isShowed()) return;
  activityShareMenu_ = PopMenu::initWithFrame_items(view()->bounds(), getMenu());
  activityShareMenu_->setMenuAnimationType(1);
  const auto weak = weakSelf();
  activityShareMenu_->setDidSelectedItemCompletion([weak](const std::shared_ptr<MenuItem>&, NSInteger choice) {
    if (const auto self = weak.lock()) self->sendActivityShare(choice);
  });
  activityShareMenu_->showMenuAtView(view());
}

// Choice 0 sends to Weibo, 1 to a WeChat chat, 2 to WeChat moments, and 3 only shows the reported
// alert; any other value does nothing. The activity must already be loaded, since huodong_ is
// dereferenced first.
void DetailViewController::sendActivityShare(NSInteger choice) {
  const auto& activity = *huodong_;
  if (choice == 0) {
    auto authorize = WBAuthorizeRequest::request();
    authorize->redirectURI = Settings::shared().weiboRedirectURI;
    authorize->scope = "all";
    auto message = WBMessageObject::message();
    message->text = std::string("【@") + SendMsgToWeiBoActivity::kWeiboAccountName +
                    " 这么好玩的摄影活动，你居然不来领取奖品？ 使劲戳→_→】" + "\n" + text(activity.webUrl) + "#app " +
                    "\n" + "app地址" + Settings::shared().storePageURL + "#app";
    auto image = WBImageObject::object();
    // If there is no 720 address or the download yields nothing, the image object goes out with no
    // data.
    if (const auto address = PublicMethod::getImageP720AddressShareWithSuburl(text(activity.postImageURL)))
      if (auto data = ZavoHTTPRequestManager::manager()->dataWithContentsOfURL(*address)) image->imageData = std::move(*data);
    message->imageObject = image;
    const auto delegate = AppDelegate::shared();
    // The token comes from the app delegate; with no delegate an empty token is sent.
    WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage_authInfo_access_token(
        message, authorize, delegate ? delegate->wbtoken() : std::string()));
    return;
  }
  if (choice == 1 || choice == 2) {
    // Both chat and moments need the app installed and supporting the API; otherwise only the
    // install alert is shown and nothing is sent.
    if (!(WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi())) {
      Alert::showAlert(WorkSharing::kInstallWeChat);
      return;
    }
    auto message = WXMediaMessage::message();
    const bool chat = choice == 1;
    message->title = chat ? kActivityShareTitle : text(activity.title);
    message->description = chat ? text(activity.title) : kActivityShareTitle;
    // The thumbnail is re-encoded as JPEG at quality 1.0; with no thumbnail the message goes
    // without one.
    if (const auto thumbnail = PublicMethod::getThumbNailImageFromBufferURL(
            PublicMethod::getImageP720AddressShareWithSuburl(text(activity.postImageURL))))
      message->setThumbImage(UIImage::imageWithData(UIImageJPEGRepresentation(thumbnail, 1.0)));
    auto page = WXWebpageObject::object();
    page->webpageUrl = text(activity.webUrl);
    message->mediaObject = page;
    auto request = SendMessageToWXReq::init();
    // With bText false the request carries the media message, here a web page pointing at the
    // activity, rather than plain text.
    request->bText = false;
    request->message = message;
    request->scene = chat ? WXSceneSession : WXSceneTimeline;
    WXApi::sendReq(request);
    return;
  }
  if (choice == 3) Alert::showAlert(WorkSharing::kReported);
}

// Built once and cached: later calls return the same controller even if the activity has since
// changed. The order is report, back, Weibo, and then moments and chat only when WeChat is usable.
// Each thumbnail comes from the 350 poster: default size for chat, 50x50 for moments and 300x300
// for Weibo.
std::shared_ptr<UIActivityViewController> DetailViewController::activityVC() {
  if (activityVC_) return activityVC_;
  const auto& activity = *huodong_;
  const auto poster = PublicMethod::getImageP350AddressWithSuburl(text(activity.postImageURL));
  auto chat = std::make_shared<SendMsgToWeChatActivity>();
  chat->setWebURL(text(activity.webUrl));
  chat->setContent(text(activity.title));
  chat->setThumbNail(PublicMethod::getThumbNailImageFromBufferURL(poster));
  auto moments = std::make_shared<SendMomentsToWeChatActivity>();
  moments->setWebURL(text(activity.webUrl));
  moments->setContent(text(activity.title));
  moments->setThumbNail(PublicMethod::getThumbNailImageFromBufferURL_withSize(poster, CGSizeMake(50, 50)));
  auto weibo = std::make_shared<SendMsgToWeiBoActivity>();
  weibo->setWebURL(text(activity.webUrl));
  weibo->setContent(text(activity.title));
  weibo->setCoverImage(PublicMethod::getThumbNailImageFromBufferURL_withSize(poster, CGSizeMake(300, 300)));
  weibo->setGroupID(text(activity.activity_id));
  auto report = std::make_shared<AccusationActivity>();
  auto back = std::make_shared<ReturnSquareActivity>();
  std::vector<std::shared_ptr<UIActivity>> entries{report, back, weibo};
  if (WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi()) {
    entries.push_back(moments);
    entries.push_back(chat);
  }
  // The only activity item is an empty value; each custom activity carries its own URL, text and
  // image.
  activityVC_ = UIActivityViewController::initWithActivityItems_applicationActivities({Value("")}, entries);
  return activityVC_;
}

void DetailViewController::joinGame(UIButton& sender) {
  // The button shows the join only once the server has taken it: the page
  // is drawn again from the activity's new relation, and again with the
  // server's own view of the activity (state, participants).
  const auto weak = weakSelf();
  // If the page has closed before the server answers, the weak capture skips the reload.
  ActivityJoin::send(sender, huodong_, [weak] {
    if (const auto self = weak.lock()) self->tableView()->reloadData();
  });
}

// Opens the publisher for this activity's id, with its first flag false, inside its own navigation
// stack, presented modally.
void DetailViewController::publishImage() {
  const auto publish = PublishViewController::initForPublishSquOrNot_actID(false, text(huodong_->activity_id));
  const auto stack = UINavigationController::initWithRootViewController(publish);
  presentViewController_animated_completion(stack, true);
}

// The sender's tag is the work's index. A missing work or a work with no publisher does nothing,
// and the request always asks to follow, never to unfollow.
void DetailViewController::follow(UIButton& sender) {
  const auto work = workAt(sender.tag());
  if (!work || !work->user) return;
  // Following only: the button goes once the server holds the follow, on
  // every work of that publisher; one not taken leaves it to be tried again.
  const auto weak = weakSelf();
  FollowToggle::send(sender, text(work->user->user_id), true,
                     [weak](const FollowToggle::FollowingChange& change) {
                       // The success alert shows only when the follow was taken, but
                       // applyFollowing runs either way, so the lists show the outcome whatever it
                       // was.
                       if (change.taken) Alert::showAlert("关注成功！");
                       if (const auto self = weak.lock()) self->applyFollowing(change);
                     });
}

// The change is applied to both the works and the participants. The table reloads once if either
// list changed, and not at all if neither did.
void DetailViewController::applyFollowing(const FollowToggle::FollowingChange& change) {
  const bool works = change.applyToUsersOf(huodong_->groupListArray);
  const bool participants = change.applyToUsersOf(huodong_->joinedArray);
  if (works || participants) tableView()->reloadData();
}

// Notes for another activity, or arriving before this page's activity has loaded, are ignored. The
// five fields compared are the ones the page draws from; if all are equal there is nothing to
// redraw.
void DetailViewController::applyActivityChange(const NSNotification& note) {
  const auto changed = ActivityChange::activityOf(note);
  if (!changed || !huodong_ || changed->activity_id.value_or("") != activityID_) return;
  const HuoDongObject& shown = *huodong_;
  // This page's own read posts what it has just drawn.
  if (shown.self_activityRelationship == changed->self_activityRelationship &&
      shown.time_status == changed->time_status && shown.status == changed->status &&
      shown.joinedNumber == changed->joinedNumber && shown.joinedPhotoNumber == changed->joinedPhotoNumber) {
    return;
  }
  // The state is copied into the shown object, so the cells keep pointing at the same activity.
  huodong_->takeStateOf(*changed);
  tableView()->reloadData();
}

void DetailViewController::applyParticipantChange(const ActivityChange::ParticipantChange& change) {
  // applyTo runs before the tab check, so the list is updated even off the participants tab; only
  // the redraw waits for status_ 1.
  if (huodong_ && change.applyTo(activityID_, huodong_->joinedArray) && status_ == 1) tableView()->reloadData();
}

// is_digged is read after the like has toggled. A value of 0 means the viewer withdrew the like:
// their entry is removed and digg_count goes down by one. Any other value puts the viewer first
// and raises the count by one.
void DetailViewController::showOwnLike(SquareObject& work) {
  if (counterValue(work, "is_digged") == 0) {
    // The viewer's own entry goes, wherever it stands among the likers.
    const auto viewer = SignedInAccount::userId().value_or("");
    const auto own = std::find_if(work.likeArray.begin(), work.likeArray.end(), [&viewer](const auto& liker) {
      return liker && liker->user_id.value_or("") == viewer;
    });
    if (own != work.likeArray.end()) work.likeArray.erase(own);
    WorkCards::moveCount(work, "digg_count", -1);
  } else {
    // Before the viewer's profile has come, there is no one to show.
    if (user_) work.likeArray.insert(work.likeArray.begin(), user_);
    WorkCards::moveCount(work, "digg_count", 1);
  }
  if (work.likeArray.size() > kMaxLikers) work.likeArray.pop_back();
}

// The change chooses which works it touches and runs showOwnLike on each; the table reloads once
// if any work changed.
void DetailViewController::applyLike(const WorkLikes::LikeChange& change) {
  if (huodong_ && change.applyTo(huodong_->groupListArray, [this](SquareObject& work) { showOwnLike(work); })) {
    tableView()->reloadData();
  }
}

// A null work from workAt, such as one at an index outside the list, makes this a no-op.
void DetailViewController::tempPullDown(NSInteger index) { applyLocalUpdate(workAt(index)); }

void DetailViewController::applyLocalUpdate(const std::shared_ptr<SquareObject>& work) {
  if (!work) return;
  // publishType_ chooses the update. Any type other than like or comment leaves the work unchanged
  // and does not redraw.
  if (publishType_ == PublishTypeLike) {
    showOwnLike(*work);
  } else if (publishType_ == PublishTypeComment) {
    const auto field = textView();
    const std::string comment = field ? field->text() : "";
    // An empty field adds no entry, leaves the count alone and skips the redraw.
    if (comment.empty()) return;
    auto entry = CommentObject::init();
    entry->user = UserObject::init();
    // The name comes from the loaded profile if there is one, else from the stored account.
    entry->user->userName = user_ ? user_->userName : SignedInAccount::userName();
    entry->content = comment;
    work->commentArray.insert(work->commentArray.begin(), entry);
    // For example, a card with 5 comments gets the new one first and reaches 6, so the oldest
    // shown drops back out to keep 5.
    if (work->commentArray.size() > kMaxComments) work->commentArray.pop_back();
    WorkCards::moveCount(*work, "comment_count", 1);
  } else {
    return;
  }
  reloadWork(work);
}

// A work's section is one more than its position in the list, so the work at index 2 is section 3.
// Only that section is redrawn in the large-picture layout on the works tab (status_ 0), and only
// when the section exists; otherwise the whole table reloads, as it also does for a work not in
// the list.
void DetailViewController::reloadWork(const std::shared_ptr<SquareObject>& work) {
  const auto& list = works();
  const auto found = std::find(list.begin(), list.end(), work);
  const auto section = static_cast<NSInteger>(found - list.begin()) + 1;
  if (found != list.end() && isLargePic_ && status_ == 0 && section < tableView()->numberOfSections())
    tableView()->reloadSections_withRowAnimation(NSIndexSet{section}, UITableViewRowAnimation::Automatic);
  else
    tableView()->reloadData();
}

void DetailViewController::sendWorkComment(const std::shared_ptr<SquareObject>& work, const std::string& comment) {
  if (!work) return;
  // This makes applyLocalUpdate take the comment path. The local entry is built from the field's
  // text, while the request sends the comment argument.
  publishType_ = PublishTypeComment;
  // The local copy first; the field still holds the text.
  const auto pushedOut = work->commentArray.size() >= kMaxComments ? work->commentArray.back() : nullptr;
  applyLocalUpdate(work);
  // The new entry is taken from the front, where applyLocalUpdate inserts it.
  const auto added = work->commentArray.empty() ? nullptr : work->commentArray.front();
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  parameters["content"] = comment;
  parameters["source_table"] = WorkTables::kActivity;
  // A missing source or publisher sends an empty id instead of skipping the field.
  parameters["source_id"] = work->source ? text(work->source->gruopID) : "";
  parameters["to_comment_id"] = text(work->feedID);
  parameters["to_uid"] = work->user ? text(work->user->user_id) : "";
  const auto weak = weakSelf();
  // The send button is handed over only when an input bar exists; without one, null is passed.
  CommentSend::send(parameters, inputBar_ ? inputBar_->sendBtn() : nullptr,
                    [weak, work, added = WorkCards::AddedComment{added, pushedOut}, comment](
                        const SentWords::Ending& end) {
                      // Taken: the local copy is what the server holds; one
                      // that did not go leaves with its local copy.
                      if (!WorkCards::settleComment(work, added, end)) return;
                      const auto self = weak.lock();
                      if (!self) return;
                      // The text returns to the field to be sent again.
                      if (self->inputBar_) self->inputBar_->giveBack(end, comment);
                      self->reloadWork(work);
                    });
}

// Returns whether any work card changed. The input bar lets go of the held words in every case,
// and the table reloads only on a change.
bool DetailViewController::showHeldWords(const SentWords::Held& held) {
  const bool changed = WorkCards::showHeldComment(works(), held);
  if (inputBar_) inputBar_->letGoOf(held);
  if (changed) tableView()->reloadData();
  return changed;
}

void DetailViewController::handlerUploadStart(const NSNotification&) { StatusBarNotification::showWithStatus("发送中..."); }

// The notification's object is read as a double and passed through as the banner's progress.
void DetailViewController::handlerUploadProgress(const NSNotification& note) {
  StatusBarNotification::showProgress(static_cast<CGFloat>(doubleValue(note.object)));
}

// The alert and the banner's dismissal happen for every finished upload, even one filed elsewhere;
// only the reload is filtered. A note whose object is not an object skips the filter, so it
// reloads.
void DetailViewController::handlerUploadFinish(const NSNotification& note) {
  Alert::showAlert("发送成功！");
  StatusBarNotification::dismissAnimated(true);
  // The broadcast carries the submitted form: a work filed elsewhere (the
  // square, another activity) leaves this page's works as they are.
  if (note.object.is_object() && UploadRequests::activityOf(note.object) != activityID_) return;
  // However the publish began (this page's button on either tab, a gallery
  // tile, a retry), the works are read again: at once on the works tab, else
  // when it shows next. The header takes the new counts now.
  if (status_ != 0) isLoaded_ = false;
  PullDown();
}

// A failure only informs the user; the works and the counts stay as they were.
void DetailViewController::handlerUploadFail(const NSNotification&) {
  Alert::showAlert("发送失败！");
  StatusBarNotification::dismissAnimated(true);
}
