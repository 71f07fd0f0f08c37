#include "viewer/pattern_tracer.h"

#include <cmath>

#include "services/runtime_error.h"
#include "viewer/projection_memo.h"
#include "viewer/trailing_pen.h"

namespace radview {

namespace {

constexpr float kFullTurn = 6.28319f;  // not the exact 2π: the pictures depend on this value
constexpr double kDegreesPerTurn = 360;
constexpr double kFullRadius = 200;
constexpr double kDbDivisor = 40;
constexpr double kCentreX = 320;
constexpr double kCentreY = 240;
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
template <class Pen>
class WalkReads {
 public:
  WalkReads(PatternTable& table, Pen& pen) : table_(table), pen_(pen) {}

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
    const PatternRecord record = table_.readRecord(at, afterLast_);
    last_ = at;
    return record;
  }

  PatternTable& table_;
  Pen& pen_;
  RecordStart last_{-1, 0};
  RecordStart afterLast_;
};

}  // namespace

// Each segment joins a record to the same theta row of the next phi group, a group of
// thetaSpan + 1 records further on.
void traceHorizontal(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                     float peakGain, HorizontalRules rules) {
  PatternTable& table = target.table;
  const std::int32_t groupSize = thetaSpan + 1;
  // The dialogue leaves out the last two theta rows of every group.
  const std::int32_t lastRow = rules.everyThetaRow ? thetaSpan + 2 : thetaSpan;
  WalkMath math(peakGain, 0);
  TrailingPen pen(target.screen,
                  [&math](const PatternRecord& record) { return horizontalPoint(record, math); });
  pen.trace([&] {
    WalkReads reads(table, pen);
    RecordStart rowStart = table.firstRecord(extent);
    for (std::int32_t i = 2; i <= lastRow; ++i) {
      RecordStart p = rowStart;
      bool drew = false;
      while (PatternTable::hasRecord(extent, p)) {
        reads.startCurve(p);
        const RecordStart q = table.skipRecords(p, groupSize);
        if (!PatternTable::hasRecord(extent, q)) break;
        reads.continueCurve(q);
        drew = true;
        // Back to p and a group on: the same skip again, which ends at q.
        p = q;
      }
      if (rules.closeRings && drew) reads.continueCurve(rowStart);
      rowStart = table.skipRecords(rowStart, 1);
    }
    table.seek(rowStart);
  });
}

// Each segment joins two consecutive records of one phi group.
void traceVertical(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                   float peakGain, float viewAzimuth) {
  PatternTable& table = target.table;
  WalkMath math(peakGain, degreesToRadians(viewAzimuth));
  TrailingPen pen(target.screen,
                  [&math](const PatternRecord& record) { return verticalPoint(record, math); });
  pen.trace([&] {
    WalkReads reads(table, pen);
    RecordStart at = table.firstRecord(extent);
    do {
      for (std::int32_t i = 1; i <= thetaSpan; ++i) {
        const RecordStart p = at;
        if (!PatternTable::hasRecord(extent, p)) break;
        at = reads.startCurve(p);
        if (!PatternTable::hasRecord(extent, at)) break;
        reads.continueCurve(at);
        at = table.skipRecords(p, 1);
      }
      // Past the group's last theta row, to the first row of the next group.
      at = table.skipRecords(at, 1);
    } while (PatternTable::hasRecord(extent, at));
    table.seek(at);
  });
}

}  // namespace radview
