#include "viewer/pattern_tracer.h"

#include <cmath>

#include "services/runtime_error.h"
#include "services/text_file.h"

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

double checkedAngle(double radians) {
  if (std::isnan(radians)) raiseError(ErrorCode::Overflow);
  if (std::fabs(radians) > kLargestAngle) raiseError(ErrorCode::IllegalFunctionCall);
  return radians;
}

double sine(double radians) {
  return std::sin(checkedAngle(radians));
}
double cosine(double radians) {
  return std::cos(checkedAngle(radians));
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

FloatPoint projectHorizontal(const PatternRecord& record, float peakGain) {
  const double theta = degreesToRadians(record.theta);
  const double phi = degreesToRadians(record.phi);
  const double s = gainScale(record.totalGain, peakGain);
  const float x = stored(sine(theta) * cosine(phi) * kFullRadius * s + kCentreX);
  const float y = stored(kCentreY - sine(theta) * sine(phi) * kFullRadius * s);
  return {x, y};
}

FloatPoint projectVertical(const PatternRecord& record, float peakGain, float viewRadians) {
  const double theta = degreesToRadians(record.theta);
  const double phi = degreesToRadians(record.phi);
  const double s = gainScale(record.totalGain, peakGain);
  const double turned = phi - static_cast<double>(viewRadians);
  const float x = stored(sine(theta) * sine(turned) * kFullRadius * s + kCentreX);
  const float y = stored(kCentreY - cosine(theta) * kFullRadius * s);
  return {x, y};
}

// The end of one segment is the start of the next: both walks come back to the record they
// read last. Its point is kept with where the record starts and ends, so that the walk takes
// it again without reading it again. The bytes and the arithmetic are the same either way, so
// the picture and every later position are too.
struct LastPoint {
  FilePosition start = 0;  // no record starts at 0
  FilePosition end = 0;
  FloatPoint point{};
};

// Each segment joins a record to the same theta row of the next phi group: seek back to the
// record, skip a whole group, read. Nothing of the table is kept between reads.
void traceHorizontal(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                     float peakGain) {
  PatternTable& table = target.table;
  TextFile& file = target.file;
  const std::int32_t groupSize = thetaSpan + 1;
  LastPoint last;
  // The last two theta rows of every group are not traced.
  for (std::int32_t i = 2; i <= thetaSpan; ++i) {
    const FilePosition rowStart = file.position();
    for (;;) {
      const FilePosition p = file.position();
      if (!table.hasMoreRecords(extent)) break;
      // Where the walk goes next is a seek back to p, so a kept point needs no seek past it.
      const FloatPoint a =
          p == last.start ? last.point : projectHorizontal(table.readRecord(), peakGain);
      file.seek(p);
      table.skipRecords(groupSize);
      if (!table.hasMoreRecords(extent)) break;
      last.start = file.position();
      const FloatPoint b = projectHorizontal(table.readRecord(), peakGain);
      last.point = b;
      target.screen.drawLine(a, b);
      file.seek(p);
      table.skipRecords(groupSize);
    }
    file.seek(rowStart);
    table.skipRecords(1);
  }
}

// Each segment joins two consecutive lines of one phi group.
void traceVertical(TraceTarget target, const TableExtent& extent, std::int32_t thetaSpan,
                   float peakGain, float viewAzimuth) {
  PatternTable& table = target.table;
  TextFile& file = target.file;
  const float view = degreesToRadians(viewAzimuth);
  LastPoint last;
  do {
    for (std::int32_t i = 1; i <= thetaSpan; ++i) {
      const FilePosition p = file.position();
      if (!table.hasMoreRecords(extent)) break;
      FloatPoint a;
      if (p == last.start) {
        a = last.point;
        file.seek(last.end);
      } else {
        a = projectVertical(table.readRecord(), peakGain, view);
      }
      if (!table.hasMoreRecords(extent)) break;
      last.start = file.position();
      const FloatPoint b = projectVertical(table.readRecord(), peakGain, view);
      last.end = file.position();
      last.point = b;
      target.screen.drawLine(a, b);
      file.seek(p);
      table.skipRecords(1);
    }
    // Past the group's last theta row, to the first row of the next group.
    table.skipRecords(1);
  } while (table.hasMoreRecords(extent));
}

}  // namespace radview
