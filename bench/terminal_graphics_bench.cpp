// The pictures sent to a terminal: the sixel encoding, and the kitty protocol's chunks with the
// PNG encoding included, of the 1° full-sphere vertical picture at scales 1 and 2. Each reports
// the bytes of one frame ("frame_bytes"), what a slow link has to carry per redraw.
#include <benchmark/benchmark.h>

#include <string>

#include "services/kitty_image.h"
#include "services/sixel_image.h"
#include "tests/support/full_sphere_picture.h"
#include "tests/support/indexed_png.h"

namespace radview {
namespace {

const Picture& picture() {
  static const Picture p = testing::fullSpherePicture(1);
  return p;
}

void BM_EncodeSixel(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string frame = encodeSixel(picture(), scale);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["frame_bytes"] = static_cast<double>(bytes);
}

void kittyFrames(benchmark::State& state, testing::PngSettings settings) {
  const int scale = static_cast<int>(state.range(0));
  std::size_t bytes = 0, pngBytes = 0;
  for (auto _ : state) {
    const std::string png = testing::encodeIndexedPng(picture(), scale, settings);
    const std::string frame = encodeKitty(png, 1);
    bytes = frame.size();
    pngBytes = png.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["frame_bytes"] = static_cast<double>(bytes);
  state.counters["png_bytes"] = static_cast<double>(pngBytes);
}

// The PNG as libpng makes it by default: 8 bits a pixel, zlib's level 6.
void BM_EncodeKitty(benchmark::State& state) {
  kittyFrames(state, {});
}

// Faster settings for a PNG of few colours and long runs: 4 bits a pixel, each row as its
// difference from the one above (the enlargement's repeated rows become zeros), and zlib's
// run-length matching, which does not search its window.
void BM_EncodeKittyFastPng(benchmark::State& state) {
  kittyFrames(state, {.bitDepth = 4, .runLength = true, .upFilter = true});
}

// The chunks alone, from a PNG made once.
void BM_KittyChunks(benchmark::State& state) {
  const std::string png = testing::encodeIndexedPng(picture(), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(encodeKitty(png, 1).data());
}

BENCHMARK(BM_EncodeSixel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeKitty)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeKittyFastPng)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KittyChunks)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
