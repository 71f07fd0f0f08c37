// Pictures written as files, on the side view of the generated 1° listing (181 × 361 records):
// the PNG of one picture, the animated GIF of the view turning a full circle (72 pictures 5°
// apart, all drawn before the timing starts), the SVG of the same drawing as vectors, and the
// file written whole beside its target and renamed. Each reports the bytes it makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "encoders/gif_animation.h"
#include "encoders/image_scale.h"
#include "encoders/png_image.h"
#include "encoders/svg_drawing.h"
#include "listing/text_file.h"
#include "platform/real_file_system.h"
#include "platform/real_output_files.h"
#include "raster/drawing.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"
#include "tests/support/listing_generator.h"
#include "viewer/pattern_table.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview {
namespace {

using testing::GeneratedListing;
using testing::ListingShape;

constexpr int kStep = 1;  // degrees
constexpr int kThetaCount = 180 / kStep + 1;
constexpr int kFrames = 72;
constexpr float kFrameStep = 5;  // degrees of azimuth

const GeneratedListing& listing() {
  static const GeneratedListing made(ListingShape::fullSphere(kStep));
  return made;
}

// The listing open as the viewer has it after the table pass, and a screen to draw on.
struct SideView {
  SideView() : table(file), screen(textScreen, display) {
    std::filesystem::current_path(listing().directory());
    file.open(listing().baseName() + ".OUT");
    extent = table.locatePatternTable();
    if (!extent) throw std::logic_error("no table in the generated listing");
    peak = table.findPeakGain(*extent);
  }
  ~SideView() { file.close(); }

  const Picture& draw(float azimuth) {
    file.seek(extent->firstRecord);
    drawFrame(screen, Projection::Vertical, peak, azimuth);
    traceVertical({table, screen}, *extent, kThetaCount - 1, peak, azimuth);
    return screen.picture();
  }

  // The same segments as vector elements, projected here as the tracer projects them, with the
  // frame's five circles, its axes and a caption.
  Drawing drawing(float azimuth) {
    Drawing made;
    for (const int radius : {200, 168, 141, 100, 50}) {
      made.items.push_back(DrawnCircle{{320, 240}, radius, 8});
    }
    made.items.push_back(DrawnLine{{100, 240}, {540, 240}, 7});
    made.items.push_back(DrawnLine{{320, 20}, {320, 460}, 7});
    made.items.push_back(DrawnText{1, 1, "Vertical pattern, azimuth 0 deg", 15});
    made.items.push_back(DrawnText{30, 1, "Peak gain 3.61 dBi", 15});
    const float view = degreesToRadians(azimuth);
    auto pixel = [&](const PatternRecord& record) {
      const FloatPoint p = projectVertical(record, peak, view);
      return IntPoint{static_cast<std::int16_t>(std::lround(p.x)),
                      static_cast<std::int16_t>(std::lround(p.y))};
    };
    file.seek(extent->firstRecord);
    while (table.hasMoreRecords(*extent)) {
      IntPoint last = pixel(table.readRecord());
      for (int i = 1; i < kThetaCount; ++i) {
        const IntPoint next = pixel(table.readRecord());
        made.items.push_back(DrawnLine{last, next, 15});
        last = next;
      }
    }
    return made;
  }

  TextFile file{realFileSystem()};
  PatternTable table;
  std::optional<TableExtent> extent;
  float peak = 0;
  TextScreen textScreen;
  testing::FakeDisplay display;
  Screen screen;
};

SideView& sideView() {
  static SideView view;
  return view;
}

void BM_EncodePng(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const Picture picture = sideView().draw(0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = encodePng(picture, scale);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_EncodeTurningGif(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  std::vector<Picture> pictures;
  for (int frame = 0; frame < kFrames; ++frame) {
    pictures.push_back(sideView().draw(static_cast<float>(frame) * kFrameStep));
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    GifAnimation animation(scale);
    for (const Picture& picture : pictures) animation.addFrame(picture);
    const std::string gif = animation.finish();
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_WriteSvg(benchmark::State& state) {
  const Drawing drawing = sideView().drawing(0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = writeSvg(drawing);
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["items"] = static_cast<double>(drawing.items.size());
}

// A PNG's worth of bytes written to a temporary file beside the target and renamed over it.
void BM_WriteFileWhole(benchmark::State& state) {
  const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("radview-images-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string target = (folder / "picture.png").string();
  for (auto _ : state) realOutputFiles().writeFile(target, bytes);
  std::filesystem::remove_all(folder);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_EncodePng)->Arg(1)->Arg(2)->Arg(kMaxImageScale)->Apply(timed);
BENCHMARK(BM_EncodeTurningGif)->Arg(1)->Arg(2)->Apply(timed);
BENCHMARK(BM_WriteSvg)->Apply(timed);
BENCHMARK(BM_WriteFileWhole)->Arg(64 << 10)->Arg(4 << 20)->Apply(timed);

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
