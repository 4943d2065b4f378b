#pragma once
// Shared set-up of the image tests: the settings in force and pixel checks.

#include <gtest/gtest.h>

#include "platform/foundation/Settings.h"
#include "platform/image/CGImage.h"

// Installs default settings (and so the default pixel limit) for one test.
class ImageSettingsScope {
 public:
  explicit ImageSettingsScope(Settings settings = Settings::defaults()) : saved_(Settings::shared()) {
    Settings::set(settings);
  }
  ~ImageSettingsScope() { Settings::set(saved_); }

 private:
  Settings saved_;
};

// Every stored pixel within `tolerance` of what `expected(x, y)` gives.
template <typename Expected>
::testing::AssertionResult pixelsMatch(const CGImage& grid, Expected expected, int tolerance = 0) {
  for (std::size_t y = 0; y < grid.height(); ++y) {
    for (std::size_t x = 0; x < grid.width(); ++x) {
      const RGBA8 got = grid.pixelAt(x, y);
      const RGBA8 want = expected(x, y);
      const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
      if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
               << "," << int(got.a) << " but should be " << int(want.r) << "," << int(want.g) << ","
               << int(want.b) << "," << int(want.a);
      }
    }
  }
  return ::testing::AssertionSuccess();
}
