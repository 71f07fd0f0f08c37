// The pictures the viewer draws, with its fast reads, its record index and its kept arithmetic,
// are those of the literal walk, pixel for pixel, and so are where the walk leaves the file and
// the error that ends it, if one does: the walks as written, over the literal reader, every
// point computed afresh. Both projections, several viewpoints, theta counts that fit the table
// and ones that do not, and numbers that no float holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "console/text_screen.h"
#include "listing/text_file.h"
#include "raster/screen.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"
#include "tests/support/literal_record.h"
#include "tests/support/literal_text_file.h"
#include "tests/support/picture_png.h"
#include "viewer/pattern_table.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview {
namespace {

using testing::FakeFileSystem;
using testing::ListingShape;

constexpr Projection kAbove = Projection::Horizontal;
constexpr Projection kSide = Projection::Vertical;

struct View {
  Projection projection;
  std::int32_t thetaCount;
  float viewAzimuth;
  bool drawsPattern;
  int error = 0;  // the code that ends the literal walk
};

// The points as the rules state them, every one computed afresh.
FloatPoint horizontalPointLiterally(const PatternRecord& r, float peak) {
  const double theta = degreesToRadians(r.theta);
  const double phi = degreesToRadians(r.phi);
  const double s = gainScale(r.totalGain, peak);
  return {static_cast<float>(std::sin(theta) * std::cos(phi) * 200 * s + 320),
          static_cast<float>(240 - std::sin(theta) * std::sin(phi) * 200 * s)};
}

FloatPoint verticalPointLiterally(const PatternRecord& r, float peak, float viewRadians) {
  const double theta = degreesToRadians(r.theta);
  const double phi = degreesToRadians(r.phi);
  const double s = gainScale(r.totalGain, peak);
  const double turned = phi - static_cast<double>(viewRadians);
  return {static_cast<float>(std::sin(theta) * std::sin(turned) * 200 * s + 320),
          static_cast<float>(240 - std::cos(theta) * 200 * s)};
}

// Both walks read by read, as the rules state them: every record read with five number items and
// a string item, every skip with its guarded reads, nothing kept between reads.
class LiteralWalk {
 public:
  LiteralWalk(const std::string& bytes, const TableExtent& extent, float peak, Screen& screen)
      : file_(bytes), extent_(extent), peak_(peak), screen_(screen) {}

  void horizontal(std::int32_t thetaSpan) {
    file_.seek(extent_.firstRecord);
    for (std::int32_t i = 2; i <= thetaSpan; ++i) {
      const FilePosition rowStart = file_.position();
      for (;;) {
        const FilePosition p = file_.position();
        if (!more()) break;
        const FloatPoint a = horizontalPointLiterally(record(), peak_);
        file_.seek(p);
        skip(thetaSpan + 1);
        if (!more()) break;
        const FloatPoint b = horizontalPointLiterally(record(), peak_);
        screen_.drawLine(a, b);
        file_.seek(p);
        skip(thetaSpan + 1);
      }
      file_.seek(rowStart);
      skip(1);
    }
  }

  FilePosition position() const { return file_.position(); }

  void vertical(std::int32_t thetaSpan, float viewAzimuth) {
    file_.seek(extent_.firstRecord);
    const float view = degreesToRadians(viewAzimuth);
    do {
      for (std::int32_t i = 1; i <= thetaSpan; ++i) {
        const FilePosition p = file_.position();
        if (!more()) break;
        const FloatPoint a = verticalPointLiterally(record(), peak_, view);
        if (!more()) break;
        const FloatPoint b = verticalPointLiterally(record(), peak_, view);
        screen_.drawLine(a, b);
        file_.seek(p);
        skip(1);
      }
      skip(1);
    } while (more());
  }

 private:
  bool more() { return file_.position() < extent_.tableEnd - 2; }
  PatternRecord record() { return testing::readRecordLiterally(file_); }
  void skip(std::int32_t n) {
    for (std::int32_t j = 0; j < n; ++j) {
      for (int k = 0; k < 5; ++k) {
        if (!file_.atEnd()) file_.readNumber();
      }
      if (!file_.atEnd()) file_.readString();
    }
  }

  testing::LiteralTextFile file_;
  TableExtent extent_;
  float peak_;
  Screen& screen_;
};

// What a trace leaves: the picture, where the file stands, and the code of the error that ended
// it, or 0.
struct Traced {
  Picture picture;
  FilePosition end = 0;
  int error = 0;
};

// The peak gain; that of the generated pattern when the search meets a fault, which would end
// the program before its first picture, so that the walks can be held to each other there too.
float peakOf(PatternTable& table, const TableExtent& extent) {
  try {
    return table.findPeakGain(extent);
  } catch (const RuntimeError&) {
    return 3.61f;
  }
}

template <class Trace>
void traceInto(Traced& traced, Trace trace) {
  try {
    trace();
  } catch (const RuntimeError& error) {
    traced.error = error.code();
  }
}

// One view drawn by the literal walk, on the frame the viewer draws.
Traced drawLiterally(const std::string& bytes, const View& view) {
  FakeFileSystem files(bytes);
  TextFile file(files);
  file.open("LISTING.OUT");
  PatternTable table(file);
  const std::optional<TableExtent> extent = table.locatePatternTable();
  if (!extent) return {};
  const float peak = peakOf(table, *extent);
  TextScreen textScreen;
  testing::FakeDisplay display;
  Screen screen(textScreen, display);
  drawFrame(screen, view.projection, peak, view.viewAzimuth);
  LiteralWalk walk(bytes, *extent, peak, screen);
  Traced traced;
  traceInto(traced, [&] {
    if (view.projection == kAbove) {
      walk.horizontal(view.thetaCount - 1);
    } else {
      walk.vertical(view.thetaCount - 1, view.viewAzimuth);
    }
  });
  traced.picture = screen.picture();
  traced.end = walk.position();
  return traced;
}

// One view as the draw loop makes it, drawn twice in a row on one open file, so that the second
// redraw finds the index warm; each redraw must leave what the literal walk leaves.
Traced draw(const std::string& bytes, const View& view, std::size_t indexCapacity,
            std::size_t bufferSize, const Traced& literal) {
  FakeFileSystem files(bytes);
  TextFile file(files, bufferSize);
  file.open("LISTING.OUT");
  PatternTable table(file, indexCapacity);
  const std::optional<TableExtent> extent = table.locatePatternTable();
  EXPECT_TRUE(extent.has_value());
  if (!extent) return {};
  const float peak = peakOf(table, *extent);
  TextScreen textScreen;
  testing::FakeDisplay display;
  Screen screen(textScreen, display);
  const TraceTarget target{table, screen};
  Traced traced;
  for (int redraw = 0; redraw < 2; ++redraw) {
    SCOPED_TRACE(::testing::Message() << "index of " << indexCapacity << ", buffer of "
                                      << bufferSize << ", redraw " << redraw);
    traced = {};
    file.seek(extent->firstRecord);
    drawFrame(screen, view.projection, peak, view.viewAzimuth);
    traceInto(traced, [&] {
      if (view.projection == kAbove) {
        traceHorizontal(target, *extent, view.thetaCount - 1, peak);
      } else {
        traceVertical(target, *extent, view.thetaCount - 1, peak, view.viewAzimuth);
      }
    });
    traced.picture = screen.picture();
    traced.end = file.position();
    EXPECT_EQ(traced.error, literal.error);
    EXPECT_EQ(traced.end, literal.end);
  }
  return traced;
}

void expectSamePictures(const std::string& name, const std::string& bytes, const View& view) {
  SCOPED_TRACE(::testing::Message()
               << name << (view.projection == kAbove ? ": from above" : ": from the side")
               << ", theta count " << view.thetaCount << ", azimuth " << view.viewAzimuth);
  const Traced traced = drawLiterally(bytes, view);
  const Picture& literal = traced.picture;
  constexpr std::size_t kIndexed = RecordIndex::kDefaultCapacity;
  const Picture unindexed = draw(bytes, view, 0, 0, traced).picture;
  const Picture indexed = draw(bytes, view, kIndexed, 0, traced).picture;
  const Picture smallBuffer = draw(bytes, view, kIndexed, 5, traced).picture;
  // A ring far shorter than the table: the cache and the reads on from a walk's own place.
  const Picture smallIndex = draw(bytes, view, 8, 0, traced).picture;
  EXPECT_EQ(traced.error, view.error);
  int drawn = 0;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      if (literal.at(x, y) == 15) ++drawn;
    }
  }
  // The pattern (in white) is there when it should be, or the comparison would prove little.
  EXPECT_EQ(drawn > 0, view.drawsPattern);
  if (indexed != literal || smallBuffer != literal || unindexed != literal ||
      smallIndex != literal) {
    const std::string stem = name + "-" + (view.projection == kAbove ? "1" : "2") + "-" +
                             std::to_string(view.thetaCount);
    testing::writePicturePng(literal, testing::failurePicturePath(stem + "-literal.png"));
    testing::writePicturePng(indexed, testing::failurePicturePath(stem + "-indexed.png"));
    testing::writePicturePng(smallIndex, testing::failurePicturePath(stem + "-small-index.png"));
    ADD_FAILURE() << "the pictures differ; see " << stem << "-*.png";
  }
}

TEST(PictureEqualityTest, GeneratedGridsLookTheSameWithTheIndex) {
  ListingShape tenDegrees = ListingShape::fullSphere(10);
  tenDegrees.nullDirections = true;
  const std::string bytes = testing::makeListing(tenDegrees);
  const View views[] = {
      {kAbove, 19, 0, true},
      {kSide, 19, 0, true},
      {kSide, 19, 35, true},
      {kSide, 19, 360, true},
      // Theta counts that do not match the table join unrelated records, and run off its end.
      {kAbove, 7, 0, true},
      {kSide, 7, 90, true},
      {kAbove, 40, 0, true},
      {kSide, 40, 0, true},
      {kSide, 32767, 0, true},
      // Every skip of a group of 32767 runs off the end: no segment is drawn.
      {kAbove, 32767, 0, false},
      {kAbove, 2, 0, false},
      {kSide, 1, 0, false},
      // No group at all: the vertical walk steps one record a pass to the end.
      {kAbove, 0, 0, false},
      {kSide, 0, 0, false},
      {kSide, -5, 0, false},
      {kAbove, -32768, 0, false},
  };
  for (const View& view : views) expectSamePictures("grid10", bytes, view);

  // A table that ends inside a group: its last segments are not drawn.
  testing::ListingLayout layout;
  std::string cut = testing::makeListing(ListingShape::fullSphere(10), &layout);
  const std::size_t closing = layout.tableEnd - 1 - 2;  // the CR LF that closes the table
  std::size_t from = closing;
  // Seven lines of the last group go: from the end of the one before them to the closing line.
  for (int k = 0; k < 8; ++k) from = cut.rfind("\r\n", from - 1);
  cut.erase(from + 2, closing - (from + 2));
  const View cutViews[] = {
      {kAbove, 19, 0, true},     {kSide, 19, 35, true},   {kAbove, 7, 0, true},
      {kSide, 40, 0, true},      {kSide, 0, 0, false},    {kSide, 1, 0, false},
      {kAbove, 32767, 0, false}, {kSide, 32767, 0, true},
  };
  for (const View& view : cutViews) expectSamePictures("grid10-cut", cut, view);
}

// A number no float holds ends every walk at the step that first reads or skips its line, with
// the picture drawn so far.
TEST(PictureEqualityTest, AFaultEndsEveryWalkAtTheSameStep) {
  testing::ListingLayout layout;
  const std::string listing = testing::makeListing(ListingShape::fullSphere(10), &layout);
  const int overflow = static_cast<int>(ErrorCode::Overflow);
  struct Row {
    const char* name;
    std::size_t record;    // of 37 groups of 19
    bool horizontalDraws;  // the first row's walk skips the first group before it draws
  };
  const Row rows[] = {
      {"in the first group", 7, false},
      {"opening a group", 19 * 20, true},
      {"in an untraced row", 19 * 20 + 17, true},
      {"in the last group", 19 * 36 + 3, true},
  };
  for (const Row& row : rows) {
    std::string bytes = listing;
    std::size_t at = layout.firstRecord - 1;
    for (std::size_t k = 0; k < row.record; ++k) at = bytes.find("\r\n", at) + 2;
    bytes.replace(at, 8, "  9E+99 ");
    const View views[] = {
        {kAbove, 19, 0, row.horizontalDraws, overflow},
        {kSide, 19, 35, true, overflow},
        {kAbove, 7, 0, row.horizontalDraws, overflow},
        {kSide, 40, 0, true, overflow},
        {kSide, 32767, 0, true, overflow},
        {kAbove, 32767, 0, false, overflow},
        {kSide, 1, 0, false, overflow},
    };
    for (const View& view : views) expectSamePictures(row.name, bytes, view);
  }
}

TEST(PictureEqualityTest, TheRealListingLooksTheSameWithTheIndex) {
  const char* shared = std::getenv("RADVIEW_SHARED_DIR");
  const std::filesystem::path path =
      std::filesystem::path(shared ? shared : "") / "listings" / "dip-4n.4out";
  if (!shared || !std::filesystem::exists(path)) GTEST_SKIP() << "no shared listings";
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const View views[] = {
      {kAbove, 37, 0, true}, {kSide, 37, 0, true}, {kSide, 37, 275, true}, {kAbove, 36, 0, true}};
  for (const View& view : views) expectSamePictures("dip-4n", bytes, view);
}

}  // namespace
}  // namespace radview
