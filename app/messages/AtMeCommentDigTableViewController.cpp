/*
 * Lists the signed-in user's notices of one kind: mentions, comments or likes. The kind is fixed
 * by the factory that made the list. Each notice in cellList_ is one table section of three rows:
 * an avatar row with the name, time and a reply button; a content row with the text shown as
 * emoji; and a reference row with the referred item's owner, description and picture. Pulling the
 * header calls PullDown, which asks paging_ for page one, and the footer's PushUp asks for the
 * next page. Each response merges into cellList_, told apart by noticeKey. Tapping a reference row
 * opens an activity or a work, and the reply button presents a compose screen.
 */
#include "app/messages/AtMeCommentDigTableViewController.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/AppUtils.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarReplyButton.h"
#include "app/messages/CommentDigTableViewCell.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/WorkOpener.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"

namespace {

// Status bar and navigation bar.
constexpr CGFloat kAvatarRowHeight = 60;
// The reference row has this fixed height. The content row's height is instead measured from its
// text.
constexpr CGFloat kReferenceRowHeight = 90;
// This padding is added to the measured content label height, so a label 40 high gives a 56-point
// row.
constexpr CGFloat kTextPadding = 16;
// This is the header height of every section but the first, and it forms the gap between notices.
constexpr CGFloat kSectionGap = 10;
// A grouped table reads 0 as "the default height".
constexpr CGFloat kNoHeight = 0.1;
// Pushes a row's separator off screen.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);
// The reference picture takes this many seconds to fade from invisible to full once its download
// completes.
constexpr NSTimeInterval kPictureFade = 0.7;
constexpr const char* kReplyTitle = "回复";
// A source_table with this value marks an activity. Its reference row shows the poster, and a tap
// opens the activity detail.
constexpr const char* kActivityTable = "Activity";

// What every notice has, whichever kind it is.
struct NoticeFields {
  // Each field refers into the notice's record rather than copying it, so a NoticeFields must not
  // outlive the notice it was read from.
  const std::shared_ptr<UserObject>& user;
  const std::shared_ptr<UserObject>& source_user;
  const std::optional<std::string>& content;
  const std::optional<std::string>& create_format_time;
  const std::vector<std::shared_ptr<MessageImage>>& imageArray;
  const std::shared_ptr<MessageSource>& msgSource;
};

// Both notice kinds use the same member names, so one generic lambda reads whichever alternative
// the variant holds.
NoticeFields fieldsOf(const NoticeItem& notice) {
  return std::visit(
      [](const auto& record) {
        return NoticeFields{record->user,      record->source_user, record->content, record->create_format_time,
                            record->imageArray, record->msgSource};
      },
      notice);
}

// An absent field reads as empty text.
std::string value(const std::optional<std::string>& text) { return text.value_or(""); }

// What tells one notice from another when pages overlap: the comment's id, a
// mention's item, author and words, a like's author and item; "" (never
// taken for another) when the notice lacks them.
std::string noticeKey(const NoticeItem& notice) {
  // The key ends each part with the 0x1f separator, so parts cannot run together. If any part is
  // empty, the whole key is empty. For example, a mention with no author gives "" rather than a
  // partial key.
  const auto joined = [](std::initializer_list<std::string> parts) {
    std::string key;
    for (const auto& part : parts) {
      if (part.empty()) return std::string();
      key += part + '\x1f';
    }
    return key;
  };
  // A mention's key is "@" followed by its item's table and id, its author's id and its words.
  if (const auto* mention = std::get_if<std::shared_ptr<AtMeMessageObject>>(&notice)) {
    const auto& m = *mention;
    if (!m) return "";
    return joined({"@", value(m->app_row_table), value(m->app_row_id), m->user ? value(m->user->user_id) : "",
                   value(m->content)});
  }
  const auto& m = std::get<std::shared_ptr<MessageObject>>(notice);
  if (!m) return "";
  // A message with a comment id is keyed by that id alone, so comment_id "42" gives "comment42"
  // whatever else the message holds.
  if (m->comment_id && !m->comment_id->empty()) return "comment" + *m->comment_id;
  const auto& source = m->msgSource;
  // Without a comment id, the message is keyed as a like, from its author and its source's table
  // and id. If any of these is missing, the key is "".
  return joined({"like", m->user ? value(m->user->user_id) : "", source ? value(source->app_row_table) : "",
                 source ? value(source->app_row_id) : ""});
}

// Reads one optional string member of the notice's source through a member pointer. With no
// source, or no value, the result is "".
std::string sourceField(const NoticeFields& notice, std::optional<std::string> MessageSource::*field) {
  return notice.msgSource ? value((*notice.msgSource).*field) : std::string();
}

// Every page request starts from these parameters: the signed-in account's token.
Value signedInParameters() {
  Value parameters = Value::object();
  SignedInAccount::addToken(parameters);
  return parameters;
}

}  // namespace

// The type is set before commonInit. It picks the server action, the logged page name, whether the
// reply button shows, and which picture the reference row uses.
std::shared_ptr<AtMeCommentDigTableViewController> AtMeCommentDigTableViewController::made(UITableViewStyle style,
                                                                                           NoticeType type) {
  auto list = std::make_shared<AtMeCommentDigTableViewController>(style);
  list->setType(type);
  list->commonInit();
  return list;
}

std::shared_ptr<AtMeCommentDigTableViewController> AtMeCommentDigTableViewController::initWithStyleForAtMe(
    UITableViewStyle style) {
  return made(style, NoticeTypeAtMe);
}

std::shared_ptr<AtMeCommentDigTableViewController> AtMeCommentDigTableViewController::initWithStyleForComment(
    UITableViewStyle style) {
  return made(style, NoticeTypeComment);
}

std::shared_ptr<AtMeCommentDigTableViewController> AtMeCommentDigTableViewController::initWithStyleForDig(
    UITableViewStyle style) {
  return made(style, NoticeTypeDig);
}

// The list starts with no notices, so the table has no sections until a page answers.
void AtMeCommentDigTableViewController::commonInit() { cellList_.clear(); }

// Returns the server action for each kind. The empty fallback covers a value outside the
// enumeration.
const char* AtMeCommentDigTableViewController::actionForType(NoticeType type) {
  switch (type) {
    case NoticeTypeAtMe:
      return "at_me_list";
    case NoticeTypeComment:
      return "comment_me_list";
    case NoticeTypeDig:
      return "digg_me_list";
  }
  return "";
}

// Returns the page name MobClick logs while the list is on screen.
const char* AtMeCommentDigTableViewController::pageNameForType(NoticeType type) {
  switch (type) {
    case NoticeTypeAtMe:
      return "@我";
    case NoticeTypeComment:
      return "评论我";
    case NoticeTypeDig:
      return "赞我";
  }
  return "";
}

// Callbacks take this weak handle, so a reply that arrives after the list is gone finds nothing
// and does nothing.
std::weak_ptr<AtMeCommentDigTableViewController> AtMeCommentDigTableViewController::weakSelf() {
  return std::static_pointer_cast<AtMeCommentDigTableViewController>(shared_from_this());
}

void AtMeCommentDigTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
  const auto table = tableView();
  // All three row kinds are registered under their identifiers before any cell is dequeued.
  CommentDigTableViewCell::registerLayoutClass();
  table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(CommentDigTableViewCell::kLayoutName),
                                            kCommentCellIdentifier);
  table->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarReplyButton>(kAvatarCellIdentifier);
  table->registerClass_forCellReuseIdentifier<UITableViewCellWithAdjustableHeightLabel>(kContentCellIdentifier);
  const auto self = std::static_pointer_cast<AtMeCommentDigTableViewController>(shared_from_this());
  // A pull on the header calls PullDown, and a push on the footer calls PushUp. The header refresh
  // is then begun at once, as soon as the view loads.
  Refresh::addHeaderWithTarget_action(*table, self, &AtMeCommentDigTableViewController::PullDown);
  Refresh::addFooterWithTarget_action(*table, self, &AtMeCommentDigTableViewController::PushUp);
  Refresh::headerBeginRefreshing(*table);
}

void AtMeCommentDigTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  // The page-view log begins here and ends in viewWillDisappear, both under the same kind's page
  // name.
  MobClick::beginLogPageView(pageNameForType(type_));
}

void AtMeCommentDigTableViewController::viewWillDisappear(bool animated) {
  UITableViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(pageNameForType(type_));
}

void AtMeCommentDigTableViewController::PullDown() {
  LOG_DEBUG("notice list {} page 1", actionForType(type_));
  // A next page on its way is dropped: the footer stops turning.
  Refresh::footerEndRefreshing(*tableView());
  // The list restarts from paging_'s first page. Any earlier read that paging_ no longer counts is
  // ignored when its reply arrives.
  requestPage(paging_.first());
}

void AtMeCommentDigTableViewController::PushUp() {
  // When paging_ has no further read to give, only the footer's spinner is ended and no request is
  // sent.
  const auto read = paging_.next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  requestPage(*read);
}

void AtMeCommentDigTableViewController::requestPage(const ListPaging::Read& read) {
  Value parameters = signedInParameters();
  // paging_ writes this read's page parameters into the request.
  paging_.addTo(parameters, read);
  // The page's parts, until its response takes them.
  struct Answer {
    std::optional<std::vector<NoticeItem>> notices;
    int totalPages = 0;
  };
  // The three blocks share this Answer. The completion block stores the notices, the info block
  // stores the total page count, and the response block merges them. Anything not stored by then
  // reads as no notices and 0 pages.
  const auto answer = std::make_shared<Answer>();
  const auto weak = weakSelf();
  PublicMethod::getAtMeListWithParameters_act_messageType_competionBlock_responseBlock_infoBlock(
      parameters, actionForType(type_), static_cast<int>(type_),
      [answer](std::optional<std::vector<NoticeItem>> notices) { answer->notices = std::move(notices); },
      [weak, read, answer](bool success, const std::string&) {
        const auto self = weak.lock();
        // A reply is dropped when the list is gone or paging_ no longer counts its read. This
        // happens, for instance, to a next page started before a pull down.
        if (!self || !self->paging_.counts(read)) return;
        const auto table = self->tableView();
        if (success) {
          // The page is merged into cellList_, with noticeKey used to recognise notices already
          // listed, and paging_ records the total for later next reads.
          self->paging_.tookInto(read, std::move(answer->notices).value_or(std::vector<NoticeItem>{}),
                                 answer->totalPages, self->cellList_, noticeKey);
        } else {
          // The same page is asked for next time.
          self->paging_.failed(read);
        }
        // Only a first-page reply ends the header refresh and reports to noticesRead_ whether it
        // succeeded and whether the list is empty.
        if (read.isFirstPage()) {
          // A failed page leaves the notices as they were; none says so.
          self->noticesRead_.answered(*table, success, self->cellList_.empty());
          Refresh::headerEndRefreshing(*table);
        }
        // Every counted reply, whether it succeeded or failed, ends the footer and reloads the
        // table.
        Refresh::footerEndRefreshing(*table);
        table->reloadData();
      },
      [answer](const std::string& totalPage, const std::string&) {
        // The total arrives as text and is read through Value, so "3" gives 3 pages.
        answer->totalPages = static_cast<int>(integerValue(Value(totalPage)));
      });
}

// Maps a section to its notice, or returns null outside 0 to count−1. Taps, heights and the reply
// button go through this check.
const NoticeItem* AtMeCommentDigTableViewController::noticeAt(NSInteger section) const {
  if (section < 0 || static_cast<std::size_t>(section) >= cellList_.size()) return nullptr;
  return &cellList_[static_cast<std::size_t>(section)];
}

// There is one section per notice, so a section's index is its notice's index in cellList_.
std::optional<NSInteger> AtMeCommentDigTableViewController::numberOfSectionsInTableView(UITableView&) {
  return static_cast<NSInteger>(cellList_.size());
}

// Every notice has the same three rows: avatar, content and reference.
NSInteger AtMeCommentDigTableViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) { return 3; }

std::shared_ptr<UITableViewCell> AtMeCommentDigTableViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // Any row past ContentRow falls to the reference row.
  switch (indexPath.row) {
    case AvatarRow:
      return avatarRow(tableView, indexPath);
    case ContentRow:
      return contentRow(tableView, indexPath);
    default:
      return referenceRow(tableView, indexPath);
  }
}

std::shared_ptr<UITableViewCell> AtMeCommentDigTableViewController::avatarRow(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) {
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kAvatarCellIdentifier, indexPath);
  // A cell of another class means the row kind failed to load (reported as a fault).
  auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarReplyButton>(dequeued);
  // When the cast fails, the cell is returned unconfigured so the table still gets a cell.
  if (!cell) return dequeued;
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // cellList_.at throws for a section past the list. Sections are counted from cellList_'s size,
  // so a reload keeps them in step.
  const NoticeFields notice = fieldsOf(cellList_.at(static_cast<std::size_t>(indexPath.section)));
  const auto replyButton = cell->replyButton();
  // Likes get no reply button. For other kinds, the button's tag carries the section so that reply
  // can find the notice again.
  if (type_ == NoticeTypeDig) {
    replyButton->setHidden(true);
  } else {
    replyButton->setHidden(false);
    replyButton->setTag(indexPath.section);
    // Added once: the same target and action are kept once.
    const auto weak = weakSelf();
    replyButton->addTarget_action_forControlEvents(shared_from_this(), "reply:", UIControlEventTouchUpInside,
                                                   [weak](UIControl& sender) {
                                                     if (const auto self = weak.lock()) self->reply(sender);
                                                   });
  }
  const auto& user = notice.user;
  const auto avatar = cell->avatar();
  // The avatar's tag is the author's id read as an integer, which userIDForAvatarImageVIew hands
  // back. With no author, the tag is whatever integerValue makes of "".
  avatar->setTag(static_cast<NSInteger>(integerValue(Value(user ? value(user->user_id) : ""))));
  avatar->setDelegate(std::static_pointer_cast<AtMeCommentDigTableViewController>(shared_from_this()));
  const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
  // When the avatar's sub-URL gives no address, only the placeholder shows. Otherwise the
  // placeholder shows until the download arrives.
  if (const auto address = PublicMethod::getImageP100AddressWithSuburl(user ? value(user->avatarURL) : "")) {
    avatar->setImageWithURL_placeholderImage(*address, placeholder);
  } else {
    avatar->setImage(placeholder);
  }
  cell->nickNameLabel()->setText(user ? value(user->userName) : "");
  // The notice's formatted time goes through TimeText::shown before display.
  cell->timeLabel()->setText(TimeText::shown(notice.create_format_time));
  cell->setBackgroundColor(UIColor::whiteColor());
  cell->setSeparatorInset(kHiddenSeparator);
  return cell;
}

std::shared_ptr<UITableViewCell> AtMeCommentDigTableViewController::contentRow(UITableView& tableView,
                                                                             const NSIndexPath& indexPath) {
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kContentCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(dequeued);
  if (!cell) return dequeued;
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const NoticeFields notice = fieldsOf(cellList_.at(static_cast<std::size_t>(indexPath.section)));
  // AppUtils turns the tokens in the notice's text into emoji before the label gets it. An absent
  // text shows as empty.
  cell->setTextForContent(AppUtils::replaceTextWithEmoji(value(notice.content)));
  cell->setSeparatorInset(kHiddenSeparator);
  return cell;
}

std::shared_ptr<UITableViewCell> AtMeCommentDigTableViewController::referenceRow(UITableView& tableView,
                                                                               const NSIndexPath& indexPath) {
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCommentCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<CommentDigTableViewCell>(dequeued);
  if (!cell) return dequeued;
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::whiteColor());
  const NoticeFields notice = fieldsOf(cellList_.at(static_cast<std::size_t>(indexPath.section)));
  // The reference cell's labels and picture come from its layout and may each be missing, so each
  // one is checked before use.
  if (const auto owner = cell->referenceNameLabel()) {
    // A notice without its owner's name names nobody: no lone "@".
    const std::string name = notice.source_user ? value(notice.source_user->userName) : std::string();
    owner->setText(name.empty() ? std::string() : "@" + name);
  }
  if (const auto text = cell->referenceContentLabel()) text->setText(sourceField(notice, &MessageSource::group_descr));

  const auto picture = cell->referenceImageView();
  if (!picture) return cell;
  std::optional<std::string> address;
  // For a comment or like whose source table is an activity, the picture is the activity's poster.
  // Otherwise it is the notice's first image. Mentions never take the poster.
  if (type_ != NoticeTypeAtMe && sourceField(notice, &MessageSource::source_table) == kActivityTable) {
    address = PublicMethod::getImageP168AddressWithSuburl(sourceField(notice, &MessageSource::poster));
  } else if (!notice.imageArray.empty() && notice.imageArray.front()) {
    address = PublicMethod::getImageP168AddressWithSuburl(value(notice.imageArray.front()->photo_url));
  }
  if (!address) {
    // A reused row must not keep the picture of the notice it showed before.
    picture->setImage(nullptr);
    picture->setAlpha(1);
    return cell;
  }
  // The picture starts invisible and fades in over kPictureFade when the download's completion
  // runs. The weak pointer keeps the block from holding a view that was reused or freed.
  picture->setAlpha(0);
  const std::weak_ptr<UIImageView> weakPicture = picture;
  picture->setImageWithURL_completed(*address, [weakPicture](std::shared_ptr<UIImage>, const NSError*, ImageCacheType,
                                                             const std::string&) {
    UIView::animateWithDuration_animations(kPictureFade, [weakPicture] {
      if (const auto view = weakPicture.lock()) view->setAlpha(1);
    });
  });
  return cell;
}

std::optional<CGFloat> AtMeCommentDigTableViewController::tableView_heightForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  switch (indexPath.row) {
    case AvatarRow:
      return kAvatarRowHeight;
    case ContentRow: {
      const NoticeItem* notice = noticeAt(indexPath.section);
      const auto content = notice ? fieldsOf(*notice).content : std::nullopt;
      const std::string text = content.value_or(std::string());
      // The content row's height follows its text: a label measured 40 high gives a 56-point row.
      // A section past the list measures empty text.
      return UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(text).height + kTextPadding;
    }
    case ReferenceRow:
      return kReferenceRowHeight;
    default:
      // Any other row index gets no height.
      return 0;
  }
}

std::optional<CGFloat> AtMeCommentDigTableViewController::tableView_heightForHeaderInSection(UITableView&,
                                                                                            NSInteger section) {
  // The first section gets 0.1 so it shows no visible header, and each later one gets the 10-point
  // gap.
  return section == 0 ? kNoHeight : kSectionGap;
}

std::optional<CGFloat> AtMeCommentDigTableViewController::tableView_heightForFooterInSection(UITableView&,
                                                                                            NSInteger) {
  return kNoHeight;
}

void AtMeCommentDigTableViewController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // Only the reference row opens anything, and only for a section that has a notice.
  if (indexPath.row != ReferenceRow) return;
  if (const NoticeItem* notice = noticeAt(indexPath.section)) openReferredItem(*notice);
}

void AtMeCommentDigTableViewController::openReferredItem(const NoticeItem& item) {
  const NoticeFields notice = fieldsOf(item);
  const std::string id = sourceField(notice, &MessageSource::source_id);
  const std::string table = sourceField(notice, &MessageSource::source_table);
  // An activity source opens the activity detail. Any other source opens a work, flagged when its
  // table equals WorkOpener's activity-work table.
  if (table == kActivityTable) {
    PublicMethod::pushToActivityDetailWithActID(id);
    return;
  }
  WorkOpener::open(id, table == WorkOpener::kActivityWorkTable, shared_from_this());
}

void AtMeCommentDigTableViewController::reply(UIControl& sender) {
  // The button's tag holds the section that avatarRow set. A tag past the list does nothing.
  const NoticeItem* item = noticeAt(sender.tag());
  if (!item) return;
  const NoticeFields notice = fieldsOf(*item);
  std::string sourceID;
  // A mention replies under its source's id, and a comment replies under the comment's id. Any
  // other case leaves sourceID empty.
  if (type_ == NoticeTypeAtMe) {
    sourceID = sourceField(notice, &MessageSource::source_id);
  } else if (const auto* comment = std::get_if<std::shared_ptr<MessageObject>>(item); comment && *comment) {
    sourceID = value((*comment)->comment_id);
  }
  // The reply answers the source's row id and is addressed to the notice's author by id and name.
  const std::string commentID = sourceField(notice, &MessageSource::app_row_id);
  const auto& user = notice.user;
  auto compose = PublishViewController::initForCommentWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
      sourceID, commentID, user ? value(user->user_id) : "", user ? value(user->userName) : "", true);
  compose->setIsCommentOtherComment(true);
  compose->setIsToolAccessoryViewHidden(true);
  // The work the reply joins, whose comments say whether a reply whose
  // answer was lost is there.
  compose->setCommentedWork(sourceField(notice, &MessageSource::source_id));
  // The compose screen is presented wrapped in its own navigation controller. When this list has
  // no navigation controller, nothing is presented.
  const auto wrapper = UINavigationController::initWithRootViewController(compose);
  compose->setTitle(kReplyTitle);
  if (const auto navigation = navigationController()) {
    navigation->presentViewController_animated_completion(wrapper, true);
  }
}

// Returns the tag that avatarRow set, which is the author's id read as an integer.
std::optional<NSInteger> AtMeCommentDigTableViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  return avatar.tag();
}
