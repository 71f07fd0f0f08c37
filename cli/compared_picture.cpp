/*
 * Draws every pattern of a comparison into one picture and builds the text of its legend lines.
 * One entry point takes the patterns, ring scale and reference from the prepared listings and then
 * splits in two: a cut view slices each grid at one common angle and returns early, while a
 * spherical view lays the frame, traces each grid over it, then adds texts, antenna and legend.
 * The listings are only read, so the same ones can be drawn again with another view. A pattern's
 * position in the list picks its colour in both branches.
 */
#include "cli/compared_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cli/antenna_views.h"
#include "cli/picture.h"
#include "cli/run.h"
#include "raster/screen.h"
#include "runtime/number_format.h"
#include "viewer/compared_cuts.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"
#include "viewer/plot_style.h"
#include "viewer/polar_cut.h"

namespace radview {

namespace {

// The frequency with the digits it needs, up to six significant.
std::string megahertz(float value) {
  char text[32];
  // Six significant digits hide the float's rounding: 14.2 is held as about 14.1999998 and still
  // prints as 14.2.
  std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
  return text;
}

// A co,cross request has its own flag, so a test of the gains list alone would miss it.
bool columnsCompared(const CommandLine& line) {
  return line.coCross || !line.gains.empty();
}

// The grid as the spherical views' tracer draws it on `scale` with the reference as its peak:
// each gain moved to where 10^(dB/40) puts the scale's radius.
PatternGrid onScale(const PatternGrid& grid, const RingScale& scale) {
  // Works on a copy because the listings keep the real gains, which peaks, captions and later
  // redraws still need.
  std::vector<GridRecord> records(grid.records().begin(), grid.records().end());
  for (GridRecord& record : records) {
    // On the Sqrt scale a gain that is not beyond the outer ring stays as it is, since the
    // tracer's own law already puts it at the right radius.
    if (scale.kind == RingKind::Sqrt && !scale.beyondOuterRing(record.gain)) continue;
    // The floor keeps log10 away from zero, which would give minus infinity; a gain at the centre
    // ends up finite but far below the reference.
    const double fraction = std::max(scale.fraction(record.gain), 1e-12);
    // Inverts the tracer's law: a fraction of 0.5 becomes about 12.04 dB below the reference,
    // which 10^(dB/40) turns back into 0.5. A fraction of 1 gives the reference itself.
    record.gain = static_cast<float>(scale.reference + kDbDivisor * std::log10(fraction));
  }
  return PatternGrid(std::move(records), grid.thetaCount());
}

// Draws the first listing's antenna as its single picture draws it inside the view, with the
// fed segments, ground and, for --currents, currents of the first pattern's table.
void drawFirstAntenna(Screen& screen, const ComparedListings& listings, const ComparedView& view) {
  // Needs at least one pattern, as front() is taken unchecked.
  const CommandLineRun& run = listings.run(0);
  const ComparedPattern& first = listings.patterns().front();
  // Pattern tables count from 1 and the run's tables from 0, so table 1 is element 0.
  TablePicture picture = run.pictureOf(run.tables()[first.table - 1], first.grid);
  // The view replaces whatever the picture was made with, so that the antenna is seen from the
  // same side as the curves around it.
  picture.projection = view.projection;
  picture.azimuth = view.azimuth;
  picture.theta = view.theta;
  picture.currents = listings.commandLine().currents;
  drawAntennaInPattern(screen, picture);
}

// An azimuth cut runs round at a fixed theta and an elevation cut lies at a fixed phi, so the
// caption names the angle that is held.
std::string cutAngleCaption(Language language, CutKind kind, float angle) {
  return say(language, kind == CutKind::Azimuth ? Message::CutAtTheta : Message::CutAtPhi,
             {fixedDecimals(angle, 1)});
}

}  // namespace

std::string legendDetailOf(const ComparedPattern& pattern, bool withColumn) {
  std::string text = " t" + std::to_string(pattern.table);
  if (pattern.frequencyMHz) text += " " + megahertz(*pattern.frequencyMHz) + " MHz";
  if (withColumn) text += " " + pattern.gainName;
  return text;
}

std::optional<float> drawComparedPicture(Screen& screen, const ComparedListings& listings,
                                         const ComparedView& view) {
  const CommandLine& line = listings.commandLine();
  const Language language = line.language;
  const std::vector<ComparedPattern>& patterns = listings.patterns();
  const RingScale scale = listings.scale();
  const bool withColumn = columnsCompared(line);
  // Judged by the peak of each whole grid, not of the cut shown; a grid without a peak never
  // counts as beyond.
  const bool beyond = std::any_of(patterns.begin(), patterns.end(), [&](const auto& pattern) {
    return pattern.grid.peak() && scale.beyondOuterRing(pattern.grid.peak()->gain);
  });
  const std::optional<float> discrimination = listings.crossPolarDiscrimination();
  const std::string reference =
      say(language, Message::OuterRing,
          {fixedDecimals(captionGain(scale.reference), 2), std::string(ringWord(scale.kind))});
  if (view.cut) {
    const CutKind kind =
        view.cut->kind == CutRequest::Kind::Azimuth ? CutKind::Azimuth : CutKind::Elevation;
    const ComparedPattern& first = patterns.front();
    // One angle serves all the patterns: the one asked for, else the first pattern's, so the
    // curves stay comparable even where the others peak elsewhere.
    const float angle = view.cut->angle.value_or(
        kind == CutKind::Azimuth ? first.azimuthCutAngle : first.elevationCutAngle);
    std::vector<ComparedCut> cuts;
    for (std::size_t k = 0; k < patterns.size(); ++k) {
      // The modulo starts the colours over after kMostPatterns and keeps the index below it.
      cuts.push_back({makeCut(patterns[k].grid, kind, angle), kPatternColours[k % kMostPatterns],
                      std::string(fileNameOf(patterns[k].file)),
                      legendDetailOf(patterns[k], withColumn)});
    }
    // Title angle, reason and return value all come from this cut, which holds the angle really
    // drawn. The reference stays valid because cuts no longer grows.
    const PolarCut& firstCut = cuts.front().cut;
    ComparedCaptions captions{
        .title = std::string(wordsOf(
            kind == CutKind::Azimuth ? Message::CutAzimuthTitle : Message::CutElevationTitle,
            language)),
        .cutAngle = cutAngleCaption(language, kind, firstCut.angle),
        .cutReason =
            view.cut->angle
                ? (firstCut.asked
                       ? say(language, Message::CutNearest, {fixedDecimals(*firstCut.asked, 1)})
                       : std::string())
                : std::string(wordsOf(patterns.size() > 1 ? Message::AtFirstPeak : Message::AtPeak,
                                      language)),
        .reference = reference,
        .beyond = beyond ? std::string(wordsOf(Message::BeyondOuterRing, language)) : "",
        .figure = discrimination
                      ? say(language, Message::Discrimination, {fixedDecimals(*discrimination, 2)})
                      : std::string(),
    };
    drawComparedCuts(screen, cuts, scale, captions);
    return firstCut.angle;
  }
  const FrameRules frame{
      .captions = FrameCaptions::CommandLine,
      .words = &frameWordsOf(language),
      .rings = &scale,
  };
  // Frame first, curves next, texts last: printFrameTexts below takes the same view and rules so
  // that its words match these rings.
  drawFrame(screen, view.projection, scale.reference, view.azimuth, view.theta, frame);
  for (std::size_t k = 0; k < patterns.size(); ++k) {
    // Each pattern is traced with the common reference as its peak instead of its own, which keeps
    // a weaker pattern visibly smaller.
    const PatternGrid grid = onScale(patterns[k].grid, scale);
    const GridTarget target{grid, screen};
    // Dense grids thinned as the single picture's are: curves at least 5 degrees apart.
    const CurveStrides strides{
        .rowStride = line.every.value_or(curveStrideOf(grid.thetaStep())),
        .groupStride = line.every.value_or(curveStrideOf(grid.phiStep())),
        .lastGroup = !grid.coversFullCircle(),
    };
    screen.setColor(kPatternColours[k % kMostPatterns]);
    if (view.projection == Projection::Horizontal) {
      const HorizontalRules rules{
          .everyThetaRow = true, .closeRings = grid.closesWithStep(), .strides = strides};
      traceHorizontal(target, scale.reference, rules);
    } else {
      // Seen from the side, parallels appear only with the mesh, so the closing of rings depends
      // on it too; the view from above always has its theta rows.
      const SideViewRules rules{.parallels = view.mesh,
                                .closeRings = view.mesh && grid.closesWithStep(),
                                .strides = strides};
      traceFromViewPoint(target, scale.reference, {view.azimuth, view.theta}, rules);
    }
  }
  printFrameTexts(screen, view.projection, scale.reference, view.azimuth, view.theta, frame);
  // After the texts, as the single picture draws it.
  if (view.structure) drawFirstAntenna(screen, listings, view);
  // The legend takes the same entries as the cut picture, but only colour and texts matter here,
  // so the cut itself is left empty.
  std::vector<ComparedCut> legend;
  for (std::size_t k = 0; k < patterns.size(); ++k) {
    legend.push_back({PolarCut{}, kPatternColours[k % kMostPatterns],
                      std::string(fileNameOf(patterns[k].file)),
                      legendDetailOf(patterns[k], withColumn)});
  }
  printLegend(screen, legend);
  // The frame's caption gives the reference; below it, whether a pattern lies beyond it.
  screen.setColor(palette::kLightGrey);
  if (beyond) {
    screen.locate(30, 2);
    screen.printText(wordsOf(Message::BeyondOuterRing, language), false);
  }
  screen.setColor(palette::kBrightWhite);
  // No angle tells the caller that no cut was drawn.
  return std::nullopt;
}

}  // namespace radview
