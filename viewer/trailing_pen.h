// The drawing end of a walk, software-pipelined two records behind its reads.
//
// Each record goes through three dependent steps: its numbers are parsed, its point is computed
// from them (memo look-ups, then the products), and the segment ending at it is rasterised. Run
// in sequence, each step waits on the result of the one before, and the out-of-order window
// holds only part of one record's work. Here a record is projected once the next one has been
// read, and its segment drawn once the one after that has been read, so that the three steps in
// flight belong to three records and overlap.
//
// The output is that of projecting and drawing at once: records are projected and segments
// drawn in read order, and whatever is pending is drawn before trace() returns. When the walk
// raises (a read or a skip that meets a bad number), the pending work is done first, so that
// the error leaves the picture as direct evaluation would; if that work raises itself, its error
// propagates instead, since direct evaluation would have met it first. Pending are at most one
// record and one point, besides the point last drawn to.
//
// `Project` turns a record into a point (a FloatPoint, or anything that `Draw` takes), and
// `Draw(from, to)` draws the segment between two such points.
#pragma once

#include <optional>
#include <type_traits>

#include "raster/screen.h"
#include "viewer/pattern_table.h"

namespace radview {

// Draws a segment between two screen points.
struct LineTo {
  Screen& screen;
  void operator()(FloatPoint from, FloatPoint to) const { screen.drawLine(from, to); }
};

#if defined(RADVIEW_NO_TRAILING_PEN)
// A build that measures what the pipeline is worth (RADVIEW_FAST_PATH_OFF): each record
// projected, and its segment drawn, as it is read.
template <class Draw, class Project>
class TrailingPen {
 public:
  using Point = std::invoke_result_t<Project&, const PatternRecord&>;

  TrailingPen(Draw draw, Project project) : draw_(draw), project_(project) {}

  void startCurve(const PatternRecord& record) { pen_ = project_(record); }
  void continueCurve(const PatternRecord& record) {
    const Point point = project_(record);
    draw_(pen_, point);
    pen_ = point;
  }
  template <class Walk>
  void trace(Walk walk) {
    walk();
  }

 private:
  Draw draw_;
  Project project_;
  Point pen_{};
};
#else
template <class Draw, class Project>
class TrailingPen {
 public:
  using Point = std::invoke_result_t<Project&, const PatternRecord&>;

  TrailingPen(Draw draw, Project project) : draw_(draw), project_(project) {}

  // A record read as the first point of a curve: nothing is drawn to it.
  void startCurve(const PatternRecord& record) { take(Taken{record, false}); }
  // A record read as the end of a segment from the last record taken.
  void continueCurve(const PatternRecord& record) { take(Taken{record, true}); }

  // Runs `walk`, which reads records and hands them over, then drains the pipeline.
  template <class Walk>
  void trace(Walk walk) {
    try {
      walk();
    } catch (...) {
      catchUp();  // its own error, if it raises one, came first
      throw;
    }
    catchUp();
  }

 private:
  // Projects and draws all that is pending. Nothing after a pipeline step has raised: that
  // error propagates, and the step is not retried.
  void catchUp() {
    if (failed_) return;
    take(std::nullopt);
    take(std::nullopt);
  }

  struct Taken {
    PatternRecord record;
    bool continues;
  };
  struct Projected {
    Point point;
    bool continues;
  };

  // Advances the pipeline by one record: draws the segment of the record projected last time,
  // projects the record read last time, and holds the new one. The three steps work on
  // different records, so none waits on another's result.
  void take(std::optional<Taken> taken) {
    failed_ = true;  // until the steps are through
    if (projected_) {
      if (projected_->continues) draw_(pen_, projected_->point);
      pen_ = projected_->point;
    }
    projected_.reset();
    if (read_) projected_ = Projected{project_(read_->record), read_->continues};
    read_ = taken;
    failed_ = false;
  }

  Draw draw_;
  Project project_;
  std::optional<Taken> read_;
  std::optional<Projected> projected_;
  Point pen_{};  // the point of the last record drawn to
  bool failed_ = false;
};
#endif

}  // namespace radview
