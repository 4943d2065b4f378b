// Writes the fuzzers' seed pictures: <folder>/{webp,jpeg,png}/<name>.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/platform/image/ImageFixtures.h"

namespace {
// Creates the kind's subfolder before writing and replaces any earlier seed of the same name.
// Write errors are not reported.
void write(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

// Exactly one argument, the folder; any other count prints the usage and returns 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  using namespace ImageFixtures;
  const std::filesystem::path root = argv[1];
  write(root / "webp" / "lossless-alpha", webpLossless(8, 6, true));
  write(root / "webp" / "lossless", webpLossless(8, 6, false));
  write(root / "webp" / "lossy", webpLossy(16, 8, false, 80));
  write(root / "webp" / "lossy-alpha", webpLossy(16, 8, true, 80));
  // The huge-header seeds declare sizes far over the fuzzers' limit of 1 << 22 = 4,194,304 pixels:
  // 16383 x 16383 is 268,402,689, and 60000 x 60000 is 3,600,000,000.
  write(root / "webp" / "huge-header", webpDeclaring(16383, 16383));
  write(root / "jpeg" / "baseline", jpeg(16, 8, 90));
  write(root / "jpeg" / "small", jpeg(3, 5, 50));
  write(root / "png" / "alpha", png(8, 6, true));
  write(root / "png" / "opaque", png(7, 5, false));
  write(root / "png" / "huge-header", pngDeclaring(60000, 60000));
  return 0;
}
