#pragma once
// An album of the library as it was when the enumeration handed it over: its
// properties by name, a filter, the filtered count, a poster and its assets.
// Enumerating assets runs on the calling thread and ends with a call without
// an asset (index NSNotFound).

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"
#include "platform/services/ALAsset.h"
#include "platform/services/ALAssetsFilter.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/UITypes.h"

using ALAssetsGroupType = std::uint32_t;
inline constexpr ALAssetsGroupType ALAssetsGroupLibrary = 1u << 0;
inline constexpr ALAssetsGroupType ALAssetsGroupAlbum = 1u << 1;
inline constexpr ALAssetsGroupType ALAssetsGroupEvent = 1u << 2;
inline constexpr ALAssetsGroupType ALAssetsGroupFaces = 1u << 3;
inline constexpr ALAssetsGroupType ALAssetsGroupSavedPhotos = 1u << 4;
inline constexpr ALAssetsGroupType ALAssetsGroupPhotoStream = 1u << 5;
inline constexpr ALAssetsGroupType ALAssetsGroupAll = 0xFFFFFFFFu;

inline constexpr const char* ALAssetsGroupPropertyName = "ALAssetsGroupPropertyName";
inline constexpr const char* ALAssetsGroupPropertyType = "ALAssetsGroupPropertyType";
inline constexpr const char* ALAssetsGroupPropertyPersistentID = "ALAssetsGroupPropertyPersistentID";
inline constexpr const char* ALAssetsGroupPropertyURL = "ALAssetsGroupPropertyURL";


class ALAssetsGroup {
 public:
  using AssetBlock = std::function<void(const std::shared_ptr<ALAsset>& result, NSUInteger index, bool* stop)>;

  explicit ALAssetsGroup(PhotoLibraryAlbum album) : album_(std::move(album)) {}

  // Name: text. Type: the group type number. Persistent id, URL: texts.
  Value valueForProperty(const std::string& property) const;
  void setAssetsFilter(const std::shared_ptr<ALAssetsFilter>& filter) { filter_ = filter; }
  NSInteger numberOfAssets() const;
  // The thumbnail of the album's newest asset; null for an empty album.
  CGImageRef posterImage() const;
  void enumerateAssetsUsingBlock(const AssetBlock& block) const;

 private:
  bool admits(const PhotoLibraryAsset& asset) const { return !filter_ || filter_->admits(asset.isVideo); }

  PhotoLibraryAlbum album_;
  std::shared_ptr<ALAssetsFilter> filter_;
};
