#include "app/messages/MessageViewController.h"

#include <algorithm>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/ZavoColors.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/ConversationList.h"
#include "app/messages/MessageTableViewCell.h"
#include "app/messages/UITableViewCellWithRedTip.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/publishing/SearchTableViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITabBarController.h"

namespace {

// Status bar and navigation bar above the table, the tab bar below it.
constexpr CGFloat kTopBarHeight = 64;
constexpr CGFloat kTabBarHeight = 49;
constexpr CGFloat kNoticeRowHeight = 60;
constexpr CGFloat kConversationRowHeight = 55;
constexpr CGFloat kHeaderHeight = 10;
// A grouped table reads 0 as "the default height".
constexpr CGFloat kNoFooter = 0.1;
constexpr UIEdgeInsets kNoInsets = UIEdgeInsetsMake(0, 0, 0, 0);
constexpr const char* kTitle = "消息";
constexpr const char* kStartChatTitle = "发起聊天";
constexpr const char* kPickerTitle = "选择联系人";
constexpr const char* kDeleteFailed = "删除失败！";

struct NoticeKind {
  const char* counter;
  const char* title;
};

// By fixed row: the stored counter it shows and the title of the list it opens.
constexpr NoticeKind kNoticeKinds[] = {{"fresh_at", "@我的"}, {"fresh_comment", "评论"}, {"fresh_digg", "喜欢"}};

// A conversation's value as shown and sent back (ids, counts, texts): what the
// record lacks, or holds as null, a list or a dictionary, is nothing, never
// "(null)" or a dump.
std::string text(const Value& record, const char* key) { return Reading::plain(record, key).value_or(""); }

const Value& inner(const Value& record, const char* outer) {
  static const Value none;
  const Value* found = findKey(record, outer);
  return found != nullptr ? *found : none;
}

std::string text(const Value& record, const char* outer, const char* key) { return text(inner(record, outer), key); }

// The partner's name: only a text names someone.
std::string partnerName(const Value& conversation) {
  return Reading::name(inner(conversation, "to_user"), "to_user_name").value_or("");
}

SentWords::Place placeOf(const Value& conversation) {
  return SentWords::Place::conversation(text(conversation, "list_id"), text(conversation, "to_user", "to_user_id"));
}

// The newest words of the signed-in account that wait in the conversation's
// chat (unsent, or with an ending unknown), if any.
std::optional<SentWords::Kept> waitingWords(const Value& conversation) {
  const auto kept = SentWords::keptIn(placeOf(conversation));
  for (auto words = kept.rbegin(); words != kept.rend(); ++words)
    if (words->waits()) return *words;
  return std::nullopt;
}

}  // namespace

std::shared_ptr<MessageViewController> MessageViewController::init() {
  return std::make_shared<MessageViewController>();
}

std::weak_ptr<MessageViewController> MessageViewController::weakSelf() {
  return std::static_pointer_cast<MessageViewController>(shared_from_this());
}

void MessageViewController::prepareData() {
  staticCellArray_ = {{"message_at", "@我的"}, {"message_comment", "评论"}, {"message_like", "喜欢"}};
  messageListArray_.clear();
}

const std::shared_ptr<UITableView>& MessageViewController::tableView() {
  if (tableView_) return tableView_;
  const CGRect bounds = view()->bounds();
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, kTopBarHeight, bounds.size.width, bounds.size.height - kTopBarHeight), UITableViewStyle::Grouped);
  MessageCentre::MessageTableViewCell::registerLayoutClass();
  tableView_->registerNib_forCellReuseIdentifier(
      UINib::nibWithNibName_bundle(MessageCentre::MessageTableViewCell::kLayoutName), kMessageCellIdentifier);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithRedTip>(kRedTipCellIdentifier);
  tableView_->setContentInset(UIEdgeInsetsMake(0, 0, kTabBarHeight, 0));
  tableView_->setSeparatorInset(kNoInsets);
  tableView_->setLayoutMargins(kNoInsets);
  const auto self = std::static_pointer_cast<MessageViewController>(shared_from_this());
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  Refresh::addHeaderWithTarget_action(*tableView_, self, &MessageViewController::PullDown);
  Refresh::addFooterWithTarget_action(*tableView_, self, &MessageViewController::PushUp);
  return tableView_;
}

void MessageViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  prepareData();
  view()->addSubview(tableView());
  auto& center = NSNotificationCenter::defaultCenter();
  const auto weak = weakSelf();
  center.addObserver(shared_from_this(), kGoToSquareNotification, [weak](const NSNotification& note) {
    if (const auto self = weak.lock()) self->gotosquar(note);
  });
  center.addObserver(shared_from_this(), NEW_NOTIFICATION, [weak](const NSNotification& note) {
    if (const auto self = weak.lock()) self->getNotify(note);
  });
  // Words kept in a chat changed (kept, sent, told, let go): its row shows it.
  SentWords::observeKept(shared_from_this(), [weak](const SentWords::Place& place) {
    if (const auto self = weak.lock()) self->keptWordsChanged(place);
  });
  // A conversation the server no longer lists for the user, deleted here or
  // found so by a later read after a deletion whose answer was lost.
  center.addObserver(shared_from_this(), PublicMethod::kConversationDeletedNotification,
                     [weak](const NSNotification& note) {
                       const auto self = weak.lock();
                       if (self && note.object.is_string()) self->removeConversation(note.object.get<std::string>());
                     });
  // The table is placed below the top bar by hand.
  setAutomaticallyAdjustsScrollViewInsets(false);
}

void MessageViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
  // The one read of this appearance, its spinner turning until it answers
  // (none when a read still out turns it: that read is the newest).
  Refresh::headerBeginRefreshing(*tableView());
  setNavBarButton();
}

void MessageViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  tableView()->reloadData();
}

void MessageViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kPageName);
  if (const auto navigation = navigationController()) navigation->navigationBar()->setTintColor(UIColor::grayColor());
}

void MessageViewController::setNavBarButton() {
  // The tab screens share the tab bar's place on the one navigation stack.
  const auto tabs = tabBarController();
  const auto navigation = navigationController();
  if (!tabs || !navigation) return;
  navigation->setNavigationBarHidden_animated(false, false);
  const auto item = tabs->navigationItem();
  item->setHidesBackButton(true);
  const auto weak = weakSelf();
  item->setRightBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      kStartChatTitle, UIBarButtonItemStyle::Plain, shared_from_this(), "sendMessage", [weak](UIBarButtonItem&) {
        if (const auto self = weak.lock()) self->sendMessage();
      }));
  item->setLeftBarButtonItem(nullptr);
  navigation->navigationBar()->setTintColor(ZavoColors::accentGreen());
  item->setTitleView(nullptr);
  item->setTitle(kTitle);
}

void MessageViewController::takePage(const ListPaging::Read& read, std::optional<ConversationList::Page> page,
                                     const std::string& refusal) {
  if (!paging_.counts(read)) return;
  const auto table = tableView();
  if (!page) {
    paging_.failed(read);
    // A failure on the way, or an unreadable reply, has shown its toast.
    Alert::showAlert(refusal);
  } else {
    paging_.tookInto(read, std::move(page->records), page->totalPage, messageListArray_,
                     [](const Value& entry) { return text(entry, "list_id"); });
  }
  if (read.isFirstPage()) {
    // A failed page leaves the list as it was; an empty one says it failed.
    conversationsRead_.answered(*table, page.has_value(), messageListArray_.empty());
    Refresh::headerEndRefreshing(*table);
  }
  Refresh::footerEndRefreshing(*table);
  table->reloadData();
}

void MessageViewController::PullDown() {
  // A next page on its way is dropped: the footer stops turning.
  if (tableView_) Refresh::footerEndRefreshing(*tableView_);
  const auto read = paging_.first();
  const auto weak = weakSelf();
  ConversationList::requestPage(read.page, paging_.limit(), FailureToast::kNetworkFailure,
                                [weak, read](std::optional<ConversationList::Page> page, const std::string& refusal) {
                                  if (const auto self = weak.lock()) self->takePage(read, std::move(page), refusal);
                                });
}

void MessageViewController::PushUp() {
  const auto read = paging_.next();
  if (!read) {
    // The last page is here, or a read is on its way.
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  const auto weak = weakSelf();
  ConversationList::requestPage(read->page, paging_.limit(), FailureToast::kNetworkFailure,
                                [weak, read = *read](std::optional<ConversationList::Page> page,
                                                     const std::string& refusal) {
                                  if (const auto self = weak.lock()) self->takePage(read, std::move(page), refusal);
                                });
}

std::string MessageViewController::storedCount(NSInteger row) {
  const auto counters = CoreDataManager::getNewNotificationEntity();
  // Before the first poll there are no counters: no dot.
  if (!counters) return "0";
  return counters->valueForKey(kNoticeKinds[row].counter).value_or("0");
}

void MessageViewController::resetStoredCount(NSInteger row) {
  // Not saved: the next poll writes the server's count over it.
  if (const auto counters = CoreDataManager::getNewNotificationEntity()) {
    counters->setValue_forKey("0", kNoticeKinds[row].counter);
  }
}

std::optional<NSInteger> MessageViewController::numberOfSectionsInTableView(UITableView&) { return 2; }

NSInteger MessageViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  if (section == NoticeSection) return static_cast<NSInteger>(staticCellArray_.size());
  return static_cast<NSInteger>(messageListArray_.size());
}

std::shared_ptr<UITableViewCell> MessageViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (indexPath.section == NoticeSection) {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kRedTipCellIdentifier, indexPath);
    // A cell of another class means the row kind failed to load (reported as a fault).
    auto cell = std::dynamic_pointer_cast<UITableViewCellWithRedTip>(dequeued);
    if (!cell) return dequeued;
    const StaticCell& fixed = staticCellArray_.at(row);
    cell->staticLabel()->setText(fixed.content);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    cell->imageView()->setImage(UIImage::imageNamed(fixed.image));
    cell->setBackgroundColor(ZavoColors::barBackground());
    cell->setTipCount(storedCount(indexPath.row));
    cell->setNeedsLayout();
    return cell;
  }
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kMessageCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<MessageCentre::MessageTableViewCell>(dequeued);
  if (!cell) return dequeued;
  fillConversationRow(*cell, messageListArray_.at(row));
  return cell;
}

void MessageViewController::fillConversationRow(MessageCentre::MessageTableViewCell& cell, const Value& conversation) {
  cell.nameLabel()->setText(partnerName(conversation));
  const auto avatar = cell.avatar();
  const std::string avatarAddress = text(conversation, "to_user", "to_user_avatar");
  const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
  if (!avatarAddress.empty()) {
    avatar->setImageWithURL_placeholderImage(avatarAddress, placeholder);
  } else {
    // A reused row must not keep the picture of the one it showed before.
    avatar->setImage(placeholder);
  }
  // Set on every row, so a reused row never opens the profile it showed before.
  avatar->setDelegate(std::static_pointer_cast<MessageViewController>(shared_from_this()));
  avatar->setTag(static_cast<NSInteger>(integerValue(Value(text(conversation, "to_user", "to_user_id")))));
  // Words that did not go are the chat's last: the row shows them, marked
  // as the chat marks them.
  if (const auto waiting = waitingWords(conversation)) {
    cell.setUnsentNote(waiting->state == SentWords::Kept::State::Unknown ? ChatTableViewController::kMaybeUnsentNote
                                                                         : ChatTableViewController::kUnsentNote);
    cell.contentLabel()->setText(waiting->shown());
  } else {
    cell.setUnsentNote("");
    cell.contentLabel()->setText(text(conversation, "last_message", "content"));
  }
  cell.dateLabel()->setText(TimeText::shown(text(conversation, "date", "create_format_time")));
  cell.setTipCount(text(conversation, "new_message_count"));
}

void MessageViewController::keptWordsChanged(const SentWords::Place& place) {
  if (!tableView_) return;
  // Redrawn where they stand: a reload would put away a 删除 swiped out.
  for (std::size_t row = 0; row < messageListArray_.size(); ++row) {
    if (!placeOf(messageListArray_[row]).sameAs(place)) continue;
    const auto cell = std::dynamic_pointer_cast<MessageCentre::MessageTableViewCell>(tableView_->cellForRowAtIndexPath(
        NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(row), ConversationSection)));
    if (cell) fillConversationRow(*cell, messageListArray_[row]);
  }
}

std::optional<bool> MessageViewController::tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.section == ConversationSection;
}

void MessageViewController::tableView_commitEditingStyle_forRowAtIndexPath(UITableView&,
                                                                           UITableViewCellEditingStyle style,
                                                                           const NSIndexPath& indexPath) {
  if (style != UITableViewCellEditingStyle::Delete || indexPath.section != ConversationSection) return;
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= messageListArray_.size()) return;
  Value parameters = Value::object();
  SignedInAccount::addToken(parameters);
  const std::string listId = text(messageListArray_[row], "list_id");
  parameters["listId"] = listId;
  // One deletion at a time for a conversation: a second swipe while one is
  // out asks nothing.
  const std::string item = WritesInFlight::conversationDeletion(listId);
  auto ticket = WritesInFlight::begin(item);
  if (!ticket) return;
  // The row goes once the server no longer holds the conversation: the
  // broadcast reaches this screen (the list may have been reloaded
  // meanwhile, so the conversation is found again by its id).
  const auto gone = [item, listId] {
    WritesInFlight::settleUnknown(item);
    PublicMethod::postConversationDeleted(listId);
  };
  ServerCall::post(
      "SjOther", "delMsgList", parameters, IndicatorUse::OffOnReply,
      [ticket, gone](const ReplyEnvelope& envelope) {
        ticket->end();
        if (envelope.succeeded()) {
          gone();
          return;
        }
        // A refusal is no network failure: the server's reason, else the
        // screen's own. One that says the conversation is not there (it went
        // with an earlier call whose answer was lost) has done what was asked.
        const std::string reason = envelope.errorInfo();
        Alert::showAlert(reason.empty() ? kDeleteFailed : reason);
        if (ItemState::saysGone(reason, ItemState::Deleted::Conversation)) gone();
      },
      [ticket, gone, item, listId](const NSError& error) {
        LOG_INFO("conversation deletion not answered: {}", error.localizedDescription);
        // The server may have deleted it before the answer was lost: the
        // list says, a second swipe asking nothing meanwhile, and only a
        // conversation still listed failed. When the list cannot be read
        // either, the deletion is kept until a read of the list, or of the
        // conversation, tells how it ended.
        ItemState::askConversationListed(listId, [ticket, gone, item, listId](std::optional<bool> listed) {
          ticket->end();
          if (listed == false) {
            gone();
            return;
          }
          WritesInFlight::readBackEnded(item, listed.has_value(), ItemState::conversationDeletionFacts(listId));
          ItemState::sayFailed();
        });
      });
}

void MessageViewController::removeConversation(const std::string& listId) {
  const auto found = std::find_if(messageListArray_.begin(), messageListArray_.end(),
                                  [&listId](const Value& entry) { return text(entry, "list_id") == listId; });
  if (found == messageListArray_.end()) return;
  const auto row = static_cast<NSInteger>(found - messageListArray_.begin());
  messageListArray_.erase(found);
  // The server's later pages moved up by one.
  paging_.removed(1);
  if (tableView_)
    tableView_->deleteRowsAtIndexPaths_withRowAnimation({NSIndexPath::indexPathForRow_inSection(row, ConversationSection)},
                                                        UITableViewRowAnimation::Fade);
}

std::optional<CGFloat> MessageViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                               const NSIndexPath& indexPath) {
  return indexPath.section == NoticeSection ? kNoticeRowHeight : kConversationRowHeight;
}

std::optional<CGFloat> MessageViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  return kHeaderHeight;
}

std::optional<CGFloat> MessageViewController::tableView_heightForFooterInSection(UITableView&, NSInteger) {
  return kNoFooter;
}

void MessageViewController::tableView_willDisplayCell_forRowAtIndexPath(UITableView&,
                                                                        const std::shared_ptr<UITableViewCell>& cell,
                                                                        const NSIndexPath&) {
  // Separators run the full width.
  cell->setSeparatorInset(kNoInsets);
  cell->setLayoutMargins(kNoInsets);
}

void MessageViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // A tap leaves no row selected behind the list or chat it opens.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  if (indexPath.section == NoticeSection) {
    openNoticeList(indexPath.row);
  } else if (indexPath.row >= 0) {
    openConversation(static_cast<std::size_t>(indexPath.row));
  }
}

void MessageViewController::openNoticeList(NSInteger row) {
  if (row < AtMeRow || row > DiggRow) return;
  std::shared_ptr<AtMeCommentDigTableViewController> list;
  switch (row) {
    case AtMeRow:
      list = AtMeCommentDigTableViewController::initWithStyleForAtMe(UITableViewStyle::Grouped);
      break;
    case CommentRow:
      list = AtMeCommentDigTableViewController::initWithStyleForComment(UITableViewStyle::Grouped);
      break;
    default:
      list = AtMeCommentDigTableViewController::initWithStyleForDig(UITableViewStyle::Grouped);
      break;
  }
  list->setTitle(kNoticeKinds[row].title);
  resetStoredCount(row);
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(list, true);
}

void MessageViewController::openConversation(std::size_t index) {
  if (index >= messageListArray_.size()) return;
  const Value& conversation = messageListArray_[index];
  auto chat = ChatTableViewController::initWithListID(text(conversation, "list_id"));
  // The chat knows its conversation by the partner too (a message whose
  // ending is unknown is found by either).
  chat->setPartnerID(text(conversation, "to_user", "to_user_id"));
  chat->setUserName(partnerName(conversation));
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(chat, true);
}

void MessageViewController::sendMessage() {
  auto picker = SearchTableViewController::initWithStyle(UITableViewStyle::Plain);
  picker->setDeleagte(std::static_pointer_cast<MessageViewController>(shared_from_this()));
  picker->setTitle(kPickerTitle);
  const auto wrapper = UINavigationController::initWithRootViewController(picker);
  if (const auto navigation = navigationController()) {
    navigation->presentViewController_animated_completion(wrapper, true);
  }
}

void MessageViewController::SearchTableViewController_DidSelectedInfo(SearchTableViewController& picker,
                                                                      const Value& selectedInfo) {
  const std::string userId = text(selectedInfo, "user_id");
  // Someone the user already talks with: their conversation, with its
  // history, and what is sent goes into it. For anyone else the chat asks the
  // server for a conversation beyond the pages loaded here.
  const auto known = ConversationList::listIdWithPartner(messageListArray_, userId);
  auto chat =
      known ? ChatTableViewController::initWithListID(*known) : ChatTableViewController::initWithToUserID(userId);
  if (known) chat->setPartnerID(userId);
  chat->setUserName(text(selectedInfo, "title"));
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(chat, false);
  picker.dismissViewControllerAnimated_completion(true);
}

void MessageViewController::getNotify(const NSNotification&) {
  // New counts redraw the notice rows' dots where they stand: a reload would
  // put away the 删除 a finger has just swiped out on a conversation.
  const auto table = tableView();
  for (NSInteger row = 0; row < static_cast<NSInteger>(staticCellArray_.size()); ++row) {
    const auto cell = std::dynamic_pointer_cast<UITableViewCellWithRedTip>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, NoticeSection)));
    if (!cell) continue;
    cell->setTipCount(storedCount(row));
    cell->setNeedsLayout();
  }
}

void MessageViewController::gotosquar(const NSNotification&) {
  if (const auto tabs = tabBarController()) tabs->setSelectedIndex(0);
}

std::optional<NSInteger> MessageViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  return avatar.tag();
}
