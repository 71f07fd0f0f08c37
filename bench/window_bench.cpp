// Costs of the real window (needs an X display, e.g. Xvfb): showing a finished picture at scale 1
// and 2, and the processor time that an idle wait for a key uses, which should be next to none.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <ctime>

#include "platform/sdl_display.h"

namespace radview {
namespace {

Picture stripes() {
  Picture picture;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      picture.set(x, y, static_cast<std::uint8_t>((x / 8 + y / 16) % 16));
    }
  }
  return picture;
}

// Expanding the picture through the palette, scaling and presenting it; the argument is the
// scale of the window.
void BM_Present(benchmark::State& state) {
  SdlDisplay display;
  if (!display.open()) {
    state.SkipWithError("no window (no display)");
    return;
  }
  const int scale = static_cast<int>(state.range(0));
  SDL_SetWindowSize(display.sdlWindow(), Picture::kWidth * scale, Picture::kHeight * scale);
  while (display.pollEvent()) {
  }
  const Picture picture = stripes();
  for (auto _ : state) display.present(picture);
  state.SetItemsProcessed(state.iterations() * Picture::kWidth * Picture::kHeight);
  display.close();
}
BENCHMARK(BM_Present)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Waiting for window events in slices of the argument's milliseconds, with none coming: reports
// the share of one processor that the wait used.
void BM_IdleWait(benchmark::State& state) {
  SdlDisplay display;
  if (!display.open()) {
    state.SkipWithError("no window (no display)");
    return;
  }
  display.present(stripes());
  while (display.pollEvent()) {
  }
  const std::chrono::milliseconds slice{state.range(0)};
  const std::clock_t cpuStart = std::clock();
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    display.waitForEvent(slice);
    benchmark::DoNotOptimize(display.pollEvent());
  }
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
  display.close();
}
BENCHMARK(BM_IdleWait)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
