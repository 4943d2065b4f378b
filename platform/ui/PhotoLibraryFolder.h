#pragma once
// The phone's photo library, kept as a folder of pictures: every subfolder is
// an album, the one named "Camera Roll" being the saved-photos album. Files:
//   .jpg .jpeg .png .webp  photos (a JPEG's EXIF orientation tag is read)
//   .mov .mp4              videos (the bytes are not read; a grey frame stands in)
//   .icloud                a photo whose picture is elsewhere: no representation
//   FILE.json              beside FILE (IMG_1.jpg.json), optional facts about it:
//                          {"location": {"latitude": 31.2, "longitude": 121.5}}
// Anything else, and a picture that does not decode, is skipped with a log
// line (once per file version). Hidden files are ignored.
//
// Scanning decodes each new or changed file once (for its size, orientation and
// square thumbnail) and keeps the result; it is safe from any thread.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"

struct PhotoLibraryAsset {
  std::string path;
  // "<album folder>/<file name>"
  std::string relativePath;
  std::string fileName;
  bool isVideo = false;
  bool hasRepresentation = true;
  // 0 up, 1 down, 2 left, 3 right, 4-7 mirrored (the library's numbering).
  int orientation = 0;
  long long byteSize = 0;
  // The stored picture's size, before the orientation is applied.
  std::size_t pixelWidth = 0;
  std::size_t pixelHeight = 0;
  // The uniform type ("public.jpeg", "public.png", "org.webmproject.webp", "public.mpeg-4", ...).
  std::string uti;
  // "assets-library://asset/asset.JPG?id=...&ext=JPG", stable for the file's place.
  std::string assetURL;
  // Null, or {"latitude": ..., "longitude": ...}.
  Value location;
  // Upright, square, kThumbnailPixels on a side.
  CGImageRef thumbnail;
};

struct PhotoLibraryAlbum {
  std::string name;
  // 2 an album, 16 the saved-photos album (the platform's group types).
  int type = 2;
  std::string persistentID;
  std::string url;
  std::vector<PhotoLibraryAsset> assets;
};

namespace PhotoLibraryFolder {

inline constexpr const char* kSavedPhotosFolderName = "Camera Roll";
inline constexpr int kGroupTypeAlbum = 1 << 1;
inline constexpr int kGroupTypeSavedPhotos = 1 << 4;
inline constexpr std::size_t kThumbnailPixels = 150;

// The library folder: the one set, else "<home>/Media/Photos".
std::string path();
// Empty goes back to the default.
void setPath(const std::string& folder);

// The albums in the platform's delivery order: other albums by name, then the
// saved-photos album; assets by file name. A missing folder has no albums.
std::vector<PhotoLibraryAlbum> albums();
// Changes whenever a file or folder of the library is added, removed or rewritten.
std::string changeSignature();

// The stored picture (orientation not applied); null with `error` set when the
// file no longer decodes or the asset has none.
CGImageRef fullResolutionImage(const PhotoLibraryAsset& asset, NSError* error = nullptr);
// Upright and fitted inside `maxPixels` (never enlarged).
CGImageRef fullScreenImage(const PhotoLibraryAsset& asset, CGSize maxPixels);

// The library orientation (0-7) of a JPEG's EXIF orientation tag; 0 without one.
int orientationOfJPEG(const Bytes& data);
// Drops what scans remembered (tests that rewrite files within one clock tick).
void forgetScans();

}  // namespace PhotoLibraryFolder
