#include "viewer/pattern_tracer.h"

#include <cmath>

#include "services/runtime_error.h"
#include "services/text_file.h"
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
// Beyond this the sine and cosine are refused rather than given as noise.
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

// The sine and cosine of an angle in radians, or the error that asking for either raises. They
// are computed when the angle is met and the error raised where the sine would be taken.
struct Trig {
  double sin = 0;
  double cos = 0;
  // The ErrorCode, or 0 when there is none. A plain number, not an optional, so that the memos
  // copy the struct in whole words: a copy byte by byte is read back in words, which stalls.
  std::int32_t refused = 0;
};

Trig trigOf(double radians) {
  auto refusedWith = [](ErrorCode code) { return Trig{0, 0, static_cast<std::int32_t>(code)}; };
  if (std::isnan(radians)) return refusedWith(ErrorCode::Overflow);
  if (std::fabs(radians) > kLargestAngle) return refusedWith(ErrorCode::IllegalFunctionCall);
  return {std::sin(radians), std::cos(radians), 0};
}

// An angle of the table in degrees, as the projections use it: its radians, which raise
// there and then when they do not fit, and their sine and cosine.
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

// The same arithmetic for a whole walk, whose arguments keep coming back: a table's theta and
// phi values repeat in every group and row, and its gains, printed to two decimals, repeat too.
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

// In the order of the rules: both angles in radians, the gain's scale, then the sines and
// cosines, then each coordinate.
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

// The end of one segment is the start of the next: both walks come back to the record they
// read last. Where that record starts and ends is kept, and the pen still has its point, so that
// the walk goes on from it without reading it again. The bytes and the arithmetic are the same
// either way, so the picture and every later position are too.
struct LastRead {
  // 0, where no record starts, until a segment's end is read, and again once a curve is started
  // after it: the pen's last point is then another record's.
  FilePosition start = 0;
  FilePosition end = 0;
};

// Each segment joins a record to the same theta row of the next phi group: seek back to the
// record, skip a whole group, read. Nothing of the table is kept between reads.
void traceHorizontal(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                     float peakGain) {
  PatternTable& table = target.table;
  TextFile& file = target.file;
  const std::int32_t groupSize = thetaSpan + 1;
  WalkMath math(peakGain, 0);
  TrailingPen pen(target.screen,
                  [&math](const PatternRecord& record) { return horizontalPoint(record, math); });
  pen.trace([&] {
    LastRead last;
    // The last two theta rows of every group are not traced.
    for (std::int32_t i = 2; i <= thetaSpan; ++i) {
      const FilePosition rowStart = file.position();
      for (;;) {
        const FilePosition p = file.position();
        if (!table.hasMoreRecords(extent)) break;
        // Where the walk goes next is a seek back to p, so a kept record needs no seek past it.
        if (p != last.start) {
          pen.startCurve(table.readRecord());
          last.start = 0;
        }
        file.seek(p);
        table.skipRecords(groupSize);
        if (!table.hasMoreRecords(extent)) break;
        last.start = file.position();
        pen.continueCurve(table.readRecord());
        file.seek(p);
        table.skipRecords(groupSize);
      }
      file.seek(rowStart);
      table.skipRecords(1);
    }
  });
}

// Each segment joins two consecutive lines of one phi group. Skipping the record at p, which
// the walk does after each segment, consumes what reading it did (the reads are the same, and
// they found the data going on), so the skip is a seek to where the next record was read from.
// That next record is kept, and reading on from it starts where reading it ended: the file
// stays there, and only the walk's place p goes back.
void traceVertical(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                   float peakGain, float viewAzimuth) {
  PatternTable& table = target.table;
  TextFile& file = target.file;
  WalkMath math(peakGain, degreesToRadians(viewAzimuth));
  TrailingPen pen(target.screen,
                  [&math](const PatternRecord& record) { return verticalPoint(record, math); });
  pen.trace([&] {
    LastRead last;
    do {
      FilePosition p = file.position();
      bool pastKept = false;  // the file stands at last.end, the walk at p == last.start
      for (std::int32_t i = 1; i <= thetaSpan; ++i) {
        if (!PatternTable::hasRecordAt(extent, p)) break;
        FilePosition afterA = last.end;
        if (p == last.start) {
          if (!pastKept) file.seek(afterA);
        } else {
          pen.startCurve(table.readRecord());
          last.start = 0;
          afterA = file.position();
        }
        pastKept = false;
        if (!PatternTable::hasRecordAt(extent, afterA)) break;
        last.start = afterA;
        pen.continueCurve(table.readRecord());
        last.end = file.position();
        // Back to p and one record on: where the record at p was read to, which is where the
        // kept one was read from.
        p = last.start;
        pastKept = true;
      }
      // Past the group's last theta row, to the first row of the next group.
      if (pastKept) {
        // Already there: the walk stands at last.start, whose record ends where the file is.
      } else if (file.position() == last.start) {
        file.seek(last.end);
      } else {
        table.skipRecords(1);
      }
    } while (table.hasMoreRecords(extent));
  });
}

}  // namespace radview
