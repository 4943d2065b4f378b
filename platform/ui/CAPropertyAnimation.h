#pragma once
// An animation of one layer property, named by its key path ("opacity",
// "position", "transform.scale", ...).

#include "platform/ui/CAAnimation.h"

class CAPropertyAnimation : public CAAnimation {
 public:
  const std::string& keyPath() const { return keyPath_; }
  void setKeyPath(std::string path) { keyPath_ = std::move(path); }

 private:
  std::string keyPath_;
};
