// The avatar placeholder the chat shows until a picture arrives is among the
// resources. It is drawn here (a grey head and shoulders on a light ground,
// our own artwork); running the app tests with ZAVO_WRITE_CHAT_PICTURES=1
// writes it into resources/ as a JPEG.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/messages/ChatTableViewController.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/JPEGCodec.h"
#include "platform/image/UIImage.h"

namespace {

constexpr std::size_t kSide = 80;

CGImageRef drawAvatarPlaceholder() {
  Bytes rgb;
  rgb.reserve(kSide * kSide * 3);
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) {
      const double px = static_cast<double>(x) + 0.5;
      const double py = static_cast<double>(y) + 0.5;
      const bool head = std::hypot(px - 40, py - 31) <= 15;
      const bool shoulders = py >= 52 && std::hypot((px - 40) / 28, (py - 80) / 26) <= 1;
      const std::uint8_t v = head || shoulders ? 176 : 228;
      rgb.insert(rgb.end(), {v, v, static_cast<std::uint8_t>(v + 4)});
    }
  }
  return CGImage::createWithPixels(kSide, kSide, CGPixelFormat::RGB8, std::move(rgb));
}

TEST(ChatPicturesTest, TheAvatarPlaceholderIsAResource) {
  const char* flag = std::getenv("ZAVO_WRITE_CHAT_PICTURES");
  if (flag != nullptr && *flag == '1') {
    NSError error;
    const Bytes jpeg = JPEGCodec::encode(*drawAvatarPlaceholder(), 0.9, &error);
    ASSERT_FALSE(jpeg.empty()) << error.description();
    ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
        jpeg, NSBundle::mainBundle()->resourcePath() + "/" + ChatTableViewController::kAvatarPlaceholder, true, &error))
        << error.description();
  }
  const auto image = UIImage::imageNamed(ChatTableViewController::kAvatarPlaceholder);
  ASSERT_TRUE(image) << "resources/" << ChatTableViewController::kAvatarPlaceholder << " is missing";
  EXPECT_EQ(image->size(), CGSizeMake(kSide, kSide));
}

}  // namespace
