#pragma once
// A small photo library and address book for tests, the device shell and
// demos, written from code (no pictures are kept in the repository).
//
// Photo library (the folder layout of PhotoLibraryFolder):
//   Camera Roll/  IMG_0001.jpg .. IMG_0008.jpg  48 x 32 JPEGs whose EXIF tag gives
//                                               orientations 0..7 in order; a red
//                                               8 x 8 block marks the stored top-left
//                 IMG_0009.png                  24 x 24, with a location sidecar
//                 IMG_0010.icloud               a photo without a representation
//                 IMG_0011.jpg                  not a picture (skipped, logged)
//   Travel/       beach.jpg (64 x 48), city.png (40 x 40)
//   Videos/       clip1.mp4, clip2.mov          videos only
// Address book: four people whose numbers are written with blanks, hyphens,
// "+86", a landline, a short number and none at all.
//
// The showcase library, for trying the app by hand (scripts/run fills a fresh
// data folder with it): fifteen photos of sky, sun and hills in three albums,
//   Camera Roll/  IMG_1001.jpg .. IMG_1007.jpg  landscape, portrait, square, a
//                                               panorama, two stored on their
//                                               side (EXIF 6 and 8) and one
//                                               6000 x 4000
//   旅行/         five landscape and portrait photos
//   街拍/         three, one of them a PNG

#include <cstddef>
#include <string>
#include <vector>

namespace SampleFixtures {

struct Contact {
  std::string name;
  std::vector<std::string> phones;
  bool operator==(const Contact&) const = default;
};

inline constexpr int kOrientedPhotos = 8;
inline constexpr std::size_t kOrientedWidth = 48;
inline constexpr std::size_t kOrientedHeight = 32;
inline constexpr std::size_t kMarkSide = 8;

// Replaces `folder` with the sample library; answers NO when it cannot be written.
bool writePhotoLibrary(const std::string& folder);
// Replaces `folder` with the showcase library; NO when it cannot be written.
bool writeShowcaseLibrary(const std::string& folder);
// Writes the sample contacts file (folders made as needed).
bool writeAddressBook(const std::string& file);
const std::vector<Contact>& contacts();
// JPEG bytes with an EXIF orientation tag (1-8) inserted after the start marker.
std::vector<unsigned char> withExifOrientation(const std::vector<unsigned char>& jpeg, int exifOrientation);

}  // namespace SampleFixtures
