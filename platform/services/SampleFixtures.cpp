/*
 * Generates picture and contact fixtures from code. Two pixel builders feed the image encoders:
 * markedPicture gives a flat picture with a red top-left block, and scenery gives a landscape that
 * varies with its number. writeFile and writeText put the bytes on disk and report the stream's
 * state. Both library writers first remove the target folder and recreate the albums, then keep
 * writing after a failed file. withExifOrientation splices an orientation block into JPEG bytes,
 * and contacts feeds writeAddressBook.
 */
#include "platform/services/SampleFixtures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"

namespace fs = std::filesystem;

namespace {

// The library orientation 0-7 written as its EXIF tag value.
constexpr int kExifFor[8] = {1, 3, 8, 6, 2, 4, 5, 7};

// The pixels are row-major RGB8 at three bytes a pixel, so a 48 x 32 picture needs 4608 bytes.
// Pixels whose x and y are both below kMarkSide are pure red and the rest are (0, shade, 255), so
// the red block shows where the stored top-left ends up once the orientation is applied.
std::shared_ptr<UIImage> markedPicture(std::size_t width, std::size_t height, std::uint8_t shade) {
  Bytes pixels(width * height * 3);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      std::uint8_t* p = &pixels[(y * width + x) * 3];
      const bool mark = x < SampleFixtures::kMarkSide && y < SampleFixtures::kMarkSide;
      p[0] = mark ? 255 : 0;
      p[1] = mark ? 0 : shade;
      p[2] = mark ? 0 : 255;
    }
  }
  return UIImage::imageWithPixels(width, height, CGPixelFormat::RGB8, std::move(pixels));
}

// Returns false when the file could not be opened or the write failed, since either leaves the
// stream in a failed state.
bool writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A landscape of its own for photo `number`: a sky fading to the horizon, a
// sun and two rows of hills, their colours moved along by the number.
std::shared_ptr<UIImage> scenery(std::size_t width, std::size_t height, int number) {
  // Later layers overwrite earlier ones: sky first, then the sun, then the far hills, then the
  // near hills, so hills cover a low sun. For number 1, hue is 37 % 100 / 100 = 0.37 and the sun's
  // centre sits at 0.2 + 0.6 * 0.9 = 0.74 of the width; a 1600 x 1200 photo gets a sun radius of
  // 96.
  Bytes pixels(width * height * 3);
  const double hue = (number * 37 % 100) / 100.0;
  const double sunX = width * (0.2 + 0.6 * ((number * 29) % 10) / 10.0);
  const double sunY = height * 0.3;
  const double sunR = std::min(width, height) * 0.08;
  for (std::size_t y = 0; y < height; ++y) {
    const double v = static_cast<double>(y) / static_cast<double>(height);
    for (std::size_t x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / static_cast<double>(width);
      const double near = 0.72 + 0.06 * std::sin(u * 9 + number);
      const double far = 0.58 + 0.08 * std::sin(u * 5 + number * 0.7);
      double r = 90 + 120 * v * (1 - hue), g = 140 + 60 * v, b = 230 - 90 * v * hue;
      const double dx = static_cast<double>(x) - sunX, dy = static_cast<double>(y) - sunY;
      if (dx * dx + dy * dy < sunR * sunR) r = 255, g = 220, b = 120;
      if (v > far) r = 70 + 60 * hue, g = 110, b = 120 - 40 * hue;
      if (v > near) r = 40 + 40 * hue, g = 90 + 30 * (1 - v), b = 60;
      std::uint8_t* p = &pixels[(y * width + x) * 3];
      p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
      p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0));
      p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0));
    }
  }
  return UIImage::imageWithPixels(width, height, CGPixelFormat::RGB8, std::move(pixels));
}

bool writeText(const fs::path& path, const std::string& text) { return writeFile(path, Bytes(text.begin(), text.end())); }

}  // namespace

namespace SampleFixtures {

std::vector<unsigned char> withExifOrientation(const std::vector<unsigned char>& jpeg, int exifOrientation) {
  // Inputs shorter than two bytes come back unchanged. Otherwise the first two bytes stay first,
  // the block follows, and the rest of the input comes after it.
  if (jpeg.size() < 2) return jpeg;
  // APP1: "Exif\0\0", a big-endian TIFF header and one IFD entry (tag 0x0112, SHORT).
  const std::vector<unsigned char> app1 = {
      0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
      0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
      0x00, static_cast<unsigned char>(exifOrientation), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  std::vector<unsigned char> out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

bool writePhotoLibrary(const std::string& folder) {
  std::error_code ec;
  const fs::path root(folder);
  // The result of removing the old folder is not acted on, because create_directories resets ec
  // when it succeeds. Only a folder that cannot be made stops the run.
  fs::remove_all(root, ec);
  const fs::path roll = root / "Camera Roll";
  const fs::path travel = root / "Travel";
  const fs::path videos = root / "Videos";
  for (const auto& dir : {roll, travel, videos}) {
    fs::create_directories(dir, ec);
    if (ec) {
      LOG_ERROR("sample photo library: cannot make {}: {}", dir.string(), ec.message());
      return false;
    }
  }
  // Each write is combined with &=, so every file is still attempted after a failure, and the
  // result is false if any write failed.
  bool ok = true;
  // Encoded once and reused, so all eight files carry the same pixels and differ only in their
  // orientation block.
  const Bytes oriented = UIImageJPEGRepresentation(markedPicture(kOrientedWidth, kOrientedHeight, 0x40), 0.95);
  for (int i = 0; i < kOrientedPhotos; ++i) {
    char name[32];
    // i = 0 gives IMG_0001.jpg with kExifFor[0], and so on up to IMG_0008.jpg with kExifFor[7].
    // kOrientedPhotos must not exceed the eight entries of kExifFor.
    std::snprintf(name, sizeof name, "IMG_%04d.jpg", i + 1);
    ok &= writeFile(roll / name, withExifOrientation(oriented, kExifFor[i]));
  }
  ok &= writeFile(roll / "IMG_0009.png", UIImagePNGRepresentation(markedPicture(24, 24, 0x80)));
  ok &= writeText(roll / "IMG_0009.png.json", R"({"location": {"latitude": 31.2304, "longitude": 121.4737}})");
  ok &= writeText(roll / "IMG_0010.icloud", "");
  ok &= writeText(roll / "IMG_0011.jpg", "\xFF\xD8\xFF this is not a picture");
  ok &= writeFile(travel / "beach.jpg", UIImageJPEGRepresentation(markedPicture(64, 48, 0xC0), 0.9));
  ok &= writeFile(travel / "city.png", UIImagePNGRepresentation(markedPicture(40, 40, 0x20)));
  ok &= writeText(videos / "clip1.mp4", "a video the library does not read");
  ok &= writeText(videos / "clip2.mov", "another video");
  if (!ok) LOG_ERROR("sample photo library: could not write every file in {}", folder);
  return ok;
}

bool writeShowcaseLibrary(const std::string& folder) {
  struct Photo {
    const char* album;
    const char* name;
    std::size_t width;
    std::size_t height;
    int exifOrientation;  // 0: none written
  };
  // Stored sizes: the two photos on their side show upright as portrait and landscape.
  const Photo photos[] = {
      {"Camera Roll", "IMG_1001.jpg", 1600, 1200, 0}, {"Camera Roll", "IMG_1002.jpg", 1200, 1600, 0},
      {"Camera Roll", "IMG_1003.jpg", 1080, 1080, 0}, {"Camera Roll", "IMG_1004.jpg", 3000, 1000, 0},
      {"Camera Roll", "IMG_1005.jpg", 1600, 1200, 6}, {"Camera Roll", "IMG_1006.jpg", 1200, 900, 8},
      {"Camera Roll", "IMG_1007.jpg", 6000, 4000, 1}, {"旅行", "海边.jpg", 2048, 1536, 0},
      {"旅行", "古镇.jpg", 1536, 2048, 0},            {"旅行", "雪山.jpg", 2400, 1600, 0},
      {"旅行", "草原.jpg", 1920, 1080, 0},            {"旅行", "湖.jpg", 1080, 1350, 0},
      {"街拍", "路口.jpg", 1280, 960, 0},             {"街拍", "雨夜.jpg", 960, 1280, 3},
      {"街拍", "橱窗.png", 800, 800, 0},
  };
  std::error_code ec;
  const fs::path root(folder);
  fs::remove_all(root, ec);
  bool ok = true;
  int number = 0;
  for (const Photo& photo : photos) {
    const fs::path album = root / photo.album;
    fs::create_directories(album, ec);
    // Returning here leaves the albums and photos already written in place.
    if (ec) {
      LOG_ERROR("showcase photo library: cannot make {}: {}", album.string(), ec.message());
      return false;
    }
    // number is incremented before use, so the first photo draws landscape 1 and the last draws
    // 15. The 6000 x 4000 photo needs a pixel buffer of 72,000,000 bytes.
    const auto picture = scenery(photo.width, photo.height, ++number);
    const std::string name = photo.name;
    // The format follows the file name's extension. A PNG never gets an orientation block, and a
    // JPEG gets one only when exifOrientation is not 0.
    if (name.ends_with(".png")) {
      ok &= writeFile(album / name, UIImagePNGRepresentation(picture));
    } else {
      const Bytes jpeg = UIImageJPEGRepresentation(picture, 0.85);
      ok &= writeFile(album / name, photo.exifOrientation ? withExifOrientation(jpeg, photo.exifOrientation) : jpeg);
    }
  }
  if (!ok) LOG_ERROR("showcase photo library: could not write every file in {}", folder);
  return ok;
}

const std::vector<Contact>& contacts() {
  // Built once, on the first call, as a function-local static, and shared by reference after that.
  static const std::vector<Contact> list = {
      {"张三", {"138 0013 8000", "+86 139-0013-9000"}},
      {"李四", {"+86 13700137000"}},
      {"王五", {"010-12345678", "12345", "8613600136000"}},
      {"赵六", {}},
      // Users of the sample server (13800000002, 13800000005): find friends
      // lists them.
      {"阿青", {"138-0000-0002"}},
      {"老周", {"+86 138 0000 0005"}},
  };
  return list;
}

bool writeAddressBook(const std::string& file) {
  std::error_code ec;
  // Errors from making the folders are not checked here; a missing folder shows up as the write
  // below failing.
  fs::create_directories(fs::path(file).parent_path(), ec);
  Value people = Value::array();
  for (const auto& c : contacts()) {
    Value phones = Value::array();
    for (const auto& p : c.phones) phones.push_back(p);
    // Each person becomes an object with a name and an array of phones; a contact without numbers
    // gets an empty array.
    people.push_back(Value{{"name", c.name}, {"phones", phones}});
  }
  const std::string text = people.dump(2);
  if (!writeText(file, text)) {
    LOG_ERROR("sample address book: cannot write {}", file);
    return false;
  }
  return true;
}

}  // namespace SampleFixtures
