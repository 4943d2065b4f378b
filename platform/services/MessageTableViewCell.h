#pragma once
// A row of the chat screen kit: an optional time line on top (never for a
// message without a time), the avatar (a button) on the message's side, the
// sender's name and the bubble with the text, in a text view as tall as its
// text with its insets (it has nothing to scroll, so a stroke on it moves
// the chat). The avatar shows the message's picture until the picture at its
// address arrives from the image cache. A message's note and failure mark
// (a red "!" button) sit beside its bubble, on the side away from the avatar.

#include <functional>
#include <memory>

#include "platform/services/ChatMessage.h"
#include "platform/ui/UITableViewCell.h"

class UIButton;
class UILabel;
class UITextView;

class MessageTableViewCell : public UITableViewCell {
 public:
  static constexpr CGFloat kTimestampHeight = 24;
  static constexpr CGFloat kMargin = 8;
  static constexpr CGFloat kAvatarSide = 40;
  static constexpr CGFloat kNameHeight = 16;
  static constexpr CGFloat kBubblePadding = 10;
  static constexpr CGFloat kFontSize = 16;
  static constexpr CGFloat kMarkSide = 22;
  static constexpr CGFloat kNoteWidth = 72;
  static constexpr const char* kFailureMark = "!";

  explicit MessageTableViewCell(const std::string& reuseIdentifier);

  // Lays the row out for `message` in a table `width` points wide.
  void configureWithMessage(const std::shared_ptr<ChatMessage>& message, bool displaysTimestamp, CGFloat width);
  // The row height for a message, as configure lays it out.
  static CGFloat heightForMessage(const ChatMessage& message, bool displaysTimestamp, CGFloat width);

  const std::shared_ptr<ChatMessage>& message() const { return message_; }
  std::shared_ptr<UITextView> bubbleTextView();
  std::shared_ptr<UILabel> userNameLabel();
  std::shared_ptr<UILabel> timestampLabel();
  std::shared_ptr<UIButton> avatarButton();
  std::shared_ptr<UILabel> noteLabel();
  std::shared_ptr<UIButton> failureMarkButton();
  void setAvatarTapped(std::function<void(MessageTableViewCell&)> block) { avatarTapped_ = std::move(block); }
  void setFailureMarkTapped(std::function<void(MessageTableViewCell&)> block) { markTapped_ = std::move(block); }

  void prepareForReuse() override;

 private:
  void build();
  void loadAvatar();

  std::shared_ptr<ChatMessage> message_;
  std::shared_ptr<UILabel> timestamp_;
  std::shared_ptr<UIButton> avatar_;
  std::shared_ptr<UILabel> name_;
  std::shared_ptr<UIView> bubble_;
  std::shared_ptr<UITextView> text_;
  std::shared_ptr<UILabel> note_;
  std::shared_ptr<UIButton> mark_;
  std::function<void(MessageTableViewCell&)> avatarTapped_;
  std::function<void(MessageTableViewCell&)> markTapped_;
};
