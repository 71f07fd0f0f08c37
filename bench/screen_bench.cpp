// Drawing costs of the graphics screen: a whole redraw of the plot (frame circles, spokes and a
// few thousand pattern segments), long lines cut at the screen's edge, and printed text.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "console/text_screen.h"
#include "raster/display.h"
#include "raster/screen.h"

namespace radview {
namespace {

// A window that is always there and shows nothing.
class NullDisplay final : public Display {
 public:
  bool open() override { return opened_ = true; }
  bool isOpen() const override { return opened_; }
  void present(const Picture&) override {}
  void close() override { opened_ = false; }
  std::optional<WindowEvent> pollEvent() override { return std::nullopt; }
  void waitForEvent(std::chrono::milliseconds) override {}

 private:
  bool opened_ = false;
};

struct Segment {
  FloatPoint a, b;
};

// A pattern-like wireframe: `curves` closed curves of `points` points within 200 pixels of
// the centre.
std::vector<Segment> wireframe(int curves, int points) {
  std::vector<Segment> segments;
  for (int curve = 0; curve < curves; ++curve) {
    for (int point = 0; point < points; ++point) {
      auto at = [&](int p) {
        const double angle = 2 * std::numbers::pi * p / points;
        const double radius = 200 * std::fabs(std::sin(angle + curve * 0.1)) + 1;
        const double tilt = curve * std::numbers::pi / curves;
        return FloatPoint{static_cast<float>(320 + radius * std::cos(angle) * std::cos(tilt)),
                          static_cast<float>(240 + radius * std::sin(angle))};
      };
      segments.push_back({at(point), at(point + 1)});
    }
  }
  return segments;
}

void BM_WholeRedraw(benchmark::State& state) {
  TextScreen text;
  NullDisplay display;
  Screen screen(text, display);
  screen.clear();
  screen.setMode();
  const auto segments = wireframe(37, static_cast<int>(state.range(0)) / 37);
  for (auto _ : state) {
    screen.clear();
    screen.setColor(7);
    for (const float radius : {200.0f, 168.28f, 141.59f, 100.24f, 50.24f}) {
      screen.drawCircle(IntPoint{320, 240}, radius);
    }
    for (int spoke = 0; spoke < 12; ++spoke) {
      const double angle = spoke * std::numbers::pi / 6;
      screen.drawLine(FloatPoint{320, 240},
                      FloatPoint{static_cast<float>(320 + 200 * std::cos(angle)),
                                 static_cast<float>(240 + 200 * std::sin(angle))});
    }
    screen.setColor(15);
    for (const auto& segment : segments) screen.drawLine(segment.a, segment.b);
    benchmark::DoNotOptimize(screen.picture().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_WholeRedraw)->Arg(740)->Arg(3700)->Unit(benchmark::kMicrosecond);

// Lines that run tens of thousands of pixels off the screen cost only their visible part.
void BM_LongClippedLines(benchmark::State& state) {
  TextScreen text;
  NullDisplay display;
  Screen screen(text, display);
  screen.setMode();
  for (auto _ : state) {
    screen.drawLine(IntPoint{-32768, -32768}, IntPoint{32767, 32767});
    screen.drawLine(IntPoint{-32768, 240}, IntPoint{32767, 250});
    screen.drawLine(IntPoint{-32768, -32768}, IntPoint{-32000, 32767});  // wholly off
    benchmark::DoNotOptimize(screen.picture().data());
  }
}
BENCHMARK(BM_LongClippedLines)->Unit(benchmark::kNanosecond);

void BM_PrintRow(benchmark::State& state) {
  TextScreen text;
  NullDisplay display;
  Screen screen(text, display);
  screen.setMode();
  const std::string row(80, 'W');
  for (auto _ : state) {
    screen.locate(15, 1);
    screen.printText(row, false);
    benchmark::DoNotOptimize(screen.picture().data());
  }
}
BENCHMARK(BM_PrintRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
