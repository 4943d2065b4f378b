/*
 * Shows one work's comments, square or activity by activitySeed_, as a paged list with an input
 * bar at the bottom. Pull-down reads page 1 and the footer reads the next pages through
 * requestPage. A page is taken only when both its outcome and its counters have arrived. Tapping a
 * row starts a reply to that comment. sendComment posts the bar's text through CommentSend and
 * puts the user's own comment first once the server holds it. The bar follows the system
 * keyboard's notifications and can swap the keyboard for the emoji keyboard. Deletions and held
 * words broadcast from elsewhere close this screen or update its list.
 */
#include "app/works/CommentViewController.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/AppUtils.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/TextCap.h"
#include "app/base/util/TimeText.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/KeyboardBand.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarAdjustableHeightLabel.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoColors.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"

namespace {

// Height of the single row that shows the empty-list text.
constexpr CGFloat kEmptyRowHeight = 100;
constexpr CGFloat kRowTextPadding = 16;
constexpr CGFloat kRowAuthorHeight = 60;
// Room under the list for the input bar.
constexpr CGFloat kListBottomInset = 43;
// A grouped or plain table reads 0 as "the default height".
constexpr CGFloat kNoHeight = 0.1;
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
constexpr const char* kActivityPageName = "活动组评论页面";
constexpr const char* kSquarePageName = "广场组评论页面";

// A missing string reads as empty, so parameters and labels never carry an unset value.
std::string value(const std::optional<std::string>& text) { return text.value_or(""); }

// The comment's text as its own details carry it.
std::string commentText(const CommentObject& comment) {
  // The comment's own details win when they carry "content" as a string; otherwise the content
  // field is used, and empty when that is missing too.
  const auto found = comment.commentInfo.find("content");
  if (found != comment.commentInfo.end() && found->is_string()) return found->get<std::string>();
  return value(comment.content);
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// A sequence counts as emoji by its first one or two UTF-16 units. A surrogate pair is tested by
// its code point. A two-unit sequence without one is tested only by its second unit. A single unit
// is tested against fixed ranges and values.
bool isEmojiSequence(std::u16string_view sequence) {
  if (sequence.empty()) return false;
  const char16_t hs = sequence[0];
  if (isHighSurrogate(hs)) {
    if (sequence.size() < 2) return false;
    const char16_t ls = sequence[1];
    // Standard surrogate-pair decoding: 0xD83D with 0xDE00 gives 0x3D*0x400 + 0x200 + 0x10000 =
    // 0x1F600, inside the accepted range.
    const long codePoint = (hs - 0xD800L) * 0x400 + (ls - 0xDC00L) + 0x10000;
    return codePoint >= 0x1D000 && codePoint <= 0x1F77F;
  }
  // A longer sequence whose first unit is not a high surrogate counts only when its second unit is
  // 0x20E3.
  if (sequence.size() > 1) return sequence[1] == 0x20E3;
  return (hs >= 0x2100 && hs <= 0x27FF) || (hs >= 0x2B05 && hs <= 0x2B07) || (hs >= 0x2934 && hs <= 0x2935) ||
         (hs >= 0x3297 && hs <= 0x3299) || hs == 0x00A9 || hs == 0x00AE || hs == 0x303D || hs == 0x3030 ||
         hs == 0x2B55 || hs == 0x2B1C || hs == 0x2B1B || hs == 0x2B50;
}

}  // namespace

std::shared_ptr<CommentViewController> CommentViewController::init() {
  return std::make_shared<CommentViewController>();
}

CommentViewController::CommentViewController() = default;

// Drops this screen's notification-center registrations made in viewDidLoad.
CommentViewController::~CommentViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

std::weak_ptr<CommentViewController> CommentViewController::weakSelf() {
  return std::static_pointer_cast<CommentViewController>(shared_from_this());
}

// viewWillAppear and viewWillDisappear log the same name, so each page-view start has a matching
// end.
std::string CommentViewController::pageName() const { return activitySeed_ ? kActivityPageName : kSquarePageName; }

// ---- Views

std::shared_ptr<UITableView> CommentViewController::tableView() {
  // Loading the view may make it first.
  view();
  // Built once: later calls return the same table. The bottom inset leaves room for the input bar.
  // The pull header calls PullDown and the footer calls PushUp.
  if (tableView_) return tableView_;
  tableView_ = UITableView::initWithFrame_style(view()->frame(), UITableViewStyle::Plain);
  tableView_->setContentInset(UIEdgeInsetsMake(0, 0, kListBottomInset, -10));
  tableView_->setBackgroundColor(ZavoColors::pageBackground());
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarAdjustableHeightLabel>(
      kCommentCellIdentifier);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>(kPlainCellIdentifier);
  const auto self = std::static_pointer_cast<CommentViewController>(shared_from_this());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  Refresh::addHeaderWithTarget_action(*tableView_, self, &CommentViewController::PullDown);
  Refresh::addFooterWithTarget_action(*tableView_, self, &CommentViewController::PushUp);
  return tableView_;
}

// Where the bar rests with no keyboard: flush with the bottom edge, kBarHeight tall.
// hideButtonPanel and keyboardWillHide both return it here.
CGRect CommentViewController::restingBarFrame() {
  const CGRect bounds = view()->frame();
  return CGRectMake(0, bounds.size.height - kBarHeight, bounds.size.width, kBarHeight);
}

std::shared_ptr<UIView> CommentViewController::buttonPanel() {
  view();
  if (buttonPanel_) return buttonPanel_;
  // The border draws the bar's 1-point gray edge; the reply view inside carries its controls.
  buttonPanel_ = std::make_shared<UIView>(restingBarFrame());
  buttonPanel_->layer()->setBorderWidth(1);
  buttonPanel_->layer()->setBorderColor(UIColor::rgb255(217, 217, 217));
  buttonPanel_->addSubview(replyView());
  return buttonPanel_;
}

std::shared_ptr<UIView> CommentViewController::replyView() {
  view();
  if (replyView_) return replyView_;
  const CGFloat width = view()->frame().size.width;
  // Laid left to right: emoji toggle at x 4, text view from x 39, send button at width − 45. On a
  // 320-wide view the text spans 39 to 265 and the send button 275 to 315.
  replyView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kBarHeight));
  replyView_->setBackgroundColor(UIColor::rgb255(240, 240, 242));
  replyView_->addSubview(emojiButton());
  replyView_->addSubview(textView());
  replyView_->addSubview(sendBtn());
  return replyView_;
}

std::shared_ptr<DigButton> CommentViewController::emojiButton() {
  if (emojiButton_) return emojiButton_;
  emojiButton_ = DigButton::initWithFrame(CGRectMake(4, 7, 30, 30));
  emojiButton_->setClipsToBounds(true);
  emojiButton_->layer()->setCornerRadius(15);
  emojiButton_->layer()->setBorderWidth(1);
  emojiButton_->layer()->setBorderColor(UIColor::clearColor());
  emojiButton_->setImageNormal(UIImage::imageNamed("smile2"));
  emojiButton_->setImageSelected(UIImage::imageNamed("keyboard"));
  // The dig status mirrors the toggle's state; hideButtonPanel sets it back to 0 when the system
  // keyboard returns.
  emojiButton_->setDigStatus(emojiButton_->isSelected() ? 1 : 0);
  const auto weak = weakSelf();
  // Captured weakly so the button's action does not keep the screen alive.
  emojiButton_->addTarget_action_forControlEvents(shared_from_this(), "changeKeyBoard", UIControlEventTouchUpInside,
                                                  [weak](UIControl&) {
                                                    if (const auto self = weak.lock()) self->changeKeyBoard();
                                                  });
  return emojiButton_;
}

std::shared_ptr<UIButton> CommentViewController::sendBtn() {
  view();
  if (sendBtn_) return sendBtn_;
  const CGFloat width = view()->frame().size.width;
  sendBtn_ = UIButton::buttonWithType(UIButtonType::System);
  sendBtn_->setFrame(CGRectMake(width - 45, 4, 40, 36));
  sendBtn_->layer()->setMasksToBounds(true);
  sendBtn_->layer()->setCornerRadius(10);
  sendBtn_->setBackgroundColor(UIColor::rgb255(49, 126, 243));
  sendBtn_->setTitle_forState("发送", UIControlStateNormal);
  sendBtn_->setTitleColor_forState(UIColor::whiteColor(), UIControlStateNormal);
  sendBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  const auto weak = weakSelf();
  sendBtn_->addTarget_action_forControlEvents(shared_from_this(), "sendComment", UIControlEventTouchUpInside,
                                              [weak](UIControl&) {
                                                if (const auto self = weak.lock()) self->sendComment();
                                              });
  return sendBtn_;
}

std::shared_ptr<ZavoAtTextView> CommentViewController::textView() {
  view();
  if (textView_) return textView_;
  const CGFloat width = view()->frame().size.width;
  // The width − 94 leaves room for the toggle on the left and the send button on the right.
  textView_ = ZavoAtTextView::initWithFrame(CGRectMake(39, 4, width - 94, 36));
  textView_->setDelegate(std::static_pointer_cast<CommentViewController>(shared_from_this()));
  textView_->setBackgroundColor(UIColor::whiteColor());
  textView_->setPlaceholder(kPlaceholder);
  textView_->setReturnKeyType(UIReturnKeyType::Default);
  textView_->setClipsToBounds(true);
  textView_->setFont(UIFont::systemFontOfSize(14));
  textView_->layer()->setCornerRadius(10);
  // The tag lets scrollViewDidScroll tell the text view's own scrolling apart from the list's.
  textView_->setTag(kTextViewTag);
  // UIKit scrolls to top only when a single visible scroll view allows it, so turning this off
  // keeps the status-bar tap for the list.
  textView_->setScrollsToTop(false);
  return textView_;
}

std::shared_ptr<ZavoEmojiKeyboardView> CommentViewController::emojiView() {
  if (emojiView_) return emojiView_;
  // Made only when changeKeyBoard first asks for it, then kept as the text view's alternate input
  // view.
  emojiView_ = ZavoEmojiKeyboardView::init();
  emojiView_->setDeleagte(std::static_pointer_cast<CommentViewController>(shared_from_this()));
  return emojiView_;
}

// ---- Life

void CommentViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);

  auto& center = NSNotificationCenter::defaultCenter();
  const auto self = shared_from_this();
  const auto weak = weakSelf();
  // Both blocks hold the screen weakly and do nothing once it is gone.
  center.addObserver(self, UIKeyboardWillShowNotification, [weak](const NSNotification& note) {
    if (const auto screen = weak.lock()) screen->keyboardWillShow(note);
  });
  center.addObserver(self, UIKeyboardWillHideNotification, [weak](const NSNotification& note) {
    if (const auto screen = weak.lock()) screen->keyboardWillHide(note);
  });
  // The list goes with its own work only: a deletion settled late (its
  // answer was lost) may come while another work's comments show.
  DeleteItem::observe(self, [weak](const std::string& groupId) {
    const auto screen = weak.lock();
    if (screen && screen->contentObject_ && screen->contentObject_->groupID == groupId) screen->pop();
  });
  // The block answers whether this screen lists the work, as showHeldWords decides.
  SentWords::observeHeld(self, [weak](const SentWords::Held& held) {
    const auto screen = weak.lock();
    return screen && screen->showHeldWords(held);
  });

  // An empty list rather than none: from here the row count may show the empty-list text, where an
  // absent list shows no rows at all.
  commentArray_.emplace();

  iskeyBoard_ = true;
  view()->setBackgroundColor(ZavoColors::pageBackground());
  tableView()->setScrollsToTop(true);
  view()->addSubview(tableView());
  view()->addSubview(buttonPanel());
  // Starting the header's refresh calls PullDown, which reads page 1.
  Refresh::headerBeginRefreshing(*tableView());
}

void CommentViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(pageName());
}

void CommentViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // Words of this work's comments that did not go come back into the bar.
  if (contentObject_ && contentObject_->groupID) {
    CommentSend::offerKept(textView(), SentWords::Place::comments(*contentObject_->groupID, activitySeed_));
  }
}

void CommentViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(pageName());
}

void CommentViewController::pop() {
  const auto navigation = navigationController();
  if (!navigation) return;
  const auto self = shared_from_this();
  // When this screen is on top, a normal animated pop is enough.
  if (navigation->topViewController() == self) {
    navigation->popViewControllerAnimated(true);
    return;
  }
  // Under another screen: leave the stack without taking that screen with it.
  auto stack = navigation->viewControllers();
  std::erase(stack, self);
  navigation->setViewControllers(std::move(stack));
}

// ---- Paging

void CommentViewController::PullDown() {
  // A next page on its way is dropped: the footer stops turning.
  Refresh::footerEndRefreshing(*tableView());
  // Reloads the list's only section before the read, so the table redraws with the rows it holds
  // now.
  tableView()->reloadSections_withRowAnimation(NSIndexSet{0}, UITableViewRowAnimation::Automatic);
  requestPage(paging_.first());
}

void CommentViewController::PushUp() {
  // paging_.next() gives nothing when no further page can be read; the footer then stops at once
  // with no request.
  const auto read = paging_.next();
  if (!read) {
    Refresh::footerEndRefreshing(*tableView());
    return;
  }
  tableView()->reloadSections_withRowAnimation(NSIndexSet{0}, UITableViewRowAnimation::Automatic);
  requestPage(*read);
}

void CommentViewController::requestPage(const ListPaging::Read& read) {
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  parameters["group_id"] = contentObject_ ? value(contentObject_->groupID) : "";
  // paging_ adds the read's page and limit to the parameters.
  paging_.addTo(parameters, read);
  LOG_DEBUG("comments of group {} page {}", parameters["group_id"].get<std::string>(), read.page);

  const auto answer = std::make_shared<ListPaging::Answer<std::shared_ptr<CommentObject>>>();
  const auto weak = weakSelf();
  // The page is taken once its outcome and its counters are in, whichever comes last.
  const auto take = [weak, read, answer] {
    const auto self = weak.lock();
    if (!self || !answer->whole() || !self->paging_.counts(read)) return;
    const bool success = *answer->success;
    if (success) {
      self->paging_.took(read, answer->rows.size(), answer->totalPages);
      // Page 1, or any page arriving while no list exists, replaces the list. A later page is
      // appended through ListPaging::appendNew, matched by CommentObject::commentKey.
      if (read.isFirstPage() || !self->commentArray_) {
        self->commentArray_ = std::move(answer->rows);
      } else {
        ListPaging::appendNew(*self->commentArray_, std::move(answer->rows), CommentObject::commentKey);
      }
    } else {
      // A failed read is handed back to paging_ so it is not counted as taken.
      self->paging_.failed(read);
    }
    if (read.isFirstPage()) {
      // Only page 1's outcome feeds commentsRead_, which decides the empty-list text, and only
      // page 1 ends the header's refresh.
      self->commentsRead_.answered(success);
      Refresh::headerEndRefreshing(*self->tableView());
    }
    // A reply without a list calls no completion: the control must end here too.
    Refresh::footerEndRefreshing(*self->tableView());
    self->tableView()->reloadData();
  };
  // Three callbacks share one answer: rows fill it, while the outcome and the counters each try to
  // take the page.
  auto completion = ListPaging::rowsInto(answer);
  auto response = ListPaging::outcomeInto(answer, take);
  auto info = ListPaging::countersInto(answer, take);
  // An activity work and a square work read their comments from different endpoints with the same
  // parameters.
  if (activitySeed_) {
    PublicMethod::getActivityContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
        parameters, completion, response, info);
  } else {
    PublicMethod::getContentCommentWithParameters_completionBlock_responseBlock_infoBlock(parameters, completion,
                                                                                          response, info);
  }
}

// ---- Table

NSInteger CommentViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  if (!commentArray_) return 0;
  // An empty list shows a single row only when commentsRead_ gives a text for it; otherwise no
  // rows.
  if (commentArray_->empty()) return commentsRead_.emptyListText(kEmptyText) ? 1 : 0;
  return static_cast<NSInteger>(commentArray_->size());
}

std::shared_ptr<UITableViewCell> CommentViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                        const NSIndexPath& indexPath) {
  // The empty-list row shows the text alone and cannot be selected.
  if (!commentArray_ || commentArray_->empty()) {
    const auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kPlainCellIdentifier, indexPath);
    cell->setUserInteractionEnabled(false);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ZavoColors::barBackground());
    const auto label = cell->textLabel();
    label->setText(commentsRead_.emptyListText(kEmptyText).value_or(""));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(UIColor::lightGrayColor());
    return cell;
  }
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCommentCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(dequeued);
  if (!cell) return dequeued;
  const auto& comment = commentArray_->at(static_cast<std::size_t>(indexPath.row));
  commentPeople_ = comment;
  const auto& user = comment->user;
  const auto avatar = cell->avatar();
  const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
  // The avatar loads from its 100-pixel address when one can be built; otherwise the placeholder
  // image stays.
  if (const auto address = PublicMethod::getImageP100AddressWithSuburl(user ? value(user->avatarURL) : "")) {
    avatar->setImageWithURL_placeholderImage(*address, placeholder);
  } else {
    avatar->setImage(placeholder);
  }
  // The tag carries the commenter's user id, which userIDForAvatarImageVIew reads back when the
  // avatar is tapped.
  avatar->setTag(static_cast<NSInteger>(integerValue(Value(user ? value(user->user_id) : ""))));
  avatar->setDelegate(std::static_pointer_cast<CommentViewController>(shared_from_this()));
  cell->nickNameLabel()->setText(user ? value(user->userName) : "");
  cell->timeLabel()->setText(TimeText::shown(comment->create_format_time));
  cell->activityLabel()->setHidden(true);
  cell->activityImage()->setHidden(true);
  cell->setDottedSeparator(true);
  // The shown text has its emoji text replaced by AppUtils before the cell lays it out.
  cell->setTextForContent(AppUtils::replaceTextWithEmoji(commentText(*comment)));
  return cell;
}

std::optional<CGFloat> CommentViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                const NSIndexPath& indexPath) {
  if (!commentArray_ || commentArray_->empty()) return kEmptyRowHeight;
  const auto& comment = commentArray_->at(static_cast<std::size_t>(indexPath.row));
  // Label height plus padding plus the author strip: a 34-point label gives 34 + 16 + 60 = 110.
  return UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(commentText(*comment)).height +
         kRowTextPadding + kRowAuthorHeight;
}

std::optional<CGFloat> CommentViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  return kNoHeight;
}

std::optional<CGFloat> CommentViewController::tableView_heightForFooterInSection(UITableView&, NSInteger) {
  return kNoHeight;
}

void CommentViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // The reply begun names the comment: the row is let go.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Taps on the empty-list row, or outside the list, start no reply.
  if (!commentArray_ || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= commentArray_->size()) return;
  commentPeople_ = commentArray_->at(static_cast<std::size_t>(indexPath.row));
  const auto& user = commentPeople_->user;
  // The bar opens with the commenter's name, and toUid_ names the user being answered.
  textView()->setText("回复 @" + (user ? value(user->userName) : std::string()) + " :");
  textView()->becomeFirstResponder();
  toUid_ = user ? value(user->user_id) : "";
  // Sent with the reply: an id in plain text or nothing, never "(null)".
  toCommentId_ = Reading::plain(commentPeople_->commentInfo, "comment_id").value_or("");
}

void CommentViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Any scroll of the list hides the bar and its keyboard; the text view's own scrolling is left
  // alone.
  if (scrollView.tag() != kTextViewTag) hideButtonPanel();
}

// ---- Sending

void CommentViewController::sendComment() {
  // The bar is hidden first, so even an empty text, which sends nothing, closes the keyboard.
  hideButtonPanel();
  const std::string text = textView()->text();
  if (text.empty()) return;
  const auto owner = contentObject_ ? contentObject_->user : nullptr;
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] =
      SignedInAccount::token();
  parameters["content"] = text;
  parameters["source_table"] = activitySeed_ ? WorkTables::kActivity : WorkTables::kSquare;
  parameters["source_id"] = contentObject_ ? value(contentObject_->groupID) : "";
  parameters["if_share_feed"] = "0";
  // The reply target comes from the work's appRowID and its owner's id.
  parameters["to_comment_id"] = contentObject_ ? value(contentObject_->appRowID) : "";
  parameters["to_uid"] = owner ? value(owner->user_id) : "";
  const auto weak = weakSelf();
  CommentSend::send(parameters, sendBtn(), [weak, text](const SentWords::Ending& end) {
    const auto self = weak.lock();
    if (!self) return;
    if (end.held) {
      // Sent: first in the list, as the server lists it (one found held from
      // an earlier send has been put there already).
      if (end.told) return;
      if (!self->commentArray_) self->commentArray_.emplace();
      // The user's own comment is shown as sent, built from the text the block captured.
      self->commentArray_->insert(self->commentArray_->begin(), CommentSend::ownComment(text, ""));
      self->tableView()->reloadData();
      return;
    }
    // The words come back, unless new ones are being typed.
    CommentSend::giveBack(self->textView(), end, text);
  });
  // The bar is cleared before the answer comes; giveBack restores the words only if no new text
  // has been typed.
  textView()->setText("");
}

bool CommentViewController::showHeldWords(const SentWords::Held& held) {
  // Held words of another work leave this list untouched, and the screen answers false.
  if (!contentObject_ || !held.isCommentOn(value(contentObject_->groupID))) return false;
  if (!commentArray_) commentArray_.emplace();
  // Once, whether or not the list's own read listed it (a first page read
  // later replaces the list).
  const bool added = CommentSend::showInPlace(*commentArray_, held);
  // The bar is cleared only while it still holds exactly the held words; text the user changed
  // stays.
  if (SentWords::sameWords(textView()->text(), held.words)) textView()->setText("");
  if (added) tableView()->reloadData();
  return true;
}

// ---- Input bar and keyboards

void CommentViewController::changeKeyBoard() {
  // Each call flips between the system keyboard (no input view) and the emoji view.
  // reloadInputViews applies the swap while the text view stays first responder.
  iskeyBoard_ = !iskeyBoard_;
  const auto field = textView();
  field->setInputView(iskeyBoard_ ? nullptr : std::static_pointer_cast<UIView>(emojiView()));
  field->becomeFirstResponder();
  field->reloadInputViews();
}

void CommentViewController::hideButtonPanel() {
  const auto field = textView();
  // Leaves the system keyboard as the input view, so the next edit starts there.
  field->setInputView(nullptr);
  field->setKeyboardType(UIKeyboardType::Default);
  field->resignFirstResponder();
  buttonPanel()->setFrame(restingBarFrame());
  iskeyBoard_ = true;
  // The toggle shows the keyboard it would switch to: back to the emoji face.
  emojiButton()->setDigStatus(0);
}

void CommentViewController::downKeyboard() { textView()->resignFirstResponder(); }

void CommentViewController::keyboardWillShow(const NSNotification& notification) {
  // The bar rises by the keyboard's final height over the keyboard's own duration. A 216-point
  // keyboard on a 568-point view puts the bar's top at 568 − (216 + kBarHeight).
  const CGFloat height = NSValue::CGRectValue(notification.userInfo.value(UIKeyboardFrameEndUserInfoKey, Value()))
                             .size.height;
  const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey, 0.0);
  const auto weak = weakSelf();
  UIView::animateWithDuration_animations(duration, [weak, height] {
    const auto self = weak.lock();
    if (!self) return;
    const CGRect bounds = self->view()->frame();
    self->buttonPanel()->setFrame(
        CGRectMake(0, bounds.size.height - (height + kBarHeight), bounds.size.width, kBarHeight));
  });
}

void CommentViewController::keyboardWillHide(const NSNotification& notification) {
  const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey, 0.0);
  const auto weak = weakSelf();
  UIView::animateWithDuration_animations(duration, [weak] {
    if (const auto self = weak.lock()) self->buttonPanel()->setFrame(self->restingBarFrame());
  });
}

bool CommentViewController::textViewShouldBeginEditing(UITextView&) {
  // Whatever the text's length: one typed past the limit can still be
  // shortened or cleared, not only sent.
  const auto weak = weakSelf();
  // The band laid over the view while editing lowers the keyboard when tapped;
  // textViewShouldEndEditing lifts it.
  KeyboardBand::lay(tempBtn_, view(), buttonPanel(), shared_from_this(), [weak] {
    if (const auto self = weak.lock()) self->downKeyboard();
  });
  return true;
}

bool CommentViewController::textViewShouldEndEditing(UITextView&) {
  KeyboardBand::lift(tempBtn_);
  return true;
}

// ---- Emoji keyboard

void CommentViewController::ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string& token) {
  const auto field = textView();
  const std::u16string text = Text::toUTF16(field->text());
  // Positions count UTF-16 units; a caret past the end is clamped to the end.
  const std::size_t caret = std::min<std::size_t>(field->selectedRange().location, text.size());
  const std::u16string inserted = Text::toUTF16(token);
  // An insertion that would pass kMaxEditableLength units is dropped whole, so no token is ever
  // cut.
  if (text.size() + inserted.size() > kMaxEditableLength) return;
  // A 3-unit text with the caret at 1 and a 2-unit token becomes first unit + token + last two
  // units, with the caret set after the token at 3.
  const std::u16string next = text.substr(0, caret) + inserted + text.substr(caret);
  field->setText(Text::fromUTF16(next));
  field->setSelectedRange(NSMakeRange(caret + inserted.size(), 0));
}

void CommentViewController::userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) {
  const auto field = textView();
  const auto deletion = TextCap::deleteBackward(field->text(), field->selectedRange().location);
  // When TextCap finds nothing to delete before the cursor, the text and the cursor stay as they
  // are.
  if (!deletion) return;
  field->setText(deletion->text);
  field->setSelectedRange(NSMakeRange(deletion->cursor, 0));
}

bool CommentViewController::stringContainsEmoji(const std::u16string& text) {
  const std::string utf8 = Text::fromUTF16(text);
  bool found = false;
  Text::enumerateComposedCharacterSequences(utf8, [&](const std::string&, NSRange range) {
    if (range.location >= text.size()) return false;
    const std::u16string_view sequence(text.data() + range.location,
                                       std::min<std::size_t>(range.length, text.size() - range.location));
    found = isEmojiSequence(sequence);
    // Returning false stops the enumeration at the first emoji sequence found.
    return !found;
  });
  return found;
}

// ---- Avatars

std::optional<NSInteger> CommentViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  // Gives back the user id stored in the tag when the cell was drawn.
  return avatar.tag();
}

void CommentViewController::userWillCilckAvatarImageView(AvatarImageView&) {
  // Makes sure the navigation bar is visible when an avatar is tapped.
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden_animated(false, false);
}
