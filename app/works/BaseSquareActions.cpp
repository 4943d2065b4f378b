/*
 * Handles the actions on a single work in the square feed: liking, commenting, following, sharing
 * to Weibo and WeChat, reporting and deleting. Each action finds its work through workAt, using
 * the tapped control's tag as the section. Likes and comments appear on the list at once through
 * showOwnLike and WorkCards::applyComment, and WorkLikes and CommentSend settle them when the
 * server answers. A comment keeps its work in commentWork_ rather than its section, and
 * sectionOfWork finds that work again after the list changes. The order of the share menu's items
 * must match ShareChoice, because chooseShareItem switches on it.
 */
#include "app/works/BaseSquareViewController.h"

#include <algorithm>

#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/SendMsgToWeiBoActivity.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/people/WorkCards.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/WBApiObject.h"
#include "platform/services/WXApi.h"
#include "platform/services/WXApiObject.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UITableView.h"

namespace {

// The values are the positions of the items built by shareItems, so the two must keep the same
// order. Delete (4) can only be chosen when shareItems has added its fifth item, which happens for
// the user's own work.
enum ShareChoice : NSInteger { Weibo = 0, WeChatChat = 1, WeChatMoments = 2, Report = 3, Delete = 4 };
constexpr const char* kShareTitle = "这焦点、这曝光、这构图→_→";

// Reads one named counter of the work, such as "is_digged" or "digg_count", from feed_data_count.
std::string counter(const SquareObject& work, const char* key) {
  return SafeStringForKey::safeStringForKey(work.feed_data_count, key);
}

// Returns the first photo's path, or an empty string when the work has no source, no photos or a
// null first photo; callers pass the result straight to the address builders.
std::string firstPhotoPath(const SquareObject& work) {
  if (!work.source || work.source->imageArray.empty() || !work.source->imageArray.front()) return {};
  return work.source->imageArray.front()->img_url.value_or("");
}

// Weibo, WeChat chat, Moments and report are always present. Delete is appended as the fifth item
// only when the caller says the work is the user's own.
std::vector<std::shared_ptr<MenuItem>> shareItems(bool ownWork) {
  std::vector<std::shared_ptr<MenuItem>> items = {
      MenuItem::initWithTitle_iconName_glowColor("微博", "weibo",
                                                 UIColor::colorWithRed_green_blue_alpha(0.84, 0.264, 0.208, 0.4)),
      MenuItem::initWithTitle_iconName_glowColor("微信", "wexin",
                                                 UIColor::colorWithRed_green_blue_alpha(0.525, 0.752, 0.486, 0.4)),
      MenuItem::initWithTitle_iconName_glowColor("朋友圈", "wechat",
                                                 UIColor::colorWithRed_green_blue_alpha(0.498, 0.764, 0.643, 0.4)),
      MenuItem::initWithTitle_iconName_glowColor("举报", "accuse",
                                                 UIColor::colorWithRed_green_blue_alpha(0.937, 0.937, 0.937, 0.4)),
  };
  if (ownWork) {
    items.push_back(MenuItem::initWithTitle_iconName_glowColor(
        "删除", "delete", UIColor::colorWithRed_green_blue_alpha(0, 0.509, 0.687, 0.8)));
  }
  return items;
}

}  // namespace

void BaseSquareViewController::iLike(UIControl& sender) {
  publishType_ = PublishTypeLike;
  const auto work = workAt(sender.tag());
  if (!work) return;
  // A fake work never goes to the server; only its shown count and likers change.
  if (work->isFake) {
    tempPullDown(sender.tag());
    return;
  }
  // The button has already toggled itself.
  auto* button = dynamic_cast<DigButton*>(&sender);
  // Only a DigButton carries the new like state, so any other sender stops here.
  if (!button) return;
  const NSInteger section = sender.tag();
  // Only works of the square and of activities are liked on the server.
  const auto table = work->app_row_table.value_or("");
  // For any other table the like stays local: the flag is copied from the button, where status 1
  // means liked, and tempPullDown then redraws the work from that flag.
  if (table != WorkTables::kActivity && table != WorkTables::kSquare) {
    work->feed_data_count["is_digged"] = button->digStatus() == 1 ? "1" : "0";
    tempPullDown(section);
    return;
  }
  // The first callback redraws the work's section. The second reloads the whole table, and only if
  // the controller still exists.
  const auto weak = weakSelf();
  WorkLikes::send(
      *button, work, table == WorkTables::kActivity ? WorkLikes::Call::Activity : WorkLikes::Call::Square,
      [this, section] { tempPullDown(section); },
      [weak] {
        if (const auto self = weak.lock(); self && self->tableView_) self->tableView_->reloadData();
      });
}

// Mirrors the user's own like or unlike on a shown work, driven by its "is_digged" flag. A like
// adds one to digg_count and puts the user first among the likers, using a new UserObject when
// user_ is unset. An unlike removes the first liker whose id matches the signed-in id, if there is
// one, and takes one off the count.
void BaseSquareViewController::showOwnLike(SquareObject& work) {
  if (boolValue(Value(counter(work, "is_digged")))) {
    WorkCards::moveCount(work, "digg_count", 1);
    work.feed_data_count["is_digged"] = "1";
    work.likeArray.insert(work.likeArray.begin(), user_ ? user_ : UserObject::init());
  } else {
    const std::string me = SignedInAccount::userId().value_or("");
    const auto mine = std::find_if(work.likeArray.begin(), work.likeArray.end(),
                                   [&me](const auto& liker) { return liker && liker->user_id == me; });
    if (mine != work.likeArray.end()) work.likeArray.erase(mine);
    // A count never goes below zero.
    WorkCards::moveCount(work, "digg_count", -1);
    work.feed_data_count["is_digged"] = "0";
  }
  // Drops the last liker when a new one pushes the list past kMostLikers, so the newest like stays
  // in front.
  if (work.likeArray.size() > kMostLikers) work.likeArray.pop_back();
}

// Applies a like change to every listed work it concerns, then reloads the table once if any work
// changed.
void BaseSquareViewController::applyLike(const WorkLikes::LikeChange& change) {
  bool changed = false;
  for (const auto& item : groupListArray_) {
    const auto work = SquareListItems::work(item);
    if (work && change.applyTo(*work, [this](SquareObject& shown) { showOwnLike(shown); })) changed = true;
  }
  if (changed && tableView_) tableView_->reloadData();
}

// Redraws one work after a local like or comment; publishType_ picks which, and iLike or comment
// sets it before calling here.
void BaseSquareViewController::tempPullDown(NSInteger section) {
  const auto work = workAt(section);
  if (!work || !tableView_) return;
  if (publishType_ == PublishTypeLike) {
    // Counted before showOwnLike changes the list, so the case where the last liker leaves can be
    // recognised.
    const bool hadLikers = !work->likeArray.empty();
    showOwnLike(*work);
    // The likers row goes with the last liker.
    if (hadLikers && work->likeArray.empty() && !work->isFake) {
      // Row 4 of a work's section is treated as its likers row.
      tableView_->deleteRowsAtIndexPaths_withRowAnimation({NSIndexPath::indexPathForRow_inSection(4, section)},
                                                          UITableViewRowAnimation::Fade);
    }
    tableView_->reloadSections_withRowAnimation({section}, UITableViewRowAnimation::Automatic);
  } else if (publishType_ == PublishTypeComment) {
    // With nothing typed there is nothing to add to the work.
    if (!textView_ || textView_->text().empty()) return;
    WorkCards::applyComment(*work, SignedInAccount::userName().value_or(""), textView_->text());
    tableView_->reloadData();
  }
}

// Opens the comment bar for the tapped work. The panel is built if needed, the system keyboard is
// chosen and publishType_ is set before the work is remembered.
void BaseSquareViewController::comment(UIControl& sender) {
  buttonPanel();
  textView_->setKeyboardType(UIKeyboardType::Default);
  publishType_ = PublishTypeComment;
  // The work itself, not its section: the list may be reloaded, reordered
  // or cut while the user types.
  commentWork_ = workAt(sender.tag());
  // Words of this work's comments that did not go come back into the bar.
  if (commentWork_) {
    // Kept words are looked up by the place the comment would go to, built from empty text and the
    // work's table.
    CommentSend::offerKept(textView_, CommentSend::placeOf(WorkCards::commentParameters(
                                          *commentWork_, "", commentWork_->app_row_table.value_or(""))));
  }
  textView_->becomeFirstResponder();
}

// Gives the section of the work being commented on, or -1 when no work is set or it is no longer
// listed.
long BaseSquareViewController::commentIndexButton() const {
  return commentWork_ ? sectionOfWork(*commentWork_) : -1;
}

// Looks first for the same object, then, when a reload has replaced the objects, for a listed
// non-fake work with the same group ID; it returns -1 when neither search succeeds. For example, a
// work at section 2 is still found by its group ID after a refetch moves it to section 5.
NSInteger BaseSquareViewController::sectionOfWork(const SquareObject& work) const {
  const auto same = std::find_if(groupListArray_.begin(), groupListArray_.end(), [&work](const SquareListItem& item) {
    return SquareListItems::work(item).get() == &work;
  });
  if (same != groupListArray_.end()) return same - groupListArray_.begin();
  const std::string group = WorkCards::groupID(work);
  // After the identity search fails, an empty group ID or a fake work leaves nothing to match on.
  if (group.empty() || work.isFake) return -1;
  const auto reloaded = std::find_if(groupListArray_.begin(), groupListArray_.end(), [&group](const SquareListItem& item) {
    const auto listed = SquareListItems::work(item);
    return listed && !listed->isFake && SquareListItems::groupID(item) == group;
  });
  return reloaded == groupListArray_.end() ? -1 : reloaded - groupListArray_.begin();
}

// Hides the bar first, shows the comment under the work at once, and builds the request from the
// remembered work rather than from the copy on screen.
void BaseSquareViewController::sendComment() {
  hideButtonPanel();
  if (!textView_ || textView_->text().empty()) return;
  const auto work = commentWork_;
  if (!work) return;
  const std::string text = textView_->text();
  // Shown at once under the work as the feed lists it now.
  const auto shown = workAt(sectionOfWork(*work));
  // Stays default when the work is no longer listed; shown is then null, and settleComment
  // receives both as they are.
  WorkCards::AddedComment added;
  if (shown) {
    added = WorkCards::applyComment(*shown, SignedInAccount::userName().value_or(""), text);
    if (tableView_) tableView_->reloadData();
  }
  const Value parameters = WorkCards::commentParameters(*work, text, work->app_row_table.value_or(""));
  const auto weak = weakSelf();
  // settleComment decides whether anything on screen changed; only then is the table reloaded and
  // the text offered back.
  CommentSend::send(parameters, sendBtn_, [weak, shown, added, text](const SentWords::Ending& end) {
    if (!WorkCards::settleComment(shown, added, end)) return;
    const auto self = weak.lock();
    if (!self) return;
    if (self->tableView_) self->tableView_->reloadData();
    // The words come back to the bar, unless something new is being typed there.
    CommentSend::giveBack(self->textView_, end, text);
  });
  // The bar is cleared right after sending starts; the callback still holds its own copy of the
  // text for giveBack.
  textView_->setText("");
}

// Shows a held comment on every listed work it belongs to, and returns whether any of them
// changed.
bool BaseSquareViewController::showHeldWords(const SentWords::Held& held) {
  bool changed = false;
  for (const auto& item : groupListArray_) {
    // showHeldComment sits before the ||, so it runs for every work even after an earlier one has
    // changed.
    if (const auto work = SquareListItems::work(item)) changed = WorkCards::showHeldComment(*work, held) || changed;
  }
  // The bar is emptied only when it holds the same words for the same work, so any other text
  // being typed stays.
  if (commentWork_ && textView_ && held.isCommentOn(WorkCards::groupID(*commentWork_)) &&
      SentWords::sameWords(textView_->text(), held.words)) {
    textView_->setText("");
  }
  if (changed && tableView_) tableView_->reloadData();
  return changed;
}

void BaseSquareViewController::follow(UIControl& sender) {
  const auto work = workAt(sender.tag());
  if (!work || !work->user) return;
  // Following only. A follow the server holds reaches every row of the
  // publisher, in every feed (the broadcast reaches the others), and their
  // buttons go; one not taken leaves the button to be tapped again.
  const auto weak = weakSelf();
  // The true argument asks only for a follow; an unfollow is never sent from here.
  FollowToggle::send(sender, work->user->user_id.value_or(""), true,
                     [weak](const FollowToggle::FollowingChange& change) {
                       if (change.taken) Alert::showAlert("关注成功！");
                       if (const auto self = weak.lock()) self->applyFollowing(change);
                     });
}

// Opens the share menu for the tapped work and dismisses any menu that is already open.
void BaseSquareViewController::share(UIControl& sender) {
  const NSInteger section = sender.tag();
  const auto work = workAt(section);
  if (!work) return;
  const std::string me = SignedInAccount::userId().value_or("");
  // A signed-out user, whose id is empty, never counts as the owner, even of a work whose user id
  // is also empty.
  const bool ownWork = work->user && !me.empty() && work->user->user_id.value_or("") == me;
  if (popMenu_) popMenu_->dismissMenu();
  popMenu_ = PopMenu::initWithFrame_items(view()->bounds(), shareItems(ownWork));
  popMenu_->setMenuAnimationType(1);
  // A menu that is already showing is left alone and gets no new completion.
  if (popMenu_->isShowed()) return;
  const auto weak = weakSelf();
  // The menu reports only the item's index; the section is captured here so chooseShareItem knows
  // which work was shared.
  popMenu_->setDidSelectedItemCompletion([weak, section](const std::shared_ptr<MenuItem>&, NSInteger index) {
    if (const auto s = weak.lock()) s->chooseShareItem(index, section);
  });
  popMenu_->showMenuAtView(view());
}

void BaseSquareViewController::chooseShareItem(NSInteger index, NSInteger section) {
  switch (index) {
    case Weibo:
      shareToWeibo(section);
      break;
    case WeChatChat:
      shareToWeChat(section, WXSceneSession);
      break;
    case WeChatMoments:
      shareToWeChat(section, WXSceneTimeline);
      break;
    case Report:
      Alert::showAlert("举报成功，等待管理员处理");
      break;
    case Delete: {
      // Deletion asks for confirmation first. The alert's tag carries the section, and the answer
      // comes back to alertView_clickedButtonAtIndex.
      const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
          "", " 确认删除？", std::static_pointer_cast<BaseSquareViewController>(shared_from_this()), "取消", {"确认"});
      alert->setTag(section);
      alert->setTintColor(UIColor::redColor());
      alert->show();
      break;
    }
    default:
      break;
  }
}

// Shares the work to Weibo, with its first photo at the 720 share size as the image.
void BaseSquareViewController::shareToWeibo(NSInteger section) {
  const auto work = workAt(section);
  if (!work) return;
  const auto address = PublicMethod::getImageP720AddressShareWithSuburl(firstPhotoPath(*work));
  const auto weak = weakSelf();
  const auto send = [weak, section](const Bytes& imageData) {
    const auto self = weak.lock();
    if (!self) return;
    auto authorize = WBAuthorizeRequest::request();
    // The request uses the configured redirect URI and the "all" scope. The token comes from the
    // app delegate, or is empty when there is no delegate.
    authorize->redirectURI = Settings::shared().weiboRedirectURI;
    authorize->scope = "all";
    const auto delegate = AppDelegate::shared();
    WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage_authInfo_access_token(
        self->messageToShare(section, imageData), authorize, delegate ? delegate->wbtoken() : std::string()));
  };
  // Without a photo address the message goes at once, with no image data.
  if (!address) {
    send({});
    return;
  }
  // The picture is fetched off the main thread; the request goes once it is in.
  HTTPRequestManager::manager()->GETData(*address, DispatchQueue::main(),
                                         [send](std::optional<Bytes> data, std::optional<NSError>) {
                                           // A failed download sends empty bytes, so the share
                                           // still goes out without a picture.
                                           send(data.value_or(Bytes{}));
                                         });
}

// Sends a web-page message to WeChat. The scene picks the builder: chat uses getWXMediaMessage and
// Moments uses getMediaMessage.
void BaseSquareViewController::shareToWeChat(NSInteger section, int scene) {
  if (!WXApi::isWXAppInstalled() || !WXApi::isWXAppSupportApi()) {
    Alert::showAlert("请先安装微信");
    return;
  }
  auto request = SendMessageToWXReq::init();
  request->bText = false;
  request->message = scene == WXSceneSession ? getWXMediaMessage(section) : getMediaMessage(section);
  request->scene = scene;
  WXApi::sendReq(request);
}

// The image is always set; the text is added only while the section still holds a work.
std::shared_ptr<WBMessageObject> BaseSquareViewController::messageToShare(NSInteger section, const Bytes& imageData) {
  const auto work = workAt(section);
  auto message = WBMessageObject::message();
  auto image = WBImageObject::object();
  image->imageData = imageData;
  message->imageObject = image;
  if (!work) return message;
  // The heading ends with "】" for activity works and with " 】" for all others. The share URL and
  // the store page follow on their own lines, each tagged "#app".
  const std::string heading = std::string("【@") + SendMsgToWeiBoActivity::kWeiboAccountName + " " + kShareTitle +
                              (work->app_row_table == WorkTables::kActivity ? "】" : " 】");
  message->text = heading + "\n" + work->share_url.value_or("") + "#app " + "\n" + "app地址" +
                  Settings::shared().storePageURL + "#app";
  return message;
}

namespace {

// Points the message at the work's share URL. A thumbnail is added, re-encoded as JPEG at full
// quality, only when one can be made from the given address.
std::shared_ptr<WXMediaMessage> webPageMessage(const SquareObject& work, std::string title, std::string description,
                                               const std::optional<std::string>& thumbnailAddress) {
  auto message = WXMediaMessage::message();
  message->title = std::move(title);
  message->description = std::move(description);
  if (const auto thumbnail = PublicMethod::getThumbNailImageFromBufferURL(thumbnailAddress)) {
    message->setThumbImage(UIImage::imageWithData(UIImageJPEGRepresentation(thumbnail, 1.0)));
  }
  auto page = WXWebpageObject::object();
  page->webpageUrl = work.share_url.value_or("");
  message->mediaObject = page;
  return message;
}

}  // namespace

// The chat version uses the share title plus a space as its title and the work's text as its
// description; the thumbnail comes from the 720 share address.
std::shared_ptr<WXMediaMessage> BaseSquareViewController::getWXMediaMessage(NSInteger section) {
  const auto work = workAt(section);
  if (!work) return WXMediaMessage::message();
  return webPageMessage(*work, std::string(kShareTitle) + " ",
                        work->source ? work->source->content.value_or("") : std::string(),
                        PublicMethod::getImageP720AddressShareWithSuburl(firstPhotoPath(*work)));
}

// The Moments version swaps the two: the work's text is the title and the share title the
// description; the thumbnail comes from the plain 720 address.
std::shared_ptr<WXMediaMessage> BaseSquareViewController::getMediaMessage(NSInteger section) {
  const auto work = workAt(section);
  if (!work) return WXMediaMessage::message();
  return webPageMessage(*work, work->source ? work->source->content.value_or("") : std::string(), kShareTitle,
                        PublicMethod::getImageP720AddressWithSuburl(firstPhotoPath(*work)));
}

// Handles both kinds of alert. The resend question is recognised by identity first; any other
// alert is the delete confirmation.
void BaseSquareViewController::alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) {
  if (&alertView == resendQuestion_.lock().get()) {
    resendAnswered(buttonIndex, alertView.firstOtherButtonIndex());
    return;
  }
  // Button 0 is the cancel button.
  if (buttonIndex == 0) return;
  const auto work = workAt(alertView.tag());
  if (!work) return;
  // The group ID is empty when the work has no source.
  const std::string groupID = work->source ? work->source->gruopID.value_or("") : std::string();
  DeleteItem::sendDeletion(groupID, work->feedID.value_or(""), work->app_row_table == WorkTables::kActivity);
}
