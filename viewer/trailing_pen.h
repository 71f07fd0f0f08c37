// The drawing end of a walk, trailing its reads by two records.
//
// Each record a walk reads goes through three chains of dependent steps: its numbers are read,
// its point is worked out from them (the memos, then the products), and the segment it ends is
// rounded and drawn. Done one after the other, each chain waits for the one before it, and the
// processor, whose window holds only a part of one record's work, has little else to do
// meanwhile. Here a record's point is worked out only once the next record has been read, and
// its segment drawn once the record after that has been read: the three chains in flight belong
// to three different records and overlap.
//
// The picture is the literal walk's. The records are projected and their segments drawn in the
// order they were read, the same points joined in the same order, and all that waits is drawn
// before the walk returns. When a step of the walk raises (a read or a skip that meets a bad
// number), the drawing catches up first, so that the error finds the picture as the literal
// walk would have left it; an error of the catching up itself goes on instead, as the literal
// walk would have met it first. What waits is one record read and one point: with the point
// drawn to last, no more than the literal walk holds.
#pragma once

#include <optional>

#include "services/screen.h"
#include "viewer/pattern_table.h"

namespace radview {

template <class Project>
class TrailingPen {
 public:
  TrailingPen(Screen& screen, Project project) : screen_(screen), project_(project) {}

  // A record read as the first point of a curve: nothing is drawn to it.
  void startCurve(const PatternRecord& record) { take(Taken{record, false}); }
  // A record read as the end of a segment from the last record taken.
  void continueCurve(const PatternRecord& record) { take(Taken{record, true}); }

  // Runs `walk`, which reads records and hands them over, and draws what it leaves waiting.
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
  // Projects and draws all that is waiting. Nothing when the drawing has raised: its error is
  // the one that goes on, and its step is not taken again.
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
    FloatPoint point;
    bool continues;
  };

  // Draws the segment of the record projected before, projects the record read before, and
  // keeps the new one: three steps of three records, none waiting on another.
  void take(std::optional<Taken> taken) {
    failed_ = true;  // until the steps are through
    if (projected_) {
      if (projected_->continues) screen_.drawLine(pen_, projected_->point);
      pen_ = projected_->point;
    }
    projected_.reset();
    if (read_) projected_ = Projected{project_(read_->record), read_->continues};
    read_ = taken;
    failed_ = false;
  }

  Screen& screen_;
  Project project_;
  std::optional<Taken> read_;
  std::optional<Projected> projected_;
  FloatPoint pen_{};  // the point of the last record drawn to
  bool failed_ = false;
};

}  // namespace radview
