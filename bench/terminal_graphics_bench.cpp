// The pictures sent to a terminal: the sixel encoding, and the kitty protocol's chunks with the
// PNG encoding included, of the 1° full-sphere vertical picture at scales 1 and 2. Each reports
// the bytes of one frame ("frame_bytes"), what a slow link has to carry per redraw.
#include <benchmark/benchmark.h>

#include <string>

#include "console/terminal.h"
#include "console/terminal_picture_display.h"
#include "encoders/kitty_image.h"
#include "encoders/png_image.h"
#include "encoders/sixel_image.h"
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

// A terminal that only counts what the screen is sent.
class CountingTerminal final : public Terminal {
 public:
  std::size_t screenBytes = 0;
  bool inputIsConsole() const override { return true; }
  bool outputIsConsole() const override { return true; }
  bool hasScreen() const override { return true; }
  int columns() const override { return 80; }
  int rows() const override { return 25; }
  void writeScreen(std::string_view bytes) override { screenBytes += bytes.size(); }
  void writeStandardOutput(std::string_view) override {}
  int readByte() override { return kNone; }
  void waitForInput(std::chrono::milliseconds) override {}
  unsigned char eraseCharacter() const override { return 127; }
  void restore() noexcept override {}
};

// What the display writes per redraw, the cursor's save, home and restore around the frame
// included: the view turned by 5° and back, so that every present sends a frame.
void BM_TerminalPictureRedraw(benchmark::State& state) {
  const GraphicsMode mode = state.range(0) == 0 ? GraphicsMode::Sixel : GraphicsMode::Kitty;
  state.SetLabel(mode == GraphicsMode::Sixel ? "sixel" : "kitty");
  static const Picture turned = testing::fullSpherePicture(1, 5);
  CountingTerminal terminal;
  TerminalPictureDisplay display(terminal, mode, 1);
  display.open();
  display.present(turned);
  std::size_t frames = 0;
  terminal.screenBytes = 0;
  for (auto _ : state) {
    display.present(frames % 2 == 0 ? picture() : turned);
    ++frames;
  }
  state.counters["bytes_per_redraw"] =
      static_cast<double>(terminal.screenBytes) / static_cast<double>(frames);
}

BENCHMARK(BM_EncodeSixel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeKitty)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeKittyBytePixels)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KittyChunks)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerminalPictureRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
