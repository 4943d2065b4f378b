// The image layer against the bare codec libraries on the same bytes:
// WebP decoding (a feed-sized photo, with and without alpha) and JPEG
// encoding of a 12-megapixel photo at the same quality. Compare each
// "Pipeline" line with its "Bare" partner.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <turbojpeg.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include "bench/BenchPictures.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/JPEGCodec.h"
#include "platform/image/UIImage.h"

namespace {

using BenchPictures::photoPixels;

// Both pictures are encoded once, on the first call. That call happens before any timed loop, so
// encoding stays out of the figures.
const Bytes& webpBytes(bool alpha) {
  static const Bytes opaque = BenchPictures::webpPhoto(720, 960, false);
  static const Bytes translucent = BenchPictures::webpPhoto(720, 960, true);
  return alpha ? translucent : opaque;
}

void BM_WebPDecode_Pipeline(benchmark::State& state) {
  const Bytes& bytes = webpBytes(state.range(0) != 0);
  for (auto _ : state) {
    auto image = UIImage::imageWithData(bytes);
    if (!image) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image);
  }
  // Counts the compressed WebP bytes read, not the decoded pixels.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

// libwebp's decoder straight into malloc'd memory, in the output the
// pipeline gives: RGB, or premultiplied RGBA (MODE_rgbA) when the picture has
// alpha; single-threaded, as the pipeline decodes.
void BM_WebPDecode_Bare(benchmark::State& state) {
  const bool alpha = state.range(0) != 0;
  const Bytes& bytes = webpBytes(alpha);
  for (auto _ : state) {
    WebPDecoderConfig config;
    // The features are read first because the width, height and alpha fix the output buffer's size
    // and colour mode.
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) {
      state.SkipWithError("decode failed");
      break;
    }
    const bool hasAlpha = config.input.has_alpha != 0;
    // For 720 pixels across, the stride is 2160 bytes for RGB or 2880 for RGBA, so the opaque
    // picture needs 2160 × 960 = 2,073,600 bytes.
    const std::size_t stride = static_cast<std::size_t>(config.input.width) * (hasAlpha ? 4 : 3);
    const std::size_t length = stride * static_cast<std::size_t>(config.input.height);
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(length));
    config.output.colorspace = hasAlpha ? MODE_rgbA : MODE_RGB;
    // With external memory, libwebp writes into pixels and WebPFreeDecBuffer leaves that buffer
    // alone, which is why std::free follows.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = length;
    // When the malloc failed, the short-circuit skips the decode.
    if (pixels == nullptr || WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
      state.SkipWithError("decode failed");
    }
    benchmark::DoNotOptimize(pixels);
    WebPFreeDecBuffer(&config.output);
    std::free(pixels);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

// alpha selects the opaque (0) or translucent (1) picture for both partners, so each Pipeline line
// decodes the same bytes as its Bare line.
BENCHMARK(BM_WebPDecode_Pipeline)->ArgName("alpha")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebPDecode_Bare)->ArgName("alpha")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 4000 × 3000 is 12,000,000 pixels.
constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;  // 12 megapixels
constexpr double kQuality = 0.9;

// Built once from 3-channel RGB8 pixels and shared by both JPEG benchmarks, so they encode
// identical pixels.
const std::shared_ptr<UIImage>& twelveMegapixelPhoto() {
  static const std::shared_ptr<UIImage> image = UIImage::imageWithPixels(
      kPhotoWidth, kPhotoHeight, CGPixelFormat::RGB8, photoPixels(kPhotoWidth, kPhotoHeight, 3));
  return image;
}

void BM_JPEGEncode12MP_Pipeline(benchmark::State& state) {
  const auto& image = twelveMegapixelPhoto();
  std::size_t size = 0;
  for (auto _ : state) {
    // The quality is on a 0..1 scale; the Bare side converts the same value with
    // JPEGCodec::codecQuality.
    const Bytes jpeg = UIImageJPEGRepresentation(image, kQuality);
    if (jpeg.empty()) state.SkipWithError("encode failed");
    size = jpeg.size();
  }
  // The size of the last encode, to check that both sides produce comparable files.
  state.counters["jpeg_bytes"] = static_cast<double>(size);
}

void BM_JPEGEncode12MP_Bare(benchmark::State& state) {
  // Reads the pixel grid inside the pipeline's image, passing bytesPerRow as the pitch so any row
  // padding is honoured.
  const CGImageRef grid = twelveMegapixelPhoto()->CGImage();
  // One compressor for the whole run, destroyed after the loop, so handle setup stays outside the
  // timing.
  tjhandle handle = tjInitCompress();
  unsigned long size = 0;
  for (auto _ : state) {
    // A null out lets tjCompress2 allocate the JPEG buffer, which tjFree releases on each pass.
    unsigned char* out = nullptr;
    size = 0;
    if (tjCompress2(handle, grid->bytes(), kPhotoWidth, static_cast<int>(grid->bytesPerRow()), kPhotoHeight, TJPF_RGB,
                    &out, &size, TJSAMP_420, JPEGCodec::codecQuality(kQuality), 0) != 0) {
      state.SkipWithError("encode failed");
    }
    benchmark::DoNotOptimize(out);
    tjFree(out);
  }
  tjDestroy(handle);
  state.counters["jpeg_bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_JPEGEncode12MP_Pipeline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JPEGEncode12MP_Bare)->Unit(benchmark::kMillisecond);

}  // namespace
