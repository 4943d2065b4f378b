/*
 * Turns the library folder into albums of assets, one per subfolder. albums() lists folders and
 * files in sorted order and compares each file's size-and-write-time signature with the one kept
 * for that path in a shared map. Only new or changed files go through readAsset, which picks the
 * file's kind by extension, decodes photos for their size, orientation and thumbnail, and reads
 * any JSON sidecar. The map and the chosen folder share one mutex, which is held only for lookups
 * and stores and never while a file is read. The image fetches decode the file again on each call.
 */
#include "platform/ui/PhotoLibraryFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/image/ImageTransforms.h"
#include "platform/image/UIImage.h"

namespace fs = std::filesystem;

namespace {

// One supported file kind, matched by lowercase extension with its dot. urlExtension goes into the
// asset URL, and in the table representation is false only for .icloud, whose picture is not in
// the folder.
struct Kind {
  const char* extension;
  const char* uti;
  const char* urlExtension;
  bool video;
  bool representation;
};

constexpr Kind kKinds[] = {
    {".jpg", "public.jpeg", "JPG", false, true},          {".jpeg", "public.jpeg", "JPG", false, true},
    {".png", "public.png", "PNG", false, true},           {".webp", "org.webmproject.webp", "WEBP", false, true},
    {".mov", "com.apple.quicktime-movie", "MOV", true, true}, {".mp4", "public.mpeg-4", "MP4", true, true},
    {".icloud", "public.jpeg", "JPG", false, false},
};
// The pixel size reported for every video, and the size of the grey frame that stands in for it.
constexpr std::size_t kVideoWidth = 320;
constexpr std::size_t kVideoHeight = 240;

// What one scan learned about a file: the signature it was read under and, when usable, the asset.
// A kept unusable entry lets later scans skip a bad file without logging it again until it
// changes.
struct CachedFile {
  std::string signature;
  bool usable = false;
  PhotoLibraryAsset asset;
};

// The chosen folder (empty means the default) and the scan results by full path, both guarded by
// mutex.
struct State {
  std::mutex mutex;
  std::string folder;
  std::map<std::string, CachedFile> files;
};

State& state() {
  static State s;
  return s;
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The extension is lowercased first, so "IMG.JPG" and "img.JPEG" match ".jpg" and ".jpeg".
const Kind* kindOf(const fs::path& file) {
  const std::string ext = lower(file.extension().string());
  for (const auto& k : kKinds)
    if (ext == k.extension) return &k;
  return nullptr;
}

// Any change of size or last write time changes this string, and that is what makes albums() read
// the file again.
std::string fileSignature(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  const auto time = fs::last_write_time(file, ec);
  return std::to_string(ec ? 0 : size) + "@" + std::to_string(time.time_since_epoch().count());
}

// A stable id in the platform's 8-4-4-4-12 form, from the file's place.
std::string stableID(const std::string& key) {
  // Two 64-bit hashes run over every byte of the key with different mixing, so the same key always
  // gives the same id. The five groups use all 64 bits of a and all 64 bits of b.
  std::uint64_t a = 1469598103934665603ull, b = 1099511628211ull ^ 0x9e3779b97f4a7c15ull;
  for (const unsigned char c : key) {
    a = (a ^ c) * 1099511628211ull;
    b = (b ^ c) * 0x100000001b3ull + 0x632be59bd9b4e019ull;
  }
  // The 36 characters and the terminator fit in 40.
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

CGImageRef greyGrid(std::size_t width, std::size_t height) {
  // Three bytes per pixel, all set to the same value, so the picture is one flat grey.
  return CGImage::createWithPixels(width, height, CGPixelFormat::RGB8, Bytes(width * height * 3, 0x80));
}

// Reads the whole file; the result is null only when the file cannot be opened.
std::optional<Bytes> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string s = buffer.str();
  return Bytes(s.begin(), s.end());
}

// The error comes from either the read or the decoder. The orientation is parsed from the same
// bytes, and orientationOfJPEG gives 0 for data that does not start like a JPEG, so PNG and WebP
// files count as upright.
std::shared_ptr<UIImage> decodeFile(const std::string& path, int* orientation, NSError* error) {
  const auto bytes = readBytes(path);
  if (!bytes) {
    if (error) *error = NSError{"PhotoLibrary", -1, "cannot read " + path};
    return nullptr;
  }
  auto image = UIImage::imageWithData(*bytes, error);
  if (!image) return nullptr;
  if (orientation) *orientation = PhotoLibraryFolder::orientationOfJPEG(*bytes);
  return image;
}

CGImageRef squareThumbnail(const std::shared_ptr<UIImage>& upright) {
  const auto w = CGImageGetWidth(upright->CGImage());
  const auto h = CGImageGetHeight(upright->CGImage());
  // Centre crop to the short side, then scale: a 400x300 picture crops to x 50, y 0, 300x300 and
  // scales to 150x150.
  const auto side = std::min(w, h);
  auto square = ImageTransforms::cropped(
      upright, CGRectMake(static_cast<CGFloat>((w - side) / 2), static_cast<CGFloat>((h - side) / 2),
                          static_cast<CGFloat>(side), static_cast<CGFloat>(side)));
  auto thumb = square ? ImageTransforms::scaled(square, PhotoLibraryFolder::kThumbnailPixels,
                                                PhotoLibraryFolder::kThumbnailPixels)
                      : nullptr;
  return thumb ? thumb->CGImage() : nullptr;
}

Value readLocation(const fs::path& file) {
  fs::path sidecar = file;
  sidecar += ".json";
  std::error_code ec;
  if (!fs::exists(sidecar, ec)) return nullptr;
  const auto bytes = readBytes(sidecar);
  if (!bytes) return nullptr;
  const auto facts = parseJSON(std::string(bytes->begin(), bytes->end()));
  if (!facts || !facts->is_object() || !facts->contains("location")) return nullptr;
  const Value& loc = (*facts)["location"];
  if (!loc.is_object() || !loc.contains("latitude") || !loc.contains("longitude") || !loc["latitude"].is_number() ||
      !loc["longitude"].is_number()) {
    LOG_WARN("photo library: ignoring the location in {}", sidecar.string());
    return nullptr;
  }
  return Value{{"latitude", loc["latitude"]}, {"longitude", loc["longitude"]}};
}

// Reads one file into an asset; NO (with the reason logged) when it is not a usable photo or video.
bool readAsset(const fs::path& file, const std::string& album, PhotoLibraryAsset& asset) {
  // The kind is checked first, so an unrecognised file is logged and rejected before any field of
  // the asset is filled.
  const Kind* kind = kindOf(file);
  if (!kind) {
    LOG_WARN("photo library: skipping {}: not a photo or video", file.string());
    return false;
  }
  std::error_code ec;
  asset.path = file.string();
  asset.fileName = file.filename().string();
  // relativePath is also the stableID key, so moving or renaming the file changes its asset URL.
  asset.relativePath = album + "/" + asset.fileName;
  asset.isVideo = kind->video;
  asset.hasRepresentation = kind->representation;
  asset.uti = kind->uti;
  asset.byteSize = static_cast<long long>(fs::file_size(file, ec));
  asset.assetURL = std::string("assets-library://asset/asset.") + kind->urlExtension +
                   "?id=" + stableID(asset.relativePath) + "&ext=" + kind->urlExtension;
  asset.location = readLocation(file);
  // Videos and .icloud files are never opened. A video reports 320x240 and an .icloud file 0x0,
  // and both get a flat grey thumbnail.
  if (kind->video || !kind->representation) {
    asset.pixelWidth = kind->video ? kVideoWidth : 0;
    asset.pixelHeight = kind->video ? kVideoHeight : 0;
    asset.thumbnail = greyGrid(PhotoLibraryFolder::kThumbnailPixels, PhotoLibraryFolder::kThumbnailPixels);
    return true;
  }
  NSError error;
  int orientation = 0;
  auto image = decodeFile(asset.path, &orientation, &error);
  if (!image) {
    LOG_WARN("photo library: skipping unreadable {}: {}", asset.path, error.localizedDescription);
    return false;
  }
  asset.orientation = orientation;
  // These are the stored sizes, before orientation. The thumbnail is cut after the picture is
  // turned upright, so a photo stored sideways still gets an upright square.
  asset.pixelWidth = CGImageGetWidth(image->CGImage());
  asset.pixelHeight = CGImageGetHeight(image->CGImage());
  auto turned = UIImage::imageWithCGImage_scale_orientation(image->CGImage(), 1, orientation);
  asset.thumbnail = squareThumbnail(ImageTransforms::upright(turned));
  return true;
}

// Names starting with a dot are skipped. The flag keeps either directories or non-directories, and
// sidecar .json files are left out of file lists. The sort makes album and asset order independent
// of the directory's own order. An iteration error ends the list with what was read so far.
std::vector<fs::path> sortedEntries(const fs::path& folder, bool directories) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (it->is_directory(ec) != directories) continue;
    if (!directories && lower(it->path().extension().string()) == ".json") continue;
    out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

namespace PhotoLibraryFolder {

std::string path() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Without a chosen folder, the default under the home directory is used.
  return s.folder.empty() ? NSStringByAppendingPathComponent(NSHomeDirectory(), "Media/Photos") : s.folder;
}

void setPath(const std::string& folder) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.folder = folder;
}

// After this, the next albums() reads and decodes every file again.
void forgetScans() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.files.clear();
}

// The folder is read once under the lock, so a setPath during a scan does not change which folder
// this scan walks.
std::vector<PhotoLibraryAlbum> albums() {
  const fs::path root = path();
  std::vector<PhotoLibraryAlbum> list;
  std::vector<PhotoLibraryAlbum> saved;
  for (const auto& folder : sortedEntries(root, true)) {
    PhotoLibraryAlbum album;
    album.name = folder.filename().string();
    // Only a folder named exactly "Camera Roll" gets the saved-photos type.
    album.type = album.name == kSavedPhotosFolderName ? kGroupTypeSavedPhotos : kGroupTypeAlbum;
    // The id depends only on the folder name, so renaming the folder changes both id and url.
    album.persistentID = stableID("group/" + album.name);
    album.url = "assets-library://group/?id=" + album.persistentID;
    for (const auto& file : sortedEntries(folder, false)) {
      const std::string key = file.string();
      const std::string signature = fileSignature(file);
      auto& s = state();
      {
        // The lock is held only for the lookup. It is let go before readAsset, so scans on two
        // threads may both read a new file, and the last store wins.
        std::lock_guard lock(s.mutex);
        auto it = s.files.find(key);
        // Same signature: the kept result is reused. An unusable one skips the file silently,
        // which keeps to one log line per file version.
        if (it != s.files.end() && it->second.signature == signature) {
          if (it->second.usable) album.assets.push_back(it->second.asset);
          continue;
        }
      }
      CachedFile cached;
      cached.signature = signature;
      cached.usable = readAsset(file, album.name, cached.asset);
      if (cached.usable) album.assets.push_back(cached.asset);
      // Unusable results are stored too. Entries for files that were deleted stay until
      // forgetScans.
      std::lock_guard lock(s.mutex);
      s.files[key] = std::move(cached);
    }
    (album.type == kGroupTypeSavedPhotos ? saved : list).push_back(std::move(album));
  }
  // The saved-photos album goes after all other albums, which keep their name order.
  for (auto& album : saved) list.push_back(std::move(album));
  return list;
}

// Unlike albums(), this lists every entry of each album folder, hidden files and sidecars
// included, so editing a .json changes the result. Files lying directly in the root folder are not
// covered.
std::string changeSignature() {
  const fs::path root = path();
  std::string signature;
  for (const auto& folder : sortedEntries(root, true)) {
    signature += folder.filename().string() + "/";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      signature += it->path().filename().string() + ":" + fileSignature(it->path()) + ";";
    }
    signature += "\n";
  }
  return signature;
}

// There is no caching here: a photo is decoded from its file on every call, and a video gets a new
// 320x240 grey frame.
CGImageRef fullResolutionImage(const PhotoLibraryAsset& asset, NSError* error) {
  if (!asset.hasRepresentation) {
    if (error) *error = NSError{"PhotoLibrary", -1, "no representation for " + asset.path};
    return nullptr;
  }
  if (asset.isVideo) return greyGrid(kVideoWidth, kVideoHeight);
  auto image = decodeFile(asset.path, nullptr, error);
  return image ? image->CGImage() : nullptr;
}

CGImageRef fullScreenImage(const PhotoLibraryAsset& asset, CGSize maxPixels) {
  // Any error is dropped; a failure only shows as a null result.
  auto grid = fullResolutionImage(asset);
  if (!grid) return nullptr;
  auto upright = ImageTransforms::upright(
      UIImage::imageWithCGImage_scale_orientation(grid, 1, asset.isVideo ? 0 : asset.orientation));
  const double w = static_cast<double>(CGImageGetWidth(upright->CGImage()));
  const double h = static_cast<double>(CGImageGetHeight(upright->CGImage()));
  // For example, 4000x3000 into 1000x1000 gives min(1, 0.25, 0.333) = 0.25 and a result of
  // 1000x750. The fit never goes above 1, so a picture that already fits comes back unscaled.
  const double fit = std::min({1.0, maxPixels.width / w, maxPixels.height / h});
  if (fit >= 1.0) return upright->CGImage();
  // Each side is kept at least one pixel: 1000x10 fitted by 0.05 would otherwise get a height of
  // 0.
  auto fitted = ImageTransforms::scaled(upright, std::max<std::size_t>(1, static_cast<std::size_t>(w * fit)),
                                        std::max<std::size_t>(1, static_cast<std::size_t>(h * fit)));
  return fitted ? fitted->CGImage() : nullptr;
}

int orientationOfJPEG(const Bytes& data) {
  // Maps the EXIF values 1 to 8 onto the numbering of PhotoLibraryAsset.orientation; index 0 is
  // unused.
  static constexpr int kFromExif[9] = {0, 0, 4, 1, 5, 6, 3, 7, 2};
  const auto n = data.size();
  // A JPEG starts with the marker bytes 0xFF 0xD8; any other data gives 0.
  if (n < 4 || data[0] != 0xFF || data[1] != 0xD8) return 0;
  std::size_t i = 2;
  // Each segment is 0xFF, a marker byte, then a big-endian length that counts itself but not the
  // marker, so the next one starts at i + 2 + length. The walk stops at start of scan or end of
  // image, or at a length that runs past the data.
  while (i + 4 <= n && data[i] == 0xFF) {
    const std::uint8_t marker = data[i + 1];
    if (marker == 0xDA || marker == 0xD9) break;
    const std::size_t length = (static_cast<std::size_t>(data[i + 2]) << 8) | data[i + 3];
    if (length < 2 || i + 2 + length > n) break;
    const std::size_t body = i + 4;
    // An APP1 segment whose body starts with "Exif" and two zero bytes. The length of at least 16
    // covers the length field, that 6-byte header and an 8-byte TIFF header.
    if (marker == 0xE1 && length >= 8 + 8 && std::equal(data.begin() + static_cast<long>(body),
                                                        data.begin() + static_cast<long>(body + 6),
                                                        std::begin("Exif\0\0"))) {
      const std::size_t tiff = body + 6;
      const std::size_t end = i + 2 + length;
      // A first byte 'I' means little-endian; anything else is read as big-endian. Both readers
      // give 0 for any read past the end of this segment.
      const bool little = data[tiff] == 'I';
      auto u16 = [&](std::size_t at) -> unsigned {
        if (at + 2 > end) return 0;
        return little ? data[at] | (data[at + 1] << 8) : (data[at] << 8) | data[at + 1];
      };
      auto u32 = [&](std::size_t at) -> std::size_t {
        if (at + 4 > end) return 0;
        return little ? u16(at) | (static_cast<std::size_t>(u16(at + 2)) << 16)
                      : (static_cast<std::size_t>(u16(at)) << 16) | u16(at + 2);
      };
      // The TIFF header holds the byte order, the number 42, and the offset of the first
      // directory, counted from the header's start.
      if (u16(tiff + 2) != 42) return 0;
      const std::size_t ifd = tiff + u32(tiff + 4);
      const unsigned count = u16(ifd);
      // A directory is a count followed by 12-byte entries. For the orientation tag 0x0112, the
      // short value sits at the start of the value field, at entry + 8.
      for (unsigned e = 0; e < count; ++e) {
        const std::size_t entry = ifd + 2 + 12 * e;
        if (entry + 12 > end) break;
        if (u16(entry) == 0x0112) {
          const unsigned value = u16(entry + 8);
          return value >= 1 && value <= 8 ? kFromExif[value] : 0;
        }
      }
      // When an Exif segment is found without the tag, the search ends there, and later segments
      // are not searched.
      return 0;
    }
    i += 2 + length;
  }
  return 0;
}

}  // namespace PhotoLibraryFolder
