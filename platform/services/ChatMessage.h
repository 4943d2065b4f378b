#pragma once
// One message of the chat screen kit: a text from a sender at a time (none
// when the message came without one), the avatar shown beside it (a
// picture, and an address loaded over it through the image cache) and its
// side: outgoing (0) or incoming (1). The screen may name it (its
// identifier, as the server knows it) and mark a message that has not gone:
// a short note beside the bubble ("未发送"), and a red "!" that takes taps.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"

enum BubbleMessageType { BubbleMessageTypeSending = 0, BubbleMessageTypeReceiving = 1 };

class ChatMessage {
 public:
  static std::shared_ptr<ChatMessage> initWithText_sender_timestamp(std::string text, std::string sender,
                                                                   std::optional<NSTimeInterval> timestamp) {
    return std::make_shared<ChatMessage>(std::move(text), std::move(sender), timestamp);
  }
  ChatMessage(std::string text, std::string sender, std::optional<NSTimeInterval> timestamp)
      : text_(std::move(text)), sender_(std::move(sender)), timestamp_(timestamp) {}

  const std::string& text() const { return text_; }
  const std::string& sender() const { return sender_; }
  std::optional<NSTimeInterval> timestamp() const { return timestamp_; }
  const std::shared_ptr<UIImage>& avatar() const { return avatar_; }
  void setAvatar(const std::shared_ptr<UIImage>& avatar) { avatar_ = avatar; }
  const std::string& avatarUrl() const { return avatarUrl_; }
  void setAvatarUrl(const std::string& url) { avatarUrl_ = url; }
  BubbleMessageType bubbleMessageType() const { return type_; }
  void setBubbleMessageType(BubbleMessageType type) { type_ = type; }
  // "" when the screen gives none.
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  // "" for none.
  const std::string& note() const { return note_; }
  void setNote(std::string note) { note_ = std::move(note); }
  bool showsFailureMark() const { return failureMark_; }
  void setShowsFailureMark(bool shows) { failureMark_ = shows; }
  // The kit's measure of the text at a table width, kept with the message
  // (its text never changes), so that laying out a long chat again measures
  // no text twice.
  std::optional<CGSize> measuredText(CGFloat width) const {
    return measured_ && measuredWidth_ == width ? measured_ : std::nullopt;
  }
  void keepMeasuredText(CGFloat width, CGSize size) const {
    measuredWidth_ = width;
    measured_ = size;
  }

 private:
  std::string text_;
  std::string sender_;
  std::optional<NSTimeInterval> timestamp_;
  std::shared_ptr<UIImage> avatar_;
  std::string avatarUrl_;
  BubbleMessageType type_ = BubbleMessageTypeSending;
  std::string identifier_;
  std::string note_;
  bool failureMark_ = false;
  mutable CGFloat measuredWidth_ = 0;
  mutable std::optional<CGSize> measured_;
};
