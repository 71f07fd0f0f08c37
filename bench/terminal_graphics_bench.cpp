// The pictures sent to a terminal: the sixel encoding, and the kitty protocol's chunks with the
// PNG encoding included, of the 1° full-sphere vertical picture at scales 1 and 2. Each reports
// the bytes of one frame ("frame_bytes"), what a slow link has to carry per redraw.
#include <benchmark/benchmark.h>

#include <string>

#include "services/kitty_image.h"
#include "services/png_image.h"
#include "services/sixel_image.h"
#include "tests/support/full_sphere_picture.h"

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

void kittyFrames(benchmark::State& state, PngPixels pixels) {
  const int scale = static_cast<int>(state.range(0));
  std::size_t bytes = 0, pngBytes = 0;
  for (auto _ : state) {
    const std::string png = encodePng(picture(), scale, pixels);
    const std::string frame = encodeKitty(png, 1);
    bytes = frame.size();
    pngBytes = png.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["frame_bytes"] = static_cast<double>(bytes);
  state.counters["png_bytes"] = static_cast<double>(pngBytes);
}

// The picture as the terminal gets it: two pixels a byte.
void BM_EncodeKitty(benchmark::State& state) {
  kittyFrames(state, PngPixels::Nibbles);
}

// The same with the files' byte a pixel, for comparison.
void BM_EncodeKittyBytePixels(benchmark::State& state) {
  kittyFrames(state, PngPixels::Bytes);
}

// The chunks alone, from a PNG made once.
void BM_KittyChunks(benchmark::State& state) {
  const std::string png =
      encodePng(picture(), static_cast<int>(state.range(0)), PngPixels::Nibbles);
  for (auto _ : state) benchmark::DoNotOptimize(encodeKitty(png, 1).data());
}

BENCHMARK(BM_EncodeSixel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeKitty)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeKittyBytePixels)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KittyChunks)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
