/*
 * Turns one table's records into a picture on the screen. gridOf reads the records into a grid.
 * The drawing then branches on the TablePicture: the antenna alone, a polar cut, or a spherical
 * view from the side or from above. A spherical view first settles its curve strides and caption
 * notes, then paints frame, pattern, texts, antenna and frequency in that order, so later steps
 * overwrite earlier ones. drawsAPatternLine and whyNoPatternLine answer beforehand, without a
 * screen, whether that branch would draw a line.
 */
#include "cli/picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cli/antenna_views.h"
#include "cli/messages.h"
#include "runtime/number_format.h"
#include "runtime/printable_text.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"
#include "viewer/polar_cut.h"

namespace radview {

// Walks the table's extent record by record: readRecord fills `next` with the start of the record
// after it, and hasRecord ends the loop, so the listed count serves only to reserve memory.
PatternGrid gridOf(PatternTable& table, const ListedTable& listed, std::int32_t thetaCount) {
  std::vector<GridRecord> records;
  // A negative count cast to size_t would ask for an enormous reservation, hence the floor of 0.
  records.reserve(static_cast<std::size_t>(std::max(listed.records, 0)));
  RecordStart at = table.firstRecord(listed.extent);
  while (PatternTable::hasRecord(listed.extent, at)) {
    RecordStart next;
    const PatternRecord record = table.readRecord(at, next);
    records.push_back({record.theta, record.phi, record.totalGain});
    at = next;
  }
  return PatternGrid(std::move(records), thetaCount);
}

// A step of 2 degrees gives ceil(4.99 / 2) = 3, curves 6 degrees apart; a step of 1 gives 5.
// Taking kSameAngle off first keeps a step a hair under 5, such as 4.999, at stride 1 instead of
// 2.
std::int32_t curveStrideOf(float step) {
  constexpr double kSpacing = 5;  // degrees between the curves drawn, at least
  // Written as a negation so that NaN gets stride 1 too, as do zero and negative steps.
  if (!(step > 0)) return 1;
  const double stride = std::ceil((kSpacing - kSameAngle) / static_cast<double>(step));
  // Clamped while still a double: a tiny step gives a quotient beyond int32, and casting that
  // would be undefined.
  return static_cast<std::int32_t>(std::clamp(stride, 1.0, static_cast<double>(kMostCurveStride)));
}

namespace {

// Designated initializers must keep the order in which FrameWords declares its fields, and a field
// left out here would compile without an error; the same holds for cutWordsIn.
FrameWords frameWordsIn(Language language) {
  return {
      .title = wordsOf(Message::FrameTitle, language),
      .horizontal = wordsOf(Message::FrameHorizontal, language),
      .vertical = wordsOf(Message::FrameVertical, language),
      .relativeTo = wordsOf(Message::FrameRelativeTo, language),
      .viewPoint = wordsOf(Message::FrameViewPoint, language),
      .frequency = wordsOf(Message::FrameFrequency, language),
  };
}

CutWords cutWordsIn(Language language) {
  return {
      .azimuthTitle = wordsOf(Message::CutAzimuthTitle, language),
      .elevationTitle = wordsOf(Message::CutElevationTitle, language),
      .file = wordsOf(Message::CutFile, language),
      .frequency = wordsOf(Message::CutFrequency, language),
      .gain = wordsOf(Message::CutGain, language),
      .cutAtTheta = wordsOf(Message::CutAtTheta, language),
      .cutAtPhi = wordsOf(Message::CutAtPhi, language),
      .nearest = wordsOf(Message::CutNearest, language),
      .relativeTo = wordsOf(Message::CutRelativeTo, language),
      .peakAt = wordsOf(Message::CutPeakAt, language),
      .cutHeading = wordsOf(Message::CutHeading, language),
      .cutFrontToBack = wordsOf(Message::CutFrontToBack, language),
      .cutMaximum = wordsOf(Message::CutMaximum, language),
      .noSignal = wordsOf(Message::CutNoSignal, language),
      .cutBeamwidth = wordsOf(Message::CutBeamwidth, language),
      .degrees = wordsOf(Message::CutDegrees, language),
  };
}

// The gain column's name as a caption shows it: printable ASCII, at most six characters.
std::string columnName(std::string_view name) {
  std::string ascii = asciiText(printableText(name), '?');
  // The text is ASCII by now, so cutting at six bytes cannot split a character.
  if (ascii.size() > 6) ascii.resize(6);
  return ascii;
}

// The peak the rings are relative to: the column's own, or the total gain's.
float scalePeakOf(const TablePicture& picture) {
  const ListedTable& listed = *picture.table;
  if (picture.gain == GainChoice::Total || picture.ownPeak) return listed.peakGain;
  return listed.totalPeak.gain;
}

// Curves of `count` that a stride leaves out, the first always drawn and the last when
// `lastDrawn`.
std::int32_t leftOut(std::int32_t count, std::int32_t stride, bool lastDrawn) {
  if (stride <= 1 || count <= 1) return 0;
  // 37 curves at stride 5: 36 / 5 + 1 = 8 drawn by the stride. The last, at index 36, is not among
  // them, so lastDrawn makes it 9 and 28 are left out.
  std::int32_t drawn = (count - 1) / stride + 1;
  // Added only when the stride misses the last curve, or it would be counted twice.
  if (lastDrawn && (count - 1) % stride != 0) ++drawn;
  return count - drawn;
}

struct SphericalRules {
  CurveStrides strides;
  std::vector<std::string> notes;
};

SphericalRules sphericalRulesOf(const PatternGrid& grid, const TablePicture& picture) {
  SphericalRules rules;
  const Language language = picture.language;
  // --every sets both strides alike; otherwise each follows its own step, so a grid fine in theta
  // and coarse in phi is thinned in one direction only.
  rules.strides.rowStride = picture.every.value_or(curveStrideOf(grid.thetaStep()));
  rules.strides.groupStride = picture.every.value_or(curveStrideOf(grid.phiStep()));
  // A last meridian that comes round to the first, or lies next to it, is left to the stride.
  rules.strides.lastGroup = !grid.coversFullCircle();
  // The note gives the drawn column's own peak, even when scalePeakOf sets the rings by the total
  // gain's.
  if (picture.gain != GainChoice::Total) {
    rules.notes.push_back(say(language, Message::NoteGain,
                              {columnName(picture.table->gainName),
                               fixedDecimals(captionGain(picture.table->peakGain), 2)}));
  }
  // A stride is noted only if it drops curves that the view draws: meridians from the side, theta
  // rows from above or as the mesh's parallels.
  const bool above = picture.projection == Projection::Horizontal;
  if (!above && leftOut(grid.groupCount(), rules.strides.groupStride, rules.strides.lastGroup)) {
    rules.notes.push_back(
        say(language, Message::NoteMeridians, {std::to_string(rules.strides.groupStride)}));
  }
  if ((above || picture.mesh) && leftOut(grid.thetaCount(), rules.strides.rowStride, true)) {
    rules.notes.push_back(
        say(language, Message::NoteParallels, {std::to_string(rules.strides.rowStride)}));
  }
  return rules;
}

}  // namespace

const FrameWords& frameWordsOf(Language language) {
  // Both languages are built on the first call and live until the program ends, so callers may
  // keep pointers to the result.
  static const FrameWords english = frameWordsIn(Language::English);
  static const FrameWords spanish = frameWordsIn(Language::Spanish);
  return language == Language::Spanish ? spanish : english;
}

const CutWords& cutWordsOf(Language language) {
  static const CutWords english = cutWordsIn(Language::English);
  static const CutWords spanish = cutWordsIn(Language::Spanish);
  return language == Language::Spanish ? spanish : english;
}

// Needs picture.cut and picture.table to be set.
PolarCut cutOfPicture(const PatternGrid& grid, const TablePicture& picture) {
  const bool azimuth = picture.cut->kind == CutRequest::Kind::Azimuth;
  // The default cut goes through the total gain's peak, whatever column is drawn.
  PolarCut cut = makeCut(grid, azimuth ? CutKind::Azimuth : CutKind::Elevation, picture.cut->angle,
                         picture.table->totalPeak);
  // Replaced only after makeCut has chosen the angle, so the column's own peak changes what the
  // cut is relative to, not where it passes.
  if (picture.gain != GainChoice::Total && picture.ownPeak) cut.tablePeak = grid.peak();
  return cut;
}

namespace {

DrawnCut drawCut(Screen& screen, const PatternGrid& grid, const TablePicture& picture) {
  const ListedTable& listed = *picture.table;
  const bool azimuth = picture.cut->kind == CutRequest::Kind::Azimuth;
  const PolarCut cut = cutOfPicture(grid, picture);
  const CutCaptions captions{
      .file = std::string(picture.fileName),
      .frequencyMHz = listed.frequencyAsFloat(),
      .gainColumn = listed.gainName,
      .words = &cutWordsOf(picture.language),
  };
  drawPolarCut(screen, cut, captions);
  return {cut.angle, azimuth ? grid.thetaStep() : grid.phiStep()};
}

}  // namespace

bool drawsAPatternLine(const PatternGrid& grid, const TablePicture& picture) {
  if (grid.recordCount() < 2) return false;
  if (picture.cut) {
    // Built by the same function drawCut uses, so the answer matches the cut drawn; one point
    // joined to its next is enough.
    const PolarCut cut = cutOfPicture(grid, picture);
    return std::find(cut.joinsNext.begin(), cut.joinsNext.end(), true) != cut.joinsNext.end();
  }
  if (picture.projection == Projection::Horizontal) return grid.groupCount() >= 2;
  // A meridian needs two theta rows; with the mesh, a parallel through two phi groups will do.
  return grid.thetaCount() >= 2 || (picture.mesh && grid.groupCount() >= 2);
}

std::optional<Message> whyNoPatternLine(const PatternGrid& grid, const TablePicture& picture) {
  // The antenna alone draws no pattern.
  if (picture.structureOnly) return std::nullopt;
  if (drawsAPatternLine(grid, picture)) return std::nullopt;
  // Tested before the view, since a single record draws no line in any of them.
  if (grid.recordCount() < 2) return Message::NoLineOfOneRecord;
  if (picture.cut) {
    return picture.cut->kind == CutRequest::Kind::Azimuth ? Message::NoLineInAzimuthCut
                                                          : Message::NoLineInElevationCut;
  }
  if (picture.projection == Projection::Horizontal) return Message::NoLineFromAbove;
  return Message::NoLineInSideView;
}

std::optional<DrawnCut> drawTablePicture(Screen& screen, const PatternGrid& grid,
                                         const TablePicture& picture) {
  // Comes before any use of picture.table here, which is null in a picture made by
  // CommandLineRun::blockPictureOf.
  if (picture.structureOnly) {
    drawAntennaAlone(screen, picture);
    return std::nullopt;
  }
  // A cut ends here: its captions carry the frequency themselves, and showStructure and
  // showFrequency have no effect on it.
  if (picture.cut) return drawCut(screen, grid, picture);
  const SphericalRules spherical = sphericalRulesOf(grid, picture);
  const FrameRules frame{
      .captions = FrameCaptions::CommandLine,
      .words = &frameWordsOf(picture.language),
      .notes = spherical.notes,
  };
  // The frame, the tracer and the texts must all get this same peak, or the curves would not fit
  // the ring labels.
  const float peak = scalePeakOf(picture);
  drawFrame(screen, picture.projection, peak, picture.azimuth, picture.theta, frame);
  const GridTarget target{grid, screen};
  if (picture.projection == Projection::Horizontal) {
    const HorizontalRules rules{
        .everyThetaRow = true,
        .closeRings = grid.closesWithStep(),
        .strides = spherical.strides,
    };
    traceHorizontal(target, peak, rules);
  } else {
    const SideViewRules rules{
        .parallels = picture.mesh,
        .closeRings = picture.mesh && grid.closesWithStep(),
        .depthCue = picture.depth,
        .strides = spherical.strides,
    };
    traceFromViewPoint(target, peak, {picture.azimuth, picture.theta}, rules);
  }
  // Repeated after tracing because the curves may have run over the texts.
  printFrameTexts(screen, picture.projection, peak, picture.azimuth, picture.theta, frame);
  // After the texts, which repaint their cells whole: the antenna's centre shares one with a
  // letter.
  if (picture.showStructure) drawAntennaInPattern(screen, picture);
  // A table without a frequency gets no caption, even when showFrequency is set.
  if (const std::optional<float> megahertz = picture.table->frequencyAsFloat();
      picture.showFrequency && megahertz) {
    printFrequencyCaption(screen, *megahertz, frame);
  }
  return std::nullopt;
}

}  // namespace radview
