/*
 * Lays out one chat row. build creates the subviews once, on the first configure or accessor call.
 * configureWithMessage then places them top down for a given table width. heightForMessage reaches
 * the same total from the same constants and the same measured text size, so row heights match the
 * layout. The text size is kept on the message per width. The avatar shows the message's picture
 * first, then the image manager's result for its address, if the cell still shows the message that
 * asked.
 */
#include "platform/services/MessageTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NSDateFormatter.h"
#include "platform/image/ImageManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"

namespace {

// The widest the bubble's text view may be.
CGFloat bubbleTextWidth(CGFloat width) {
  using C = MessageTableViewCell;
  // Sixty percent of the table width, less the padding on both sides, never below 40; width 320
  // gives 192 − 20 = 172.
  return std::max<CGFloat>(40, width * 0.6 - 2 * C::kBubblePadding);
}

// The bubble's text view for `text`: as wide as its longest line (with the
// line padding), within the bubble's width, and as tall as its lines with
// the container's insets, so the text never scrolls inside its row and a
// stroke on it moves the chat. Measured by a text view such as the bubble's.
CGSize textViewSize(const std::string& text, CGFloat width) {
  // A throwaway text view with the bubble's font at the widest allowed width, whose used rect
  // yields the longest line.
  const auto measure = UITextView::initWithFrame(CGRectMake(0, 0, bubbleTextWidth(width), 0));
  measure->setFont(UIFont::systemFontOfSize(MessageTableViewCell::kFontSize));
  measure->setText(text);
  // Rounded up and capped, so a short line gets a narrow bubble and a long one wraps at the cap;
  // the height is then taken at that fitted width so wrapping matches the bubble's own text view.
  const CGFloat fitted = std::min(bubbleTextWidth(width), std::ceil(measure->usedRect().size.width));
  return CGSizeMake(fitted, std::ceil(measure->sizeThatFits(CGSizeMake(fitted, 0)).height));
}

// The same, measured once for each message and width.
CGSize measuredTextViewSize(const ChatMessage& message, CGFloat width) {
  // The message keeps one width only; a different width measures again and replaces it.
  if (const auto kept = message.measuredText(width)) return *kept;
  const CGSize size = textViewSize(message.text(), width);
  message.keepMeasuredText(width, size);
  return size;
}

std::string timeText(NSTimeInterval timestamp) {
  // A new formatter on each call, giving year, month, day and 24-hour time to the minute.
  auto formatter = NSDateFormatter::init();
  formatter->setDateFormat("yyyy-MM-dd HH:mm");
  return formatter->stringFromDate(timestamp);
}

}  // namespace

MessageTableViewCell::MessageTableViewCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(UIColor::clearColor());
}

void MessageTableViewCell::build() {
  // bubble_ is set during the one full build, so its presence means every subview exists and
  // accessors may be called in any order.
  if (bubble_) return;
  auto content = contentView();
  timestamp_ = UILabel::initWithFrame(CGRectZero);
  timestamp_->setFont(UIFont::systemFontOfSize(12));
  timestamp_->setTextAlignment(NSTextAlignment::Center);
  timestamp_->setTextColor(UIColor::grayColor());
  content->addSubview(timestamp_);
  // A button's tap handed on through the block the cell keeps for it.
  std::weak_ptr<UIView> weak = weak_from_this();
  using Tapped = std::function<void(MessageTableViewCell&)> MessageTableViewCell::*;
  // Takes a pointer to the member that holds the block and reads it at tap time, so a block set
  // later by setAvatarTapped or setFailureMarkTapped is the one called; with none set, a tap does
  // nothing.
  const auto handOn = [weak](UIButton& button, const char* action, Tapped tapped) {
    button.addTarget_action_forControlEvents(nullptr, action, UIControlEventTouchUpInside, [weak, tapped](UIControl&) {
      auto cell = std::static_pointer_cast<MessageTableViewCell>(weak.lock());
      if (cell && (*cell).*tapped) ((*cell).*tapped)(*cell);
    });
  };
  avatar_ = UIButton::buttonWithType(UIButtonType::Custom);
  handOn(*avatar_, "avatarTapped", &MessageTableViewCell::avatarTapped_);
  content->addSubview(avatar_);
  name_ = UILabel::initWithFrame(CGRectZero);
  name_->setFont(UIFont::systemFontOfSize(12));
  content->addSubview(name_);
  bubble_ = UIView::initWithFrame(CGRectZero);
  bubble_->layer()->setCornerRadius(8);
  content->addSubview(bubble_);
  text_ = UITextView::initWithFrame(CGRectZero);
  text_->setEditable(false);
  text_->setFont(UIFont::systemFontOfSize(kFontSize));
  text_->setBackgroundColor(UIColor::clearColor());
  bubble_->addSubview(text_);
  note_ = UILabel::initWithFrame(CGRectZero);
  note_->setFont(UIFont::systemFontOfSize(11));
  note_->setTextColor(UIColor::grayColor());
  content->addSubview(note_);
  mark_ = UIButton::buttonWithType(UIButtonType::Custom);
  mark_->setTitle_forState(kFailureMark, UIControlStateNormal);
  mark_->setTitleColor_forState(UIColor::whiteColor(), UIControlStateNormal);
  mark_->setBackgroundColor(UIColor::redColor());
  // Half the side turns the 22-point mark into a circle.
  mark_->layer()->setCornerRadius(kMarkSide / 2);
  handOn(*mark_, "failureMarkTapped", &MessageTableViewCell::markTapped_);
  content->addSubview(mark_);
}

std::shared_ptr<UITextView> MessageTableViewCell::bubbleTextView() {
  build();
  return text_;
}

std::shared_ptr<UILabel> MessageTableViewCell::userNameLabel() {
  build();
  return name_;
}

std::shared_ptr<UILabel> MessageTableViewCell::timestampLabel() {
  build();
  return timestamp_;
}

std::shared_ptr<UIButton> MessageTableViewCell::avatarButton() {
  build();
  return avatar_;
}

std::shared_ptr<UILabel> MessageTableViewCell::noteLabel() {
  build();
  return note_;
}

std::shared_ptr<UIButton> MessageTableViewCell::failureMarkButton() {
  build();
  return mark_;
}

CGFloat MessageTableViewCell::heightForMessage(const ChatMessage& message, bool displaysTimestamp, CGFloat width) {
  const CGSize text = measuredTextViewSize(message, width);
  // At least the avatar's height: text 30 high gives 30 + 20 = 50, so with a time line the row is
  // 24 + 8 + 16 + 50 + 8 = 106.
  const CGFloat bubble = std::max(kAvatarSide, text.height + 2 * kBubblePadding);
  // A message without a time has no time line to show.
  const bool timeLine = displaysTimestamp && message.timestamp();
  return (timeLine ? kTimestampHeight : 0) + kMargin + kNameHeight + bubble + kMargin;
}

void MessageTableViewCell::configureWithMessage(const std::shared_ptr<ChatMessage>& message, bool displaysTimestamp,
                                                CGFloat width) {
  build();
  message_ = message;
  // With a null message the old frames and texts stay, and no avatar load starts.
  if (!message) return;
  const bool outgoing = message->bubbleMessageType() == BubbleMessageTypeSending;
  CGFloat y = 0;
  const auto time = displaysTimestamp ? message->timestamp() : std::nullopt;
  timestamp_->setHidden(!time);
  if (time) {
    timestamp_->setText(timeText(*time));
    timestamp_->setFrame(CGRectMake(0, 0, width, kTimestampHeight));
    y = kTimestampHeight;
  }
  y += kMargin;
  // Outgoing rows put the avatar at the right edge, incoming at the left; width 320 puts an
  // outgoing avatar at x 272.
  const CGFloat avatarX = outgoing ? width - kMargin - kAvatarSide : kMargin;
  avatar_->setFrame(CGRectMake(avatarX, y, kAvatarSide, kAvatarSide));
  avatar_->setImage_forState(message->avatar(), UIControlStateNormal);
  const CGSize text = measuredTextViewSize(*message, width);
  const CGSize bubble = CGSizeMake(text.width + 2 * kBubblePadding, std::max(kAvatarSide, text.height + 2 * kBubblePadding));
  // One margin from the avatar on its inner side: avatar at 272 with a 192-wide bubble starts the
  // bubble at 272 − 8 − 192 = 72.
  const CGFloat bubbleX = outgoing ? avatarX - kMargin - bubble.width : avatarX + kAvatarSide + kMargin;
  name_->setText(message->sender());
  name_->setTextAlignment(outgoing ? NSTextAlignment::Right : NSTextAlignment::Left);
  // Outgoing names run from the left margin to just short of the avatar, right-aligned; incoming
  // names start at the bubble and run to the right margin.
  name_->setFrame(outgoing ? CGRectMake(kMargin, y, avatarX - 2 * kMargin, kNameHeight)
                           : CGRectMake(bubbleX, y, width - bubbleX - kMargin, kNameHeight));
  bubble_->setFrame(CGRectMake(bubbleX, y + kNameHeight, bubble.width, bubble.height));
  bubble_->setBackgroundColor(outgoing ? UIColor::rgb255(49, 126, 243) : UIColor::whiteColor());
  text_->setFrame(CGRectMake(kBubblePadding, kBubblePadding, text.width, text.height));
  text_->setTextColor(outgoing ? UIColor::whiteColor() : UIColor::blackColor());
  text_->setText(message->text());
  // Beside the bubble, away from the avatar, at its foot.
  const bool marked = message->showsFailureMark();
  mark_->setHidden(!marked);
  note_->setHidden(message->note().empty());
  note_->setText(message->note());
  note_->setTextColor(marked ? UIColor::redColor() : UIColor::grayColor());
  // Mark and note are aligned to the bubble's bottom: their top is the bubble's foot less the
  // mark's side.
  const CGFloat footY = y + kNameHeight + bubble.height - kMarkSide;
  const CGFloat markX = outgoing ? bubbleX - kMargin / 2 - kMarkSide : bubbleX + bubble.width + kMargin / 2;
  mark_->setFrame(CGRectMake(markX, footY, kMarkSide, kMarkSide));
  note_->setTextAlignment(outgoing ? NSTextAlignment::Right : NSTextAlignment::Left);
  if (outgoing) {
    // With the bubble at 150: unmarked, the note ends at 146 and starts at 74; marked, the mark
    // sits at 124 and the note ends at 120.
    const CGFloat noteEnd = marked ? markX - kMargin / 2 : bubbleX - kMargin / 2;
    note_->setFrame(CGRectMake(noteEnd - kNoteWidth, footY, kNoteWidth, kMarkSide));
  } else {
    const CGFloat noteStart = marked ? markX + kMarkSide + kMargin / 2 : bubbleX + bubble.width + kMargin / 2;
    note_->setFrame(CGRectMake(noteStart, footY, kNoteWidth, kMarkSide));
  }
  // Runs after message_ is set, so the load compares against the message now shown.
  loadAvatar();
}

void MessageTableViewCell::loadAvatar() {
  auto manager = ImageManager::sharedManager();
  // Cancels the button's earlier load first, so a reused cell gets no image meant for another row.
  manager->cancelLoadForTarget(avatar_.get());
  if (!message_ || message_->avatarUrl().empty()) return;
  std::weak_ptr<UIView> weak = weak_from_this();
  std::weak_ptr<ChatMessage> shown = message_;
  manager->loadImageForTarget(avatar_.get(), message_->avatarUrl(), ImageLoadRetryFailed,
                              [weak, shown](std::shared_ptr<UIImage> image, const NSError*, ImageCacheType,
                                            const std::string&) {
                                auto cell = std::static_pointer_cast<MessageTableViewCell>(weak.lock());
                                // A late image for a message the cell no longer shows is dropped,
                                // and a null image leaves the message's own picture in place.
                                if (!cell || !image || cell->message_ != shown.lock()) return;
                                cell->avatar_->setImage_forState(image, UIControlStateNormal);
                              });
}

void MessageTableViewCell::prepareForReuse() {
  UITableViewCell::prepareForReuse();
  // With the load cancelled and message_ cleared, any callback still arriving fails the message
  // check.
  if (avatar_) ImageManager::sharedManager()->cancelLoadForTarget(avatar_.get());
  message_.reset();
}
