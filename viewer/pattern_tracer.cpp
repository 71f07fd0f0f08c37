#include "viewer/pattern_tracer.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "runtime/runtime_error.h"
#include "viewer/plot_style.h"
#include "viewer/projection_memo.h"
#include "viewer/record_cursor.h"
#include "viewer/trailing_pen.h"

namespace radview {

namespace {

constexpr float kFullTurn = 6.28319f;  // not the exact 2π: the pictures depend on this value
constexpr double kDegreesPerTurn = 360;
constexpr double kFullRadius = kPlotRadius;
constexpr double kCentreX = kPlotCentre.x;
constexpr double kCentreY = kPlotCentre.y;
// Sine and cosine of larger arguments raise Illegal function call instead of returning values
// that have lost all precision.
constexpr double kLargestAngle = 2147483648.0;  // 2^31 radians

// Every value the viewer keeps is a 32-bit float; one that does not fit is an overflow, and
// a NaN (an invalid operation) is reported the same way.
float stored(double value) {
  float result = static_cast<float>(value);
  if (std::isnan(value) || std::isinf(result)) raiseError(ErrorCode::Overflow);
  return result;
}

}  // namespace

float degreesToRadians(float degrees) {
  return stored((static_cast<double>(degrees) * static_cast<double>(kFullTurn)) / kDegreesPerTurn);
}

float gainScale(float gain, float peakGain) {
  double exponent = (static_cast<double>(gain) - static_cast<double>(peakGain)) / kDbDivisor;
  return stored(std::pow(10.0, exponent));
}

float gainToRadius(float gain, float peakGain) {
  return stored(kFullRadius * gainScale(gain, peakGain));
}

namespace {

// The sine and cosine of an angle in radians, or the error that asking for either raises. Kept
// as a value so that the memos can cache it; the error is raised only where a projection uses
// it, the step at which direct evaluation would raise it.
struct Trig {
  double sin = 0;
  double cos = 0;
  // The ErrorCode, or 0. An int rather than std::optional, so that copies of the struct are
  // whole-word loads and stores: a byte store of an optional's flag read back by a wider load
  // misses store-to-load forwarding and stalls.
  std::int32_t refused = 0;
};

Trig trigOf(double radians) {
  auto refusedWith = [](ErrorCode code) { return Trig{0, 0, static_cast<std::int32_t>(code)}; };
  if (std::isnan(radians)) return refusedWith(ErrorCode::Overflow);
  if (std::fabs(radians) > kLargestAngle) return refusedWith(ErrorCode::IllegalFunctionCall);
  return {std::sin(radians), std::cos(radians), 0};
}

// An angle of the table in degrees as the projections use it: converted to radians at once,
// which raises Overflow when the result does not fit a float, then its sine and cosine.
Trig angleOf(float degrees) {
  return trigOf(degreesToRadians(degrees));
}

void requireTrig(const Trig& first, const Trig& second) {
  if (first.refused != 0) raiseError(static_cast<ErrorCode>(first.refused));
  if (second.refused != 0) raiseError(static_cast<ErrorCode>(second.refused));
}

// The arithmetic of one projection, computed afresh every time.
struct DirectMath {
  float peakGain;
  float viewRadians;
  Trig angle(float degrees) { return angleOf(degrees); }
  Trig turned(float phiDegrees) {
    return trigOf(static_cast<double>(degreesToRadians(phiDegrees)) -
                  static_cast<double>(viewRadians));
  }
  float scale(float gain) { return gainScale(gain, peakGain); }
};

#if defined(RADVIEW_NO_PROJECTION_MEMO)
// A build that measures what the memo is worth (RADVIEW_FAST_PATH_OFF).
using WalkMath = DirectMath;
#else
// The same arithmetic memoised for a whole walk: a table's theta and phi values repeat in every
// group and row, and its gains, printed to two decimals, repeat too.
class WalkMath {
 public:
  WalkMath(float peakGain, float viewRadians) : peakGain_(peakGain), viewRadians_(viewRadians) {}
  Trig angle(float degrees) { return angles_(degrees, angleOf); }
  Trig turned(float phiDegrees) {
    return turned_(phiDegrees, [this](float phi) {
      return trigOf(static_cast<double>(degreesToRadians(phi)) - static_cast<double>(viewRadians_));
    });
  }
  float scale(float gain) {
    return scales_(gain, [this](float g) { return gainScale(g, peakGain_); });
  }

 private:
  float peakGain_;
  float viewRadians_;
  ArgumentMemo<Trig, 1024> angles_;
  ArgumentMemo<Trig, 1024> turned_;
  ArgumentMemo<float, 8192> scales_;
};
#endif

// Evaluated in a fixed order (both angles in radians, the gain's scale, the sines and cosines,
// then each coordinate) so that of several faults in one record the first raised is always the
// same one.
template <class Math>
FloatPoint horizontalPoint(const PatternRecord& record, Math& math) {
  const Trig theta = math.angle(record.theta);
  const Trig phi = math.angle(record.phi);
  const double s = math.scale(record.totalGain);
  requireTrig(theta, phi);
  const float x = stored(theta.sin * phi.cos * kFullRadius * s + kCentreX);
  const float y = stored(kCentreY - theta.sin * phi.sin * kFullRadius * s);
  return {x, y};
}

template <class Math>
FloatPoint verticalPoint(const PatternRecord& record, Math& math) {
  const Trig theta = math.angle(record.theta);
  const Trig turned = math.turned(record.phi);
  const double s = math.scale(record.totalGain);
  requireTrig(theta, turned);
  const float x = stored(theta.sin * turned.sin * kFullRadius * s + kCentreX);
  const float y = stored(kCentreY - theta.cos * kFullRadius * s);
  return {x, y};
}

}  // namespace

FloatPoint projectHorizontal(const PatternRecord& record, float peakGain) {
  DirectMath math{peakGain, 0};
  return horizontalPoint(record, math);
}

FloatPoint projectVertical(const PatternRecord& record, float peakGain, float viewRadians) {
  DirectMath math{peakGain, viewRadians};
  return verticalPoint(record, math);
}

namespace {

// A walk's reads, each record handed to the pen. Both walks come back to the record they read
// last (the end of one segment is the start of the next). It is not read again: the reads would
// consume the same bytes and give the same record, and the pen still holds its point.
template <class Records, class Pen>
class WalkReads {
 public:
  WalkReads(Records& records, Pen& pen) : records_(records), pen_(pen) {}

  // The record at `at` as the first point of a curve; returns the record after it.
  RecordStart startCurve(RecordStart at) {
    if (at.number != last_.number) pen_.startCurve(read(at));
    return afterLast_;
  }
  // The record at `at` as the end of a segment from the record taken before.
  RecordStart continueCurve(RecordStart at) {
    pen_.continueCurve(read(at));
    return afterLast_;
  }

 private:
  PatternRecord read(RecordStart at) {
    const PatternRecord record = records_.read(at, afterLast_);
    last_ = at;
    return record;
  }

  Records& records_;
  Pen& pen_;
  RecordStart last_{-1, 0};
  RecordStart afterLast_;
};

// Whether a theta row (0 the first) of groups of thetaSpan + 1 records is drawn.
bool drawsRow(const CurveStrides& strides, std::int64_t row, std::int32_t thetaSpan) {
  return strides.rowStride <= 1 || row % strides.rowStride == 0 || row == thetaSpan;
}

// Whether the phi group that starts at `at` (0 the first) is drawn.
template <class Records>
bool drawsGroup(Records& records, const CurveStrides& strides, std::int64_t group, RecordStart at,
                std::int32_t thetaSpan) {
  if (strides.groupStride <= 1 || group % strides.groupStride == 0) return true;
  return strides.lastGroup && !records.has(records.skip(at, thetaSpan + 1));
}

// Each segment joins a record to the same theta row of the next phi group, a group of
// thetaSpan + 1 records further on. Returns where the reads and skips leave the file.
template <class Records, class Pen>
RecordStart walkRows(Records& records, std::int32_t thetaSpan, HorizontalRules rules, Pen& pen) {
  WalkReads reads(records, pen);
  const std::int32_t groupSize = thetaSpan + 1;
  // The dialogue leaves out the last two theta rows of every group. 64-bit: the command line
  // takes theta counts up to the largest int.
  const std::int64_t lastRow = rules.everyThetaRow ? std::int64_t{thetaSpan} + 2 : thetaSpan;
  RecordStart rowStart = records.first();
  for (std::int64_t i = 2; i <= lastRow; ++i) {
    if (!records.has(rowStart)) {
      // The rows left start beyond the table and draw nothing: their skips, in one, which
      // reads what they would and ends where they would.
      return records.skip(rowStart, static_cast<std::int32_t>(lastRow - i + 1));
    }
    if (!drawsRow(rules.strides, i - 2, thetaSpan)) {
      rowStart = records.skip(rowStart, 1);
      continue;
    }
    RecordStart p = rowStart;
    bool drew = false;
    while (records.has(p)) {
      reads.startCurve(p);
      const RecordStart q = records.skip(p, groupSize);
      if (!records.has(q)) break;
      reads.continueCurve(q);
      drew = true;
      // Back to p and a group on: the same skip again, which ends at q.
      p = q;
    }
    if (rules.closeRings && drew) reads.continueCurve(rowStart);
    rowStart = records.skip(rowStart, 1);
  }
  return rowStart;
}

// Each segment joins two consecutive records of one phi group.
template <class Records, class Pen>
RecordStart walkMeridians(Records& records, std::int32_t thetaSpan, const CurveStrides& strides,
                          Pen& pen) {
  WalkReads reads(records, pen);
  RecordStart at = records.first();
  std::int64_t group = 0;
  do {
    if (!drawsGroup(records, strides, group++, at, thetaSpan)) {
      at = records.skip(at, thetaSpan + 1);
      continue;
    }
    for (std::int32_t i = 1; i <= thetaSpan; ++i) {
      const RecordStart p = at;
      if (!records.has(p)) break;
      at = reads.startCurve(p);
      if (!records.has(at)) break;
      reads.continueCurve(at);
      at = records.skip(p, 1);
    }
    // Past the group's last theta row, to the first row of the next group.
    at = records.skip(at, 1);
  } while (records.has(at));
  return at;
}

template <class Records>
void traceRows(Records records, Screen& screen, std::int32_t thetaSpan, float peakGain,
               HorizontalRules rules) {
  WalkMath math(peakGain, 0);
  TrailingPen pen(LineTo{screen},
                  [&math](const PatternRecord& record) { return horizontalPoint(record, math); });
  pen.trace([&] { records.leaveAt(walkRows(records, thetaSpan, rules, pen)); });
}

template <class Records>
void traceMeridians(Records records, Screen& screen, std::int32_t thetaSpan, float peakGain,
                    float viewAzimuth, const CurveStrides& strides = {}) {
  WalkMath math(peakGain, degreesToRadians(viewAzimuth));
  TrailingPen pen(LineTo{screen},
                  [&math](const PatternRecord& record) { return verticalPoint(record, math); });
  pen.trace([&] { records.leaveAt(walkMeridians(records, thetaSpan, strides, pen)); });
}

}  // namespace

void traceHorizontal(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                     float peakGain, HorizontalRules rules) {
  traceRows(ListingRecords(target.table, extent), target.screen, thetaSpan, peakGain, rules);
}

void traceHorizontal(GridTarget target, float peakGain, HorizontalRules rules) {
  traceRows(GridRecords(target.grid.records()), target.screen, target.grid.thetaCount() - 1,
            peakGain, rules);
}

void traceVertical(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                   float peakGain, float viewAzimuth) {
  traceMeridians(ListingRecords(target.table, extent), target.screen, thetaSpan, peakGain,
                 viewAzimuth);
}

namespace {

// The viewpoint's elevation: its sine and cosine.
struct Elevation {
  double sin = 0;
  double cos = 0;
};

Elevation elevationOf(float thetaDegrees) {
  const Trig trig = angleOf(thetaDegrees);
  if (trig.refused != 0) raiseError(static_cast<ErrorCode>(trig.refused));
  return {trig.sin, trig.cos};
}

// The orthographic projection onto the plane seen from (theta_v, phi_v). With u the record's
// unit direction and r its radius, the screen's right is (-sin phi_v, cos phi_v, 0), so
// x = r sin theta sin(phi - phi_v) as in the side view; the screen's up is the viewing
// direction crossed with the right, (-cos theta_v cos phi_v, -cos theta_v sin phi_v,
// sin theta_v), which is +Z for every theta_v but 0 and 180; from above (theta_v 0) it is the
// horizontal direction away from the viewpoint's azimuth (-X at phi_v 0), from below (180)
// towards it (+X at phi_v 0), so that the picture turns on continuously as the view tilts.
// At theta_v 90 the caller takes verticalPoint instead: the side view's own arithmetic, so
// that its pictures stay pixel for pixel what they were.
template <class Math>
ViewedPoint viewedPoint(const PatternRecord& record, Math& math, Elevation view) {
  const Trig theta = math.angle(record.theta);
  const Trig turned = math.turned(record.phi);
  const double s = math.scale(record.totalGain);
  requireTrig(theta, turned);
  const double up = view.sin * theta.cos - view.cos * theta.sin * turned.cos;
  const double toward = view.sin * theta.sin * turned.cos + view.cos * theta.cos;
  const float x = stored(theta.sin * turned.sin * kFullRadius * s + kCentreX);
  const float y = stored(kCentreY - up * kFullRadius * s);
  return {{x, y}, stored(toward * kFullRadius * s)};
}

template <class Math>
ViewedPoint sidePoint(const PatternRecord& record, Math& math, Elevation view) {
  const FloatPoint point = verticalPoint(record, math);
  const Trig theta = math.angle(record.theta);
  const Trig turned = math.turned(record.phi);
  const double toward = view.sin * theta.sin * turned.cos + view.cos * theta.cos;
  return {point, stored(toward * kFullRadius * math.scale(record.totalGain))};
}

}  // namespace

ViewedPoint projectFromViewPoint(const PatternRecord& record, float peakGain, ViewPoint view) {
  DirectMath math{peakGain, degreesToRadians(view.azimuth)};
  const Elevation elevation = elevationOf(view.theta);
  return view.theta == 90 ? sidePoint(record, math, elevation)
                          : viewedPoint(record, math, elevation);
}

namespace {

// Whether a segment lies behind the plane through the centre facing the viewer: the sign of its
// midpoint's component along the viewing direction.
bool behindTheCentre(const ViewedPoint& from, const ViewedPoint& to) {
  return static_cast<double>(from.depth) + static_cast<double>(to.depth) < 0;
}

struct ViewedLineTo {
  Screen& screen;
  void operator()(const ViewedPoint& from, const ViewedPoint& to) const {
    screen.drawLine(from.point, to.point);
  }
};

struct Segment {
  FloatPoint from, to;
};

// The first walk of the depth cue: draws the segments behind at once and keeps those in front,
// in walk order, up to the buffer's capacity; the ones beyond it are only counted.
struct BehindFirst {
  Screen& screen;
  std::vector<Segment>& front;
  std::size_t capacity;
  std::size_t& inFront;
  void operator()(const ViewedPoint& from, const ViewedPoint& to) const {
    if (behindTheCentre(from, to)) {
      screen.drawLine(from.point, to.point);
      return;
    }
    if (front.size() < capacity) front.push_back({from.point, to.point});
    ++inFront;
  }
};

// The second walk, when the buffer overflowed: the segments in front beyond the first
// `skipped`.
struct FrontAfter {
  Screen& screen;
  std::size_t skipped;
  std::size_t& seen;
  void operator()(const ViewedPoint& from, const ViewedPoint& to) const {
    if (behindTheCentre(from, to)) return;
    if (seen++ >= skipped) screen.drawLine(from.point, to.point);
  }
};

// The meridians and the parallels in one sequential read of the table, each record read and
// projected once: record k ends the meridian segment from record k - 1 (within a phi group of
// thetaSpan + 1 records) and the parallel segment from record k - (thetaSpan + 1), the same
// theta row of the group before, whose point waits in a ring of one group's points; closed
// rings join each row's last record back to its first, kept from the first group. These are
// the segments of walkMeridians and then walkRows with every theta row; drawn in one colour,
// their order does not change a pixel, and the depth cue sorts them by colour itself. Leaves
// the file where walkRows would.
template <class Records, class Draw, class Project>
void walkMesh(Records& records, std::int32_t thetaSpan, bool closeRings,
              const CurveStrides& strides, Draw draw, Project project) {
  const std::int32_t groupSize = thetaSpan + 1;
  if (groupSize < 1) return;  // no meridian and no row is traced
  const auto group = static_cast<std::size_t>(groupSize);
  // One group's points, as many as the table holds, at most thetaSpan + 1 (32768 at most).
  std::vector<ViewedPoint> before, first;
  RecordStart at = records.first();
  ViewedPoint last{};
  std::size_t k = 0;
  bool meridian = true;  // the group of record k is drawn
  for (; records.has(at); ++k) {
    RecordStart next;
    const ViewedPoint point = project(records.read(at, next));
    const std::size_t row = k % group;
    if (row == 0) meridian = drawsGroup(records, strides, k / group, at, thetaSpan);
    if (thetaSpan >= 1 && row != 0 && meridian) draw(last, point);
    const bool parallel = drawsRow(strides, static_cast<std::int64_t>(row), thetaSpan);
    if (k < group) {
      before.push_back(point);
      if (closeRings) first.push_back(point);
    } else {
      if (parallel) draw(before[row], point);
      before[row] = point;
    }
    last = point;
    at = next;
  }
  // Each row with a segment, from its last record back to its first.
  if (closeRings) {
    for (std::size_t row = 0; row < first.size() && row + group < k; ++row) {
      if (drawsRow(strides, static_cast<std::int64_t>(row), thetaSpan)) {
        draw(before[row], first[row]);
      }
    }
  }
  records.leaveAt(records.skip(records.first(), groupSize));
}

constexpr std::int16_t kBehindColour = palette::kDarkGrey;
constexpr std::int16_t kFrontColour = palette::kBrightWhite;

// The segments that `walk` hands over, drawn in white, or with the depth cue: behind first, in
// dark grey, then the front over it. The segments in front wait in a buffer of bounded size;
// should a table have more, a second walk draws the rest.
template <class Walk, class Project>
void drawWalk(Screen& screen, const SideViewRules& rules, Walk walk, Project project) {
  if (!rules.depthCue) {
    walk(ViewedLineTo{screen}, project);
    return;
  }
  std::vector<Segment> front;
  std::size_t inFront = 0;
  screen.setColor(kBehindColour);
  walk(BehindFirst{screen, front, rules.frontBuffer, inFront}, project);
  screen.setColor(kFrontColour);
  for (const Segment& segment : front) screen.drawLine(segment.from, segment.to);
  if (inFront > front.size()) {
    std::size_t seen = 0;
    walk(FrontAfter{screen, front.size(), seen}, project);
  }
}

template <class Records>
void traceViewed(Records records, Screen& screen, std::int32_t thetaSpan, float peakGain,
                 ViewPoint view, const SideViewRules& rules) {
  if (view.theta == 90 && !rules.parallels && !rules.depthCue) {
    traceMeridians(records, screen, thetaSpan, peakGain, view.azimuth, rules.strides);
    return;
  }
  const Elevation elevation = elevationOf(view.theta);
  WalkMath math(peakGain, degreesToRadians(view.azimuth));
  auto meridians = [&](auto draw, auto project) {
    TrailingPen pen(draw, project);
    pen.trace([&] { records.leaveAt(walkMeridians(records, thetaSpan, rules.strides, pen)); });
  };
  auto mesh = [&](auto draw, auto project) {
    walkMesh(records, thetaSpan, rules.closeRings, rules.strides, draw, project);
  };
  auto trace = [&](auto project) {
    if (rules.parallels) {
      drawWalk(screen, rules, mesh, project);
    } else {
      drawWalk(screen, rules, meridians, project);
    }
  };
  if (view.theta == 90) {
    trace([&](const PatternRecord& record) { return sidePoint(record, math, elevation); });
  } else {
    trace([&](const PatternRecord& record) { return viewedPoint(record, math, elevation); });
  }
}

}  // namespace

void traceFromViewPoint(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                        float peakGain, ViewPoint view, const SideViewRules& rules) {
  traceViewed(ListingRecords(target.table, extent), target.screen, thetaSpan, peakGain, view,
              rules);
}

void traceFromViewPoint(GridTarget target, float peakGain, ViewPoint view,
                        const SideViewRules& rules) {
  traceViewed(GridRecords(target.grid.records()), target.screen, target.grid.thetaCount() - 1,
              peakGain, view, rules);
}

}  // namespace radview
