/*
 * Controls a chat screen: builds the table and input bar once, serves as the table's data source
 * and delegate over messages_, and moves the bar with the keyboard. Row heights come from
 * MessageTableViewCell::heightForMessage, with the same timestamp decision the cells get, so
 * offsets computed from them match the rows laid out. Sent text goes to
 * didSendText_fromSender_onDate, while avatar and failure-mark taps and a drag to the top go to
 * methods such as shouldLoadMoreMessagesScrollToTop. userScrolling_ marks a user drag and gates
 * both the auto-scroll on new messages and loading more.
 */
#include "platform/services/MessageTableViewController.h"

#include <algorithm>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/ScrollEdge.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextView.h"

namespace {
// Also used to shift the offset when the loading line is removed.
constexpr CGFloat kLoadingLineHeight = 30;
}

MessageTableViewController::MessageTableViewController() = default;

void MessageTableViewController::viewDidLoad() { buildViews(); }

void MessageTableViewController::buildViews() {
  // viewDidLoad and the accessors may all call this; the views are built once.
  if (table_) return;
  const CGRect bounds = view()->bounds();
  table_ = UITableView::initWithFrame_style(
      CGRectMake(0, 0, bounds.size.width, bounds.size.height - MessageInputView::kHeight), UITableViewStyle::Plain);
  table_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  table_->registerClass_forCellReuseIdentifier(
      [](UITableViewCellStyle, const std::string& id) { return std::make_shared<MessageTableViewCell>(id); },
      kCellIdentifier);
  // Becoming data source and delegate takes shared ownership, so the controller must already be
  // held by a shared_ptr.
  auto self = std::static_pointer_cast<MessageTableViewController>(shared_from_this());
  table_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  table_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  // As chat screens do, a drag down on the messages or a tap on them puts
  // the keyboard away (the tap still reaches what it lands on).
  table_->setKeyboardDismissMode(UIScrollViewKeyboardDismissMode::Interactive);
  // The recognizer and notification observers hold the screen only weakly, so they do not keep it
  // alive.
  std::weak_ptr<UIViewController> weakScreen = self;
  const auto putAway = [weakScreen](UIGestureRecognizer&) {
    auto screen = std::static_pointer_cast<MessageTableViewController>(weakScreen.lock());
    if (screen && screen->input_ && screen->input_->inputTextView()->isFirstResponder()) {
      screen->input_->inputTextView()->resignFirstResponder();
    }
  };
  const auto tap = UITapGestureRecognizer::initWithTarget_action(self, "putKeyboardAway", putAway);
  // Taps still reach avatar and failure-mark buttons while the keyboard goes away.
  tap->setCancelsTouchesInView(false);
  table_->addGestureRecognizer(tap);
  view()->addSubview(table_);

  input_ = MessageInputView::initWithFrame(
      CGRectMake(0, bounds.size.height - MessageInputView::kHeight, bounds.size.width, MessageInputView::kHeight));
  input_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
  std::weak_ptr<UIViewController> weak = self;
  input_->setSendBlock([weak](const std::string& text) {
    auto screen = std::static_pointer_cast<MessageTableViewController>(weak.lock());
    // The sender is the screen's sender_ and the date is the clock at the tap.
    if (screen) screen->didSendText_fromSender_onDate(text, screen->sender_, Clock::now());
  });
  view()->addSubview(input_);
  // An earlier setLoadingMoreMessage(true) only stored the flag, with no table to show it; the
  // line is shown now.
  if (loadingMore_) setLoadingMoreMessage(true);

  auto& center = NSNotificationCenter::defaultCenter();
  center.addObserver(self, UIKeyboardWillShowNotification, [weak](const NSNotification& note) {
    if (auto screen = std::static_pointer_cast<MessageTableViewController>(weak.lock())) screen->keyboardWillShow(note);
  });
  center.addObserver(self, UIKeyboardWillHideNotification, [weak](const NSNotification&) {
    if (auto screen = std::static_pointer_cast<MessageTableViewController>(weak.lock())) screen->placeInputBar(0);
  });
}

void MessageTableViewController::keyboardWillShow(const NSNotification& note) {
  if (!input_) return;
  // Only the bar's own text view lifts it; another input taking the keyboard
  // puts it back.
  if (UIKeyboard::shared().owner() != input_->inputTextView()) {
    placeInputBar(0);
    return;
  }
  const Value* end = findKey(note.userInfo, UIKeyboardFrameEndUserInfoKey);
  if (!end) return;
  // The keyboard's frame is in screen coordinates: the part of the view it covers.
  const CGRect keyboard = NSValue::CGRectValue(*end);
  const CGRect shown = view()->convertRect_toView(view()->bounds(), nullptr);
  // How far the keyboard's top lies above the view's bottom: view bottom 568 and keyboard top 352
  // give a lift of 216; a keyboard below the view gives 0.
  placeInputBar(std::max<CGFloat>(0, CGRectGetMaxY(shown) - CGRectGetMinY(keyboard)));
}

void MessageTableViewController::placeInputBar(CGFloat lift) {
  if (!input_ || !table_) return;
  const CGRect bounds = view()->bounds();
  // With height 568 and lift 216, the bar's top is 568 − 216 − 45 = 307 and the table is 307 tall.
  const CGFloat top = bounds.size.height - lift - MessageInputView::kHeight;
  input_->setFrame(CGRectMake(0, top, bounds.size.width, MessageInputView::kHeight));
  table_->setFrame(CGRectMake(0, 0, bounds.size.width, std::max<CGFloat>(0, top)));
  // The last message stays in sight above the keyboard.
  if (lift > 0) scrollToBottomAnimated(false);
}

std::shared_ptr<UITableView> MessageTableViewController::messageTableView() {
  // Loads the view first, so buildViews has real bounds.
  view();
  buildViews();
  return table_;
}

std::shared_ptr<MessageInputView> MessageTableViewController::messageInputView() {
  view();
  buildViews();
  return input_;
}

void MessageTableViewController::setMessages(std::vector<std::shared_ptr<ChatMessage>> messages) {
  messages_ = std::move(messages);
  // Before the table exists, the list is only stored; the table reads it once built.
  if (table_) table_->reloadData();
}

void MessageTableViewController::addMessage(const std::shared_ptr<ChatMessage>& message) {
  if (!message) return;
  messages_.push_back(message);
  if (!table_) return;
  table_->reloadData();
  // Scrolls to the new message unless the user is dragging and
  // shouldPreventScrollToBottomWhileUserScrolling asks to hold.
  if (!(userScrolling_ && shouldPreventScrollToBottomWhileUserScrolling())) scrollToBottomAnimated(true);
}

void MessageTableViewController::insertOldMessages(const std::vector<std::shared_ptr<ChatMessage>>& messages) {
  if (messages.empty()) return;
  messages_.insert(messages_.begin(), messages.begin(), messages.end());
  if (!table_) return;
  // The rows that were on screen stay where they were: the offset grows by what came in above.
  const CGPoint before = table_->contentOffset();
  table_->reloadData();
  CGFloat added = 0;
  // The first messages.size() rows are the new ones: two of heights 80 and 106 move an offset of
  // 10 to 196.
  for (NSInteger row = 0; row < static_cast<NSInteger>(messages.size()); ++row) added += rowHeight(row);
  table_->setContentOffset(CGPointMake(before.x, before.y + added));
}

void MessageTableViewController::scrollToBottomAnimated(bool animated) {
  if (!table_ || messages_.empty()) return;
  table_->scrollToRowAtIndexPath_atScrollPosition_animated(
      NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(messages_.size()) - 1, 0),
      UITableViewScrollPosition::Bottom, animated);
}

void MessageTableViewController::scrollToMessageAnimated(const std::shared_ptr<ChatMessage>& message, bool animated) {
  if (!table_ || !message) return;
  // Near the end, where messages just sent are.
  const auto found = std::find(messages_.rbegin(), messages_.rend(), message);
  if (found == messages_.rend()) return;
  // Reverse iterator to row: for the last of 5 messages, found is rbegin, rend − found is 5, so
  // the row is 4.
  const auto row = static_cast<NSInteger>(messages_.rend() - found) - 1;
  // Lays out first, so the row rect and content size reflect the current rows.
  table_->layoutIfNeeded();
  const CGFloat top = table_->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)).origin.y;
  const UIEdgeInsets inset = table_->contentInset();
  const CGFloat visible = table_->bounds().size.height - inset.top - inset.bottom;
  // The end when the message and what follows it fit; else the message at the top.
  if (table_->contentSize().height - top <= visible) {
    scrollToBottomAnimated(animated);
  } else {
    table_->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForRow_inSection(row, 0),
                                                             UITableViewScrollPosition::Top, animated);
  }
}

void MessageTableViewController::scrollToNewestGoneAnimated(bool animated) {
  // From the newest back, the first non-null message with no note; without one, scrolls to the
  // end.
  const auto gone = std::find_if(messages_.rbegin(), messages_.rend(),
                                 [](const auto& message) { return message && message->note().empty(); });
  if (gone != messages_.rend()) {
    scrollToMessageAnimated(*gone, animated);
  } else {
    scrollToBottomAnimated(animated);
  }
}

void MessageTableViewController::finishSendMessageWithBubbleMessageType(BubbleMessageType type) {
  // Only an outgoing send clears the input text; both types scroll to the end.
  if (type == BubbleMessageTypeSending && input_) input_->inputTextView()->setText("");
  scrollToBottomAnimated(true);
}

void MessageTableViewController::setLoadingMoreMessage(bool on) {
  loadingMore_ = on;
  if (!table_) return;
  if (!on) {
    // Nothing to remove when no header is shown.
    if (!table_->tableHeaderView()) return;
    // Rows scrolled past the loading line stay where they are on screen (a
    // chat at its end stays at its end): from the offset before the line
    // goes, which the shorter content may already have brought back.
    const CGPoint offset = table_->contentOffset();
    table_->setTableHeaderView(nullptr);
    // An offset of 500 becomes 470; an offset under 30 is left as it is.
    if (offset.y >= kLoadingLineHeight) table_->setContentOffset(CGPointMake(offset.x, offset.y - kLoadingLineHeight));
    return;
  }
  // The label is created once and reused on later loads.
  if (!loadingLine_) {
    loadingLine_ = UILabel::initWithFrame(CGRectMake(0, 0, table_->bounds().size.width, kLoadingLineHeight));
    loadingLine_->setText("加载中...");
    loadingLine_->setTextAlignment(NSTextAlignment::Center);
    loadingLine_->setTextColor(UIColor::grayColor());
  }
  table_->setTableHeaderView(loadingLine_);
}

CGFloat MessageTableViewController::rowHeight(NSInteger row) {
  const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
  // Before the table exists, the view's width stands in for the table's.
  return MessageTableViewCell::heightForMessage(*messages_[static_cast<std::size_t>(row)],
                                                shouldDisplayTimestampForRowAtIndexPath(path),
                                                table_ ? table_->bounds().size.width : view()->bounds().size.width);
}

NSInteger MessageTableViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  return static_cast<NSInteger>(messages_.size());
}

std::optional<CGFloat> MessageTableViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                     const NSIndexPath& indexPath) {
  // Rows outside messages_ get height 0 instead of reading past the list.
  if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(messages_.size())) return 0;
  return rowHeight(indexPath.row);
}

std::shared_ptr<UITableViewCell> MessageTableViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
  if (!cell) cell = std::make_shared<MessageTableViewCell>(kCellIdentifier);
  const auto& message = messages_[static_cast<std::size_t>(indexPath.row)];
  // The cell is configured before the tap hooks are set; configureCell_atIndexPath runs last, so
  // it sees the finished cell.
  cell->configureWithMessage(message, shouldDisplayTimestampForRowAtIndexPath(indexPath), tableView.bounds().size.width);
  std::weak_ptr<UIViewController> weak = weak_from_this();
  std::weak_ptr<UITableView> weakTable = std::static_pointer_cast<UITableView>(tableView.shared_from_this());
  // A tap on the row's avatar or failure mark, handed on with the row's message.
  using Asked = void (MessageTableViewController::*)(const std::shared_ptr<ChatMessage>&, const NSIndexPath&);
  // The row is looked up at tap time with indexPathForCell, since rows move when older messages
  // are inserted above; the message comes from the cell.
  const auto handOn = [weak, weakTable](Asked asked) {
    return [weak, weakTable, asked](MessageTableViewCell& tapped) {
      auto screen = std::static_pointer_cast<MessageTableViewController>(weak.lock());
      auto table = weakTable.lock();
      if (!screen || !table) return;
      if (const auto path = table->indexPathForCell(tapped); path && tapped.message())
        ((*screen).*asked)(tapped.message(), *path);
    };
  };
  cell->setAvatarTapped(handOn(&MessageTableViewController::didSelectedAvatarOnMessage_atIndexPath));
  cell->setFailureMarkTapped(handOn(&MessageTableViewController::didSelectedFailureMarkOnMessage_atIndexPath));
  configureCell_atIndexPath(*cell, indexPath);
  return cell;
}

void MessageTableViewController::scrollViewWillBeginDragging(UIScrollView&) { userScrolling_ = true; }

void MessageTableViewController::scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool decelerate) {
  // A drag that ends with deceleration stays user scrolling until deceleration ends.
  if (!decelerate) userScrolling_ = false;
}

void MessageTableViewController::scrollViewDidEndDecelerating(UIScrollView&) { userScrolling_ = false; }

void MessageTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  if (!userScrolling_ || loadingMore_) return;
  // Loads more only during a user drag, when not already loading, and once the offset reaches the
  // start, allowing for the top inset.
  if (!ScrollEdge::reachedStart(scrollView.contentOffset().y, -scrollView.contentInset().top)) return;
  if (shouldLoadMoreMessagesScrollToTop()) loadMoreMessagesScrollTotop();
}
