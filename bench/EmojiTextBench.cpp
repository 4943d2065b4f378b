// Emoji tokens replaced in one comment, the way each cell does it while a
// list fills (the table is read from the bundle once and kept). Goal: well
// under a millisecond per comment, so a screenful of cells (about 20) fills
// within one frame.

#include <benchmark/benchmark.h>

#include <string>

#include "app/base/util/AppUtils.h"

namespace {

void EmojiText_ReplaceInComment(benchmark::State& state) {
  const std::string comment =
      "[smile]雨后的霓虹真好看，第二张构图很棒[clap][clap] @小明 #夜色# 下次一起去拍[camera]，别忘了带三脚架[nope]";
  for (auto _ : state) benchmark::DoNotOptimize(AppUtils::replaceTextWithEmoji(comment));
}
BENCHMARK(EmojiText_ReplaceInComment)->Unit(benchmark::kMicrosecond);

void EmojiText_NoTokens(benchmark::State& state) {
  const std::string comment = "周末的老街，光线刚好，第二张构图很棒";
  for (auto _ : state) benchmark::DoNotOptimize(AppUtils::replaceTextWithEmoji(comment));
}
BENCHMARK(EmojiText_NoTokens)->Unit(benchmark::kMicrosecond);

}  // namespace
