#include "app/messages/ChatTableViewController.h"

#include <algorithm>
#include <cmath>

#include "app/base/server/FailureToast.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/CommentSend.h"
#include "app/messages/ConversationList.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kPageName = "私信界面";
constexpr const char* kDefaultTitle = "私信";
constexpr double kSecondsPerDay = 86400;
constexpr double kTimeLineGap = 119;
// The reads of the page above what is shown, when the conversation grew
// past each while it was asked for.
constexpr int kMostTriesAbove = 3;

Value signedInParameters() {
  Value parameters = Value::object();
  // Without a token the server refuses, and the refusal is handled as one.
  SignedInAccount::addToken(parameters);
  return parameters;
}

std::string avatarAddress(std::string_view path) {
  return PublicMethod::getImageP100AddressWithSuburl(path).value_or("");
}

// The one navigation stack: the root of the application delegate's window.
std::shared_ptr<UINavigationController> rootNavigationController() {
  const auto delegate = UIApplication::sharedApplication().delegate();
  const auto window = delegate ? delegate->window() : nullptr;
  return window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
}

}  // namespace

std::shared_ptr<ChatTableViewController> ChatTableViewController::initWithListID(const std::string& listID) {
  auto screen = std::make_shared<ChatTableViewController>();
  screen->listID_ = listID;
  return screen;
}

std::shared_ptr<ChatTableViewController> ChatTableViewController::initWithToUserID(const std::string& userID) {
  auto screen = std::make_shared<ChatTableViewController>();
  screen->userID_ = userID;
  return screen;
}

std::weak_ptr<ChatTableViewController> ChatTableViewController::weakSelf() {
  return std::static_pointer_cast<ChatTableViewController>(shared_from_this());
}

void ChatTableViewController::viewDidLoad() {
  MessageTableViewController::viewDidLoad();
  LOG_INFO("USERID:{},LISTID:{}", userID_.value_or("(null)"), listID_.empty() ? "(null)" : listID_);
  const auto table = messageTableView();
  table->setBackgroundColor(UIColor::rgb255(238, 238, 238));
  const auto weak = weakSelf();
  PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
      SignedInAccount::userId().value_or(""),
      [weak](std::shared_ptr<UserObject> user) {
        const auto self = weak.lock();
        if (!self) return;
        self->user_ = std::move(user);
        self->showOwnAvatarAddress();
      },
      nullptr);
  // Words of this conversation found held after their ending was unknown,
  // by whichever read: shown here too.
  SentWords::observeHeld(shared_from_this(), [weak](const SentWords::Held& held) {
    const auto self = weak.lock();
    return self && self->showHeld(held);
  });
  // Every page of this conversation read for a send is shown too, and the
  // words kept for the person show as they change.
  NSNotificationCenter::defaultCenter().addObserver(
      shared_from_this(), SentWords::kConversationReadNotification, [weak](const NSNotification& note) {
        if (const auto self = weak.lock()) self->heardConversationRead(note.object);
      });
  SentWords::observeKept(shared_from_this(), [weak](const SentWords::Place& changed) {
    const auto self = weak.lock();
    const auto shown = self ? self->place() : std::nullopt;
    if (shown && shown->sameAs(changed)) self->showKept();
  });
  chatRead_.setAskAgain([weak] {
    if (const auto self = weak.lock()) self->loadDataSource();
  });
  loadDataSource();
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
}

void ChatTableViewController::viewWillAppear(bool animated) {
  MessageTableViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
  setTitle(userName_.empty() ? kDefaultTitle : userName_);
}

void ChatTableViewController::viewWillDisappear(bool animated) {
  MessageTableViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kPageName);
}

Value ChatTableViewController::pageParameters(int page) const {
  Value parameters = signedInParameters();
  parameters["limit"] = std::to_string(pageLimit_);
  parameters["page"] = std::to_string(page);
  parameters["list_id"] = listID_;
  return parameters;
}

void ChatTableViewController::loadDataSource() {
  pageLimit_ = kPageLimit;
  setLoadingMoreMessage(true);
  messageDetailList_.clear();
  if (listID_.empty() && userID_) {
    // Opened for a user: the conversation the two already have, if any, so
    // the chat opens with its history; else a new chat.
    const auto weak = weakSelf();
    ConversationList::findListIdWithPartner(*userID_, [weak](std::optional<std::string> listID) {
      const auto self = weak.lock();
      if (!self) return;
      self->listID_ = listID.value_or(kNewChatListID);
      self->loadDataSource();
    });
    return;
  }
  if (listID_.empty()) listID_ = kNewChatListID;
  const auto weak = weakSelf();
  // The totals come first, then the page.
  auto where = std::make_shared<ReadPage>(ReadPage{1, pageLimit_, std::nullopt, std::nullopt});
  PublicMethod::getMessageDetailWithParameters_competionBlock_responseBlock_infoBlock(
      pageParameters(1),
      [weak, where](const Value& info, std::vector<std::shared_ptr<MessageDetail>> details) {
        const auto self = weak.lock();
        if (!self) return;
        self->messageDetailList_ = std::move(details);
        self->messageInfo_ = self->partnerInfo(info);
        self->mergeRead(self->messageDetailList_, self->messageInfo_, *where);
      },
      [weak](bool success, const std::string& text) {
        const auto self = weak.lock();
        if (!self) return;
        if (success) {
          self->currentPage_ = 1;
        } else {
          // A refusal says why; a failure on the way has shown its toast.
          Alert::showAlert(text);
        }
        // Words kept for the person show after what the server holds, and
        // words the server refused come back into the empty bar.
        self->showKept();
        if (const auto shownPlace = self->place()) {
          CommentSend::offerKept(self->messageInputView()->inputTextView(), *shownPlace);
        }
        // A chat that could not be read says so, and a tap asks again: none
        // of what it shows was read.
        const auto& shown = self->messages();
        const bool noneRead = std::all_of(shown.begin(), shown.end(), [](const auto& message) {
          return message->showsFailureMark() || !message->note().empty();
        });
        self->chatRead_.answered(*self->messageTableView(), success, noneRead);
        self->messageTableView()->reloadData();
        if (success) self->scrollToBottomAnimated(false);
        self->setLoadingMoreMessage(false);
        self->reachBack();
      },
      countersInto(where));
}

std::function<void(const std::string&, const std::string&)> ChatTableViewController::countersInto(
    std::shared_ptr<ReadPage> where) {
  return [weak = weakSelf(), where](const std::string& totalPage, const std::string& totalCount) {
    const auto self = weak.lock();
    if (!self) return;
    self->totalPage_ = static_cast<int>(integerValue(Value(totalPage)));
    where->totalPages = ChatHistory::countIn(totalPage);
    where->totalCount = ChatHistory::countIn(totalCount);
  };
}

void ChatTableViewController::loadMoreMessagesScrollTotop() {
  if (loadingMoreMessage()) return;
  loadOlder(0);
}

void ChatTableViewController::loadOlder(int attempt) {
  const auto page = history_.pageAbove(pageLimit_);
  if (!page) return;
  setLoadingMoreMessage(true);
  const auto topBefore = history_.topPlace();
  auto where = std::make_shared<ReadPage>(ReadPage{*page, pageLimit_, std::nullopt, std::nullopt});
  const auto weak = weakSelf();
  PublicMethod::getMessageDetailWithParameters_competionBlock_responseBlock_infoBlock(
      pageParameters(*page),
      [weak, where](const Value& info, std::vector<std::shared_ptr<MessageDetail>> details) {
        const auto self = weak.lock();
        if (!self) return;
        self->messageInfo_ = self->partnerInfo(info);
        self->mergeRead(details, self->messageInfo_, *where);
      },
      [weak, page = *page, topBefore, attempt](bool success, const std::string& text) {
        const auto self = weak.lock();
        if (!self) return;
        if (success) {
          self->currentPage_ = page;
        } else {
          // The page above is asked for again at the next drag.
          Alert::showAlert(text);
        }
        self->setLoadingMoreMessage(false);
        // The conversation grew past the page asked for (its pages shifted):
        // the page above the top is asked for again, as the reply counts.
        if (success && self->history_.topPlace() == topBefore && attempt + 1 < kMostTriesAbove) {
          self->loadOlder(attempt + 1);
          return;
        }
        if (success) self->reachBack();
      },
      countersInto(where));
}

std::optional<std::string> ChatTableViewController::partnerID() const {
  // The user the screen was opened for (or the one its opener named), else
  // the one the first reply named.
  if (userID_) return userID_;
  if (partner_ && !partner_->empty()) return partner_;
  if (findKey(messageInfo_, "to_user_id")) return SafeStringForKey::safeStringForKey(messageInfo_, "to_user_id");
  return std::nullopt;
}

Value ChatTableViewController::partnerInfo(const Value& info) const {
  const std::optional<std::string> partner = partnerID();
  if (!partner || SafeStringForKey::safeStringForKey(info, "to_user_id") == *partner) return info;
  LOG_WARN("message_info names another user than the chat partner {}; not used", *partner);
  if (SafeStringForKey::safeStringForKey(messageInfo_, "to_user_id") == *partner) return messageInfo_;
  return Value{{"to_user_id", *partner}};
}

std::shared_ptr<UIImage> ChatTableViewController::ownAvatarPicture() {
  std::shared_ptr<UIImage> picture;
  const std::string saved = Path::imageDirectory() + "/" + kSavedAvatarFile;
  if (NSFileManager::defaultManager()->fileExistsAtPath(saved)) picture = UIImage::imageWithContentsOfFile(saved);
  // A file that does not decode shows the placeholder too.
  return picture ? picture : UIImage::imageNamed(kAvatarPlaceholder);
}

std::string ChatTableViewController::ownAvatarAddress() const {
  return user_ && user_->avatarURL ? avatarAddress(*user_->avatarURL) : "";
}

void ChatTableViewController::showOwnAvatarAddress() {
  const std::string address = ownAvatarAddress();
  if (address.empty()) return;
  bool changed = false;
  for (const auto& message : messages()) {
    if (message->bubbleMessageType() != BubbleMessageTypeSending || !message->avatarUrl().empty()) continue;
    message->setAvatarUrl(address);
    changed = true;
  }
  if (changed) messageTableView()->reloadData();
}

std::vector<std::shared_ptr<ChatMessage>> ChatTableViewController::getTextMessagesFromMessageInfo_detailList(
    const Value& messageInfo, const std::vector<std::shared_ptr<MessageDetail>>& detailList) const {
  const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
  const auto ownAvatar = ownAvatarPicture();
  const std::string ownAddress = ownAvatarAddress();
  const std::string otherAvatar = avatarAddress(SafeStringForKey::safeStringForKey(messageInfo, "to_user_avatar"));

  std::vector<std::shared_ptr<ChatMessage>> messages;
  messages.reserve(detailList.size());
  for (auto it = detailList.rbegin(); it != detailList.rend(); ++it) {
    const auto& detail = **it;
    auto message = ChatMessage::initWithText_sender_timestamp(
        detail.content.value_or(""), "", TimeText::moment(detail.send_time));
    // Known by its id when read again; one without an id by what it is.
    message->setIdentifier(detail.message_id && !detail.message_id->empty()
                               ? *detail.message_id
                               : ChatHistory::kMadeUpMark + detail.send_time.value_or("") +
                                     (detail.is_me_send ? "/me/" : "/") + detail.content.value_or(""));
    if (detail.is_me_send) {
      // As on a message sent from here: the user's own avatar from their
      // profile (filled in when the profile comes after the page).
      message->setAvatar(ownAvatar);
      message->setAvatarUrl(ownAddress);
      message->setBubbleMessageType(BubbleMessageTypeSending);
    } else {
      message->setAvatar(placeholder);
      message->setAvatarUrl(otherAvatar);
      LOG_DEBUG("{}", otherAvatar);
      message->setBubbleMessageType(BubbleMessageTypeReceiving);
    }
    messages.push_back(std::move(message));
  }
  return messages;
}

bool ChatTableViewController::showsTimeLineAfterGap(NSTimeInterval gap) {
  // fmod keeps the gap's sign, so a message older than the one above never gets one.
  return std::fmod(std::trunc(gap), kSecondsPerDay) > kTimeLineGap;
}

bool ChatTableViewController::shouldDisplayTimestampForRowAtIndexPath(const NSIndexPath& indexPath) {
  const auto& list = messages();
  const NSInteger row = indexPath.row;
  if (row < 0 || row >= static_cast<NSInteger>(list.size())) return false;
  const auto index = static_cast<std::size_t>(row);
  // A message that came without a time shows none; the gap runs from the
  // last message above that has one (the first with a time shows its own).
  const auto time = list[index]->timestamp();
  if (!time) return false;
  for (std::size_t above = index; above > 0; --above) {
    if (const auto before = list[above - 1]->timestamp()) return showsTimeLineAfterGap(*time - *before);
  }
  return true;
}

void ChatTableViewController::configureCell_atIndexPath(MessageTableViewCell& cell, const NSIndexPath&) {
  const auto& message = cell.message();
  if (message && message->bubbleMessageType() == BubbleMessageTypeReceiving) {
    cell.bubbleTextView()->setTextColor(UIColor::blackColor());
  } else {
    cell.bubbleTextView()->setTextColor(UIColor::whiteColor());
    const auto account = CoreDataManager::getAccountEntity();
    cell.userNameLabel()->setText(account ? account->valueForKey("user_name").value_or("") : "");
  }
  cell.userNameLabel()->setTextColor(UIColor::lightGrayColor());
}

void ChatTableViewController::didSelectedAvatarOnMessage_atIndexPath(const std::shared_ptr<ChatMessage>& message,
                                                                     const NSIndexPath&) {
  if (!message) return;
  const bool incoming = message->bubbleMessageType() == BubbleMessageTypeReceiving;
  const std::string id = incoming ? SafeStringForKey::safeStringForKey(messageInfo_, "to_user_id")
                                  : SignedInAccount::userId().value_or("");
  const long long userID = integerValue(Value(id));
  if (userID == 0) return;
  const auto navigation = rootNavigationController();
  if (!navigation) {
    LOG_WARN("no root navigation controller to open the profile of {}", userID);
    return;
  }
  navigation->pushViewController_animated(
      PersonalProfileTableViewController::initWithCustom_withUserID(incoming, std::to_string(userID)), true);
}
