// The main-loop share of sending a 9-photo work. The photos are encoded on
// the coordinator's own queue, so what the main loop pays is the record and
// the hand-over (here a hand-over of nothing: the encoding itself is the
// queue's); the baseline is the same nine photos encoded on the main loop, as
// the compose screen did before.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"
#include "tests/platform/foundation/TempFolder.h"

namespace {

constexpr std::size_t kPhotos = 9;

std::vector<std::shared_ptr<UIImage>> photos() {
  std::vector<std::shared_ptr<UIImage>> images;
  for (std::size_t i = 0; i < kPhotos; ++i) {
    Bytes pixels(320 * 240 * 3, static_cast<std::uint8_t>(20 * i));
    images.push_back(UIImage::imageWithPixels(320, 240, CGPixelFormat::RGB8, std::move(pixels)));
  }
  return images;
}

void PendingWorkSendMainLoop(benchmark::State& state) {
  setMainThreadToCurrent();
  Clock::useManualClock();
  const Log::Level was = Log::level();
  Log::setLevel(Log::Level::Warn);
  {
    // The pending store lives in a data folder of the bench's own.
    const ScopedDataRoot root;
    const auto images = photos();
    PendingWork::Work work;
    work.content = "#人像# 看海";
    work.tags = "人像|";
    // A work is its account's: someone is signed in.
    EncryptedPreferences::setEncryptedValue_forKey("bench-token", PreferenceKeys::kAccessToken);
    EncryptedPreferences::setEncryptedValue_forKey("1", PreferenceKeys::kUserId);
    const auto queue = DispatchQueue::serial(PendingWork::kEncodingQueueLabel);
    PendingWork::Policy policy;
    policy.startStoring = [queue](std::function<void()>) { queue->async([] {}); };
    for (auto _ : state) {
      // A coordinator of its own each time: nothing earlier is pending.
      state.PauseTiming();
      const auto coordinator = std::make_shared<PendingWork>(policy);
      state.ResumeTiming();
      benchmark::DoNotOptimize(coordinator->send(work, images));
    }
    queue->sync([] {});
    state.SetItemsProcessed(state.iterations());
  }
  RunLoopTesting::reset();
  Clock::useSystemClock();
  Log::setLevel(was);
}
BENCHMARK(PendingWorkSendMainLoop);

// Baseline: the same nine photos encoded on the main loop.
void PendingWorkSendEncodedOnMainLoop(benchmark::State& state) {
  const auto images = photos();
  for (auto _ : state) {
    for (const auto& image : images) benchmark::DoNotOptimize(PublishViewController::imageCompressGreaterThan1M(image));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PendingWorkSendEncodedOnMainLoop);

}  // namespace
