// The picture of a polar cut, pixel for pixel, against a reference drawn here with the screen's
// primitives: the scale (circles, spokes and their labels), the curve between the projections of
// the records worked out here, closed on a full circle, the marker on the maximum, and the
// captions; and the single-cut tables drawn as their cut without being asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "runtime/number_format.h"
#include "tests/raster/screen/pixels.h"
#include "tests/support/raster.h"
#include "tests/viewer/figures/grids.h"
#include "tests/viewer/figures/listed_table.h"
#include "viewer/figures_of_merit.h"
#include "viewer/plot_frame.h"
#include "viewer/polar_cut.h"

namespace radview {
namespace {

using testing::Axis;
using testing::coneBeam;
using testing::gridOf;
using testing::PixelSet;

constexpr std::uint8_t kGreen = 2, kGrey = 7, kYellow = 14, kWhite = 15;

struct PlacedText {
  int row, column;
  std::string text;
  std::uint8_t colour;
};

// The captions' words, as the command line's Spanish has them.
constexpr CutWords kWords{
    .azimuthTitle = "POST-PROCESADOR DE NEC2 - Corte Azimutal",
    .elevationTitle = "POST-PROCESADOR DE NEC2 - Corte de Elevacion",
    .file = "Archivo: {0}",
    .frequency = "Frecuencia: {0}",
    .gain = "Ganancia: {0}",
    .cutAtTheta = "Corte en theta={0}",
    .cutAtPhi = "Corte en phi={0}",
    .nearest = "(el mas cercano a {0})",
    .relativeTo = "Diagrama relativo a: {0} dBi",
    .peakAt = "Maximo en theta={0} phi={1}",
    .cutHeading = "En este corte:",
    .cutFrontToBack = "F/B {0}",
    .cutMaximum = "max {0} dBi en {1}={2}",
    .noSignal = "ninguna senal",
    .cutBeamwidth = "ancho -3 dB {0}",
    .degrees = "{0} grados",
};

CutCaptions captionsOf(std::string file, std::optional<float> frequency, std::string column) {
  return {std::move(file), frequency, std::move(column), &kWords};
}

// ---------------------------------------------------------------------------------------------
// What the picture should hold, from the rules of the cut.

struct ExpectedPoint {
  float angle;
  float gain;
  std::size_t order;  // in the table
};

bool sameAngle(double a, double b) {
  return circularDistance(a, b) < 0.005;
}

// The records of the cut and their angles in the plot: for an azimuth cut at theta T the
// records of theta T and -T, at phi (at phi + 180 when their theta lies beyond the pole); for
// an elevation cut in the plane of phi P those of phi P at theta and of P + 180 at -theta.
// One point per angle, the larger gain kept.
std::vector<ExpectedPoint> expectedPoints(const PatternGrid& grid, CutKind kind, double angle) {
  std::vector<ExpectedPoint> points;
  const auto records = grid.records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const GridRecord& r = records[i];
    double a = 0;
    if (kind == CutKind::Azimuth) {
      if (!sameAngle(r.theta, angle) && !sameAngle(r.theta, -angle)) continue;
      const bool beyond = std::sin(testing::radiansOf(r.theta)) < -1e-9;
      a = std::fmod(r.phi + (beyond ? 180.0 : 0.0) + 720, 360);
    } else {
      if (sameAngle(r.phi, angle)) {
        a = r.theta;
      } else if (sameAngle(r.phi, angle + 180)) {
        a = -static_cast<double>(r.theta);
      } else {
        continue;
      }
      a = std::fmod(a + 720, 360);
      if (a > 180) a -= 360;
    }
    points.push_back({static_cast<float>(a), r.gain, i});
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& p, const auto& q) { return p.angle < q.angle; });
  std::vector<ExpectedPoint> merged;
  for (const ExpectedPoint& p : points) {
    if (!merged.empty() && sameAngle(p.angle, merged.back().angle)) {
      if (p.gain > merged.back().gain) merged.back() = p;
      continue;
    }
    merged.push_back(p);
  }
  if (merged.size() > 1 && sameAngle(merged.front().angle, merged.back().angle)) {
    if (merged.back().gain > merged.front().gain) merged.front() = merged.back();
    merged.pop_back();
  }
  return merged;
}

// r = 200 × 10^((g − peak) / 40), the scale and the radius held as 32-bit floats.
FloatPoint projected(CutKind kind, float angle, float gain, float peak) {
  const float scale = static_cast<float>(
      std::pow(10.0, (static_cast<double>(gain) - static_cast<double>(peak)) / 40));
  const double r = static_cast<float>(200 * static_cast<double>(scale));
  const double a = static_cast<double>(angle) * std::numbers::pi / 180;
  if (kind == CutKind::Azimuth) {
    return {static_cast<float>(320 + r * std::cos(a)), static_cast<float>(240 - r * std::sin(a))};
  }
  return {static_cast<float>(320 + r * std::sin(a)), static_cast<float>(240 - r * std::cos(a))};
}

int rounded(float v) {
  return static_cast<int>(std::nearbyint(v));  // halves to the even neighbour
}

struct Curve {
  PixelSet pixels;
  std::optional<testing::Pixel> maximum;
  std::size_t segments = 0;
};

// Segments between neighbours one grid step apart, and from the last point to the first when
// they are too.
Curve expectedCurve(const PatternGrid& grid, CutKind kind, double angle, double step) {
  Curve curve;
  const std::vector<ExpectedPoint> points = expectedPoints(grid, kind, angle);
  if (points.empty()) return curve;
  const float peak = grid.peak()->gain;
  std::vector<FloatPoint> at;
  for (const ExpectedPoint& p : points) at.push_back(projected(kind, p.angle, p.gain, peak));
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n && n > 1; ++i) {
    const std::size_t j = (i + 1) % n;
    const double gap = std::fmod(points[j].angle - points[i].angle + 360.0, 360.0);
    if (gap > step + 0.01) continue;
    testing::addLine(curve.pixels, rounded(at[i].x), rounded(at[i].y), rounded(at[j].x),
                     rounded(at[j].y));
    ++curve.segments;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const ExpectedPoint &p = points[i], &b = points[best];
    if (p.gain > b.gain || (p.gain == b.gain && p.order < b.order)) best = i;
  }
  curve.maximum = testing::Pixel{rounded(at[best].x), rounded(at[best].y)};
  return curve;
}

// The labels of the scale: the circles' just above the axis, clear of every circle; the
// spokes' in degrees round the outer circle; the phi of the two half-planes of an elevation cut
// under the horizon's labels.
std::vector<PlacedText> scaleTexts(CutKind kind, float planePhi) {
  std::vector<PlacedText> texts = {
      {15, 63, "-3", kGreen},
      {15, 59, "-6", kGreen},
      {15, 54, "-12", kGreen},
      {15, 48, "-24", kGreen},
  };
  struct Spoke {
    int row, column;
    const char* azimuth;
    int elevationColumn;
    const char* elevation;
  };
  const Spoke spokes[] = {
      {15, 67, "0", 67, "90"},    {9, 63, "30", 63, "60"},    {4, 53, "60", 53, "30"},
      {2, 40, "90", 40, "0"},     {4, 26, "120", 27, "30"},   {9, 16, "150", 17, "60"},
      {15, 13, "180", 14, "90"},  {22, 16, "210", 16, "120"}, {27, 26, "240", 26, "150"},
      {29, 39, "270", 39, "180"}, {27, 53, "300", 53, "150"}, {22, 63, "330", 63, "120"},
  };
  for (const Spoke& s : spokes) {
    if (kind == CutKind::Azimuth) {
      texts.push_back({s.row, s.column, s.azimuth, kGreen});
    } else {
      texts.push_back({s.row, s.elevationColumn, s.elevation, kGreen});
    }
  }
  if (kind == CutKind::Elevation) {
    const std::string right = "phi=" + fixedDecimals(planePhi, 1);
    const std::string left = "phi=" + fixedDecimals(std::fmod(planePhi + 180.0, 360.0), 1);
    texts.push_back({16, 67, right, kGreen});
    texts.push_back({16, 16 - static_cast<int>(left.size()), left, kGreen});  // ends in 15
  }
  return texts;
}

// The captions, in grey: the title, the file, frequency and column at the top left, the cut's
// angle (and the angle asked for) at the top right, the table's peak at the bottom left, the
// cut's own figures below their heading at the bottom right, each ending in column 79.
struct Captions {
  std::string file, frequency, column, cutAngle, nearest, relative, peak, frontToBack, beamwidth;
};

// The cut's maximum as its caption names it: the first point of the largest gain among those
// the cut holds (expectedPoints), its gain rounded down to hundredths as every caption's gain
// is, its angle in the plot.
std::string maximumCaption(const PatternGrid& grid, CutKind kind, double angle) {
  const std::vector<ExpectedPoint> points = expectedPoints(grid, kind, angle);
  if (points.empty()) return "";
  const ExpectedPoint* best = &points.front();
  for (const ExpectedPoint& p : points) {
    if (p.gain > best->gain || (p.gain == best->gain && p.order < best->order)) best = &p;
  }
  return "max " + fixedDecimals(captionGain(best->gain), 2) + " dBi en " +
         (kind == CutKind::Azimuth ? "phi=" : "theta=") + fixedDecimals(best->angle, 1);
}

std::vector<PlacedText> captionTexts(CutKind kind, const Captions& c, const std::string& maximum) {
  std::vector<PlacedText> texts = {
      {1, 14,
       kind == CutKind::Azimuth ? "POST-PROCESADOR DE NEC2 - Corte Azimutal"
                                : "POST-PROCESADOR DE NEC2 - Corte de Elevacion",
       kGrey},
      {2, 2, c.file, kGrey},
      {3, 2, c.frequency, kGrey},
      {4, 2, c.column, kGrey},
      {2, 50, c.cutAngle, kGrey},
      {3, 50, c.nearest, kGrey},
      {28, 2, c.relative, kGrey},
      {29, 2, c.peak, kGrey},
  };
  const std::string figures[] = {"En este corte:", c.frontToBack, maximum, c.beamwidth};
  for (int k = 0; k < 4; ++k) {
    const int length = static_cast<int>(figures[k].size());
    texts.push_back({26 + k, 80 - length, figures[k], kGrey});
  }
  std::erase_if(texts, [](const PlacedText& t) { return t.text.empty(); });
  return texts;
}

// The reference: the scale, the curve, the marker and the texts, drawn and printed in that
// order on a screen of its own.
Picture referencePicture(const Curve& curve, const std::vector<PlacedText>& texts) {
  testing::GraphicsScreen reference;
  Screen& s = reference.screen;
  s.setColor(kGrey);
  s.drawCircle(IntPoint{320, 240}, 200);
  s.setColor(kGreen);
  for (float r : {168.0f, 142.0f, 100.0f, 50.0f}) s.drawCircle(IntPoint{320, 240}, r);
  const IntPoint spokes[][2] = {
      {{320, 40}, {320, 440}}, {{120, 240}, {520, 240}}, {{420, 413}, {220, 67}},
      {{420, 67}, {220, 413}}, {{493, 340}, {147, 140}}, {{493, 140}, {147, 340}},
  };
  for (const auto& spoke : spokes) s.drawLine(spoke[0], spoke[1]);
  s.setColor(kWhite);
  for (const testing::Pixel& p : curve.pixels) {
    const IntPoint at{static_cast<std::int16_t>(p.first), static_cast<std::int16_t>(p.second)};
    s.drawLine(at, at);
  }
  if (curve.maximum) {
    s.setColor(kYellow);
    s.drawCircle(IntPoint{static_cast<std::int16_t>(curve.maximum->first),
                          static_cast<std::int16_t>(curve.maximum->second)},
                 3);
  }
  for (const PlacedText& t : texts) {
    s.setColor(t.colour);
    s.locate(static_cast<std::int16_t>(t.row), static_cast<std::int16_t>(t.column));
    s.printText(t.text, false);
  }
  return s.picture();
}

// ---------------------------------------------------------------------------------------------

struct PictureRow {
  std::string name;
  PatternGrid grid;
  CutKind kind;
  std::optional<float> asked;
  CutCaptions given;
  // What the cut should be: its theta row or phi plane, the grid step along it.
  double angle;
  double step;
  Captions captions;
};

PatternGrid listed(const std::string& name, int column) {
  return testing::gridOfColumn(testing::readListedTable(std::string(RADVIEW_SOURCE_DIR) +
                                                        "/tests/viewer/figures/fixtures/" + name),
                               column);
}

const std::vector<PictureRow>& pictureRows() {
  static const std::vector<PictureRow> rows = {
      {"Yagi, azimuth, full circle", listed("yagi.out", 2), CutKind::Azimuth, std::nullopt,
       captionsOf("yagi.out", 14.15f, "TOTAL"), 90, 10,
       Captions{"Archivo: yagi.out", "Frecuencia: 14.150 MHz", "Ganancia: TOTAL",
                "Corte en theta=90.0", "", "Diagrama relativo a: 8.49 dBi",
                "Maximo en theta=90.0 phi=0.0", "F/B 14.80 dB", "ancho -3 dB 61.5 grados"}},
      // Asked for phi 47: the plane of 50 and 230, where the first column peaks; a long name
      // keeps its end.
      {"Yagi, elevation, nearest plane", listed("yagi.out", 0), CutKind::Elevation, 47.0f,
       captionsOf("some/long/path/to/the/listings/yagi-elements.out", std::nullopt, "VERTC"), 50, 5,
       Captions{"Archivo: ...ings/yagi-elements.out", "", "Ganancia: VERTC", "Corte en phi=50.0",
                "(el mas cercano a 47.0)", "Diagrama relativo a: -3.02 dBi",
                "Maximo en theta=40.0 phi=50.0", "F/B 27.57 dB", "ancho -3 dB 53.1 grados"}},
      {"ground plane, elevation over the horizon", listed("vertical.out", 2), CutKind::Elevation,
       std::nullopt, captionsOf("vertical.out", 14.15f, "TOTAL"), 0, 5,
       Captions{"Archivo: vertical.out", "Frecuencia: 14.150 MHz", "Ganancia: TOTAL",
                "Corte en phi=0.0", "", "Diagrama relativo a: 0.55 dBi",
                "Maximo en theta=70.0 phi=0.0", "F/B 0.00 dB", "ancho -3 dB 34.1 grados"}},
      // Half a circle: no segment back from 180 to 0, and nothing behind phi 90.
      {"azimuth, phi 0…180", gridOf(testing::kTheta0To180, Axis{0, 5, 37}, coneBeam(90, 90, 0.35)),
       CutKind::Azimuth, std::nullopt, captionsOf("half.out", 300.0f, "MAJOR"), 90, 5,
       Captions{"Archivo: half.out", "Frecuencia: 300.000 MHz", "Ganancia: MAJOR",
                "Corte en theta=90.0", "", "Diagrama relativo a: 0.00 dBi",
                "Maximo en theta=90.0 phi=90.0", "F/B -", "ancho -3 dB 17.1 grados"}},
      // The classic engine's theta -180…0: asked for the horizon, theta 90, the row of -90,
      // drawn at phi + 180.
      {"azimuth of theta -180…0",
       gridOf(testing::kThetaMinus180To0, testing::kPhi0To360, coneBeam(80, 30, 0.2, 2.5)),
       CutKind::Azimuth, 90.0f, captionsOf("dip-4n.4out", 600.0f, "HOR."), -90, 5,
       Captions{"Archivo: dip-4n.4out", "Frecuencia: 600.000 MHz", "Ganancia: HOR.",
                "Corte en theta=-90.0", "", "Diagrama relativo a: 2.50 dBi",
                "Maximo en theta=-80.0 phi=210.0", "F/B 32.00 dB", "ancho -3 dB 46.0 grados"}},
      {"elevation of a hemisphere, peak at the horizon",
       gridOf(testing::kTheta0To90, testing::kPhi0To355, coneBeam(90, 200, 0.1, -1.234f)),
       CutKind::Elevation, std::nullopt, captionsOf("antena-\xc3\xb1\x1b[2J.out", 7.1f, "TOTAL"),
       200, 5,
       Captions{"Archivo: antena-??[2J.out", "Frecuencia: 7.100 MHz", "Ganancia: TOTAL",
                "Corte en phi=200.0", "", "Diagrama relativo a: -1.24 dBi",
                "Maximo en theta=90.0 phi=200.0", "F/B 18.00 dB", "ancho -3 dB -"}},
      {"one record", PatternGrid({{90, 45, -3}}, 1), CutKind::Azimuth, std::nullopt,
       captionsOf("one.out", std::nullopt, "TOTAL"), 90, 0,
       Captions{"Archivo: one.out", "", "Ganancia: TOTAL", "Corte en theta=90.0", "",
                "Diagrama relativo a: -3.00 dBi", "Maximo en theta=90.0 phi=45.0", "F/B -",
                "ancho -3 dB -"}},
  };
  return rows;
}

TEST(CutPicture, EveryPixel) {
  for (const PictureRow& row : pictureRows()) {
    SCOPED_TRACE(row.name);
    const PolarCut cut = makeCut(row.grid, row.kind, row.asked);
    ASSERT_EQ(cut.angle, static_cast<float>(row.angle));
    const Curve curve = expectedCurve(row.grid, row.kind, row.angle, row.step);

    // The points where the test projects them.
    ASSERT_EQ(cut.points.size(), expectedPoints(row.grid, row.kind, row.angle).size());
    for (const CutPoint& p : cut.points) {
      const FloatPoint at = cutPointPosition(cut, p);
      const FloatPoint want = projected(row.kind, p.angle, p.gain, row.grid.peak()->gain);
      EXPECT_EQ(at.x, want.x);
      EXPECT_EQ(at.y, want.y);
    }

    std::vector<PlacedText> texts =
        captionTexts(row.kind, row.captions, maximumCaption(row.grid, row.kind, row.angle));
    for (const PlacedText& t : scaleTexts(row.kind, static_cast<float>(row.angle))) {
      texts.push_back(t);
    }
    testing::GraphicsScreen screen;
    drawPolarCut(screen.screen, cut, row.given);
    EXPECT_TRUE(testing::samePicture(screen.screen.picture(), referencePicture(curve, texts),
                                     "cut_picture"));
    EXPECT_EQ(screen.screen.currentColor(), kWhite);
  }
}

TEST(CutPicture, ClosedOnlyOnTheFullCircle) {
  // Phi 0…355 closes with the segment from 355 back to 0; phi 0…180 stays open.
  struct Row {
    Axis phi;
    std::size_t segments;
    bool fullCircle;
  };
  const Row rows[] = {
      {testing::kPhi0To355, 72, true}, {testing::kPhi0To360, 72, true}, {{0, 5, 37}, 36, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.phi.count);
    // The beam at phi 90 keeps the marker away from the closing segment near phi 0.
    const PatternGrid grid = gridOf(testing::kTheta0To180, row.phi, coneBeam(90, 90, 0.1));
    const PolarCut cut = makeCut(grid, CutKind::Azimuth);
    EXPECT_EQ(cut.fullCircle, row.fullCircle);
    const Curve curve = expectedCurve(grid, CutKind::Azimuth, 90, 5);
    EXPECT_EQ(curve.segments, row.segments);
    // The segment from the last point to the first, drawn or not.
    PixelSet closing;
    const FloatPoint last = cutPointPosition(cut, cut.points.back());
    const FloatPoint first = cutPointPosition(cut, cut.points.front());
    testing::addLine(closing, rounded(last.x), rounded(last.y), rounded(first.x), rounded(first.y));
    testing::GraphicsScreen screen;
    drawPolarCut(screen.screen, cut, captionsOf("x.out", std::nullopt, "TOTAL"));
    std::size_t white = 0;
    for (const testing::Pixel& p : closing) {
      white += screen.screen.picture().at(p.first, p.second) == kWhite ? 1 : 0;
    }
    if (row.fullCircle) {
      EXPECT_EQ(white, closing.size());
    } else {
      EXPECT_LT(white, closing.size() / 4);  // only where other segments cross it
    }
  }
}

TEST(CutPicture, LabelsKeepClearOfTheScaleAndEachOther) {
  PixelSet scale;
  for (int r : {200, 168, 142, 100, 50}) testing::addCircle(scale, 320, 240, r);
  testing::addLine(scale, 320, 40, 320, 440);
  testing::addLine(scale, 120, 240, 520, 240);
  testing::addLine(scale, 420, 413, 220, 67);
  testing::addLine(scale, 420, 67, 220, 413);
  testing::addLine(scale, 493, 340, 147, 140);
  testing::addLine(scale, 493, 140, 147, 340);
  for (const PictureRow& row : pictureRows()) {
    SCOPED_TRACE(row.name);
    std::vector<PlacedText> texts =
        captionTexts(row.kind, row.captions, maximumCaption(row.grid, row.kind, row.angle));
    for (const PlacedText& t : scaleTexts(row.kind, static_cast<float>(row.angle))) {
      texts.push_back(t);
    }
    std::vector<std::vector<bool>> taken(31, std::vector<bool>(81, false));
    for (const PlacedText& t : texts) {
      SCOPED_TRACE(t.text);
      EXPECT_LE(t.column + static_cast<int>(t.text.size()) - 1, 80);
      // A blank cell between a text and the next on its row.
      for (int k = t.column; k < t.column + static_cast<int>(t.text.size()); ++k) {
        EXPECT_FALSE(taken[t.row][k]) << "column " << k;
      }
      for (int k = std::max(1, t.column - 1);
           k <= std::min(80, t.column + static_cast<int>(t.text.size())); ++k) {
        taken[t.row][k] = true;
      }
      for (int y = 16 * (t.row - 1); y < 16 * t.row; ++y) {
        for (int x = 8 * (t.column - 1); x < 8 * (t.column - 1 + static_cast<int>(t.text.size()));
             ++x) {
          EXPECT_FALSE(scale.count({x, y})) << "(" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST(CutPicture, SingleCutTablesDrawnWithoutBeingAsked) {
  // One theta row: the azimuth cut at that theta; one phi group: the elevation cut in its
  // plane, here the whole circle of theta -180…175.
  struct Row {
    std::string name;
    PatternGrid grid;
    CutKind kind;
    double angle, step;
    std::string cutAngle;
  };
  const Row rows[] = {
      {"one theta row", gridOf({75, 5, 1}, {0, 10, 36}, coneBeam(75, 120, 0.4, 6)),
       CutKind::Azimuth, 75, 10, "Corte en theta=75.0"},
      {"one phi group", gridOf({-180, 5, 72}, {30, 5, 1}, coneBeam(60, 30, 0.3, 1.5)),
       CutKind::Elevation, 30, 5, "Corte en phi=30.0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.grid.singleCut(), row.kind);
    const PolarCut cut = makeCut(row.grid, *row.grid.singleCut());
    const FiguresOfMerit figures = figuresOf(row.grid);
    testing::GraphicsScreen screen;
    drawPolarCut(screen.screen, cut, captionsOf("cut.out", std::nullopt, "TOTAL"));

    const CutFigures own = cutFiguresOf(cut);
    Captions captions{
        "Archivo: cut.out",
        "",
        "Ganancia: TOTAL",
        row.cutAngle,
        "",
        "Diagrama relativo a: " + fixedDecimals(figures.peak->gain, 2) + " dBi",
        "Maximo en theta=" + fixedDecimals(figures.peak->theta, 1) +
            " phi=" + fixedDecimals(figures.peak->phi, 1),
        own.frontToBack ? "F/B " + fixedDecimals(*own.frontToBack, 2) + " dB" : "F/B -",
        own.beamwidth ? "ancho -3 dB " + fixedDecimals(*own.beamwidth, 1) + " grados"
                      : "ancho -3 dB -"};
    std::vector<PlacedText> texts =
        captionTexts(row.kind, captions, maximumCaption(row.grid, row.kind, row.angle));
    for (const PlacedText& t : scaleTexts(row.kind, static_cast<float>(row.angle))) {
      texts.push_back(t);
    }
    const Curve curve = expectedCurve(row.grid, row.kind, row.angle, row.step);
    EXPECT_EQ(curve.segments, row.kind == CutKind::Azimuth ? 36u : 72u);
    EXPECT_TRUE(testing::samePicture(screen.screen.picture(), referencePicture(curve, texts),
                                     "single_cut"));
  }
}

TEST(CutPicture, EmptyTableDrawsTheScaleAlone) {
  const PatternGrid empty({}, 19);
  testing::GraphicsScreen screen;
  drawPolarCut(screen.screen, makeCut(empty, CutKind::Elevation), captionsOf("", std::nullopt, ""));
  Captions captions{"Archivo: ", "", "Ganancia: ", "Corte en phi=0.0", "",
                    "",          "", "F/B -",      "ancho -3 dB -"};
  std::vector<PlacedText> texts = captionTexts(CutKind::Elevation, captions, "");
  for (const PlacedText& t : scaleTexts(CutKind::Elevation, 0)) texts.push_back(t);
  EXPECT_TRUE(
      testing::samePicture(screen.screen.picture(), referencePicture({}, texts), "empty_cut"));
}

}  // namespace
}  // namespace radview
