/*
 * A filter's kind is fixed once made, and each factory call returns a new shared instance.
 */
#pragma once
// Which assets of a group are counted and enumerated: photos, videos or all.

#include <memory>

class ALAssetsFilter {
 public:
  enum class Kind { Photos, Videos, All };

  static std::shared_ptr<ALAssetsFilter> allPhotos() { return std::make_shared<ALAssetsFilter>(Kind::Photos); }
  static std::shared_ptr<ALAssetsFilter> allVideos() { return std::make_shared<ALAssetsFilter>(Kind::Videos); }
  static std::shared_ptr<ALAssetsFilter> allAssets() { return std::make_shared<ALAssetsFilter>(Kind::All); }

  explicit ALAssetsFilter(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  // Photos with isVideo false gives (false == false), so true; Videos with false gives false; All
  // admits everything.
  bool admits(bool isVideo) const { return kind_ == Kind::All || (kind_ == Kind::Videos) == isVideo; }

 private:
  Kind kind_;
};
