#pragma once
// What a round avatar asks its owner. Every operation is optional.

#include <optional>

#include "platform/ui/UITypes.h"

class AvatarImageView;

class AvatarImageViewDelegate {
 public:
  virtual ~AvatarImageViewDelegate() = default;

  // The id of the user the avatar shows; 0 means nobody (a tap then opens
  // nothing). Owners commonly answer the avatar's tag. nullopt: not answered.
  virtual std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView&) { return std::nullopt; }
  // Told first on every tap.
  virtual void userWillCilckAvatarImageView(AvatarImageView&) {}
  // For owners that report avatar taps on their own; the avatar never calls it.
  virtual void didClickedAvatarImageView(AvatarImageView&) {}
};
