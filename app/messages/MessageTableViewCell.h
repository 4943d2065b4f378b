#pragma once
// A conversation row of the message centre, from the layout file
// "MessageTableViewCell": the other user's avatar and name, the last message,
// its time, and a round red dot with the count of new messages (made here,
// hidden while the count is "0"). While the chat holds words of the person's
// that did not go, a short red note ("未发送", "可能未发送") starts the
// content line, before those words.
//
// The chat screen kit has a row class of the same name, so this one lives in
// a namespace of its own.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class UILabel;

namespace MessageCentre {

class MessageTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kLayoutName = "MessageTableViewCell";
  static constexpr CGFloat kDotSide = 24;
  // The dot's place when it is made: from the cell's right edge and top.
  static constexpr CGFloat kDotRightInset = 32;
  static constexpr CGFloat kDotTop = 15;

  // Registers the class and the views its file uses for layout files (once).
  static void registerLayoutClass();

  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_.lock(); }
  void setNameLabel(const std::shared_ptr<UILabel>& view) { nameLabel_ = view; }
  std::shared_ptr<UILabel> contentLabel() const { return contentLabel_.lock(); }
  void setContentLabel(const std::shared_ptr<UILabel>& view) { contentLabel_ = view; }
  std::shared_ptr<UILabel> dateLabel() const { return dateLabel_.lock(); }
  void setDateLabel(const std::shared_ptr<UILabel>& view) { dateLabel_ = view; }

  // Made on first use.
  const std::shared_ptr<AvatarImageView>& redDot();
  const std::shared_ptr<UILabel>& countLabel();
  const std::string& tipCount() const { return tipCount_; }
  // Shows the count in the dot; the dot hides exactly when the count is "0".
  void setTipCount(const std::string& count);
  // Made on first use.
  const std::shared_ptr<UILabel>& unsentLabel();
  // The red note before the content line ("" shows none, and gives the
  // content line its whole width back).
  void setUnsentNote(const std::string& note);

  void awakeFromNib() override;

 private:
  std::weak_ptr<AvatarImageView> avatar_;
  std::weak_ptr<UILabel> nameLabel_;
  std::weak_ptr<UILabel> contentLabel_;
  std::weak_ptr<UILabel> dateLabel_;
  std::shared_ptr<AvatarImageView> redDot_;
  std::shared_ptr<UILabel> countLabel_;
  std::string tipCount_;
  std::shared_ptr<UILabel> unsentLabel_;
  // The content line's frame as its layout file placed it.
  std::optional<CGRect> contentFrame_;
};

}  // namespace MessageCentre
