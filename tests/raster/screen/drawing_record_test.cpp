// What the screen records of a drawing, as vector elements, is the drawing: played back
// element by element on a fresh screen it gives the same picture, pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "console/text_screen.h"
#include "raster/drawing.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/listing_generator.h"
#include "viewer/pattern_table.h"
#include "viewer/pattern_tracer.h"
#include "viewer/plot_frame.h"

namespace radview {
namespace {

// The order of the members matters: screen is constructed from text and display, so both must be
// declared before it.
struct Canvas {
  TextScreen text;
  testing::FakeDisplay display;
  Screen screen{text, display};
};

// Follows the order of recording, because later pixels replace earlier ones where they cross. The
// colour is set anew for each item, and each text is placed by its own row and column, so nothing
// depends on where the item before left off.
Picture playBack(const Drawing& drawing) {
  Canvas canvas;
  canvas.screen.clear();
  canvas.screen.setMode();
  for (const DrawnItem& item : drawing.items) {
    if (const auto* line = std::get_if<DrawnLine>(&item)) {
      canvas.screen.setColor(line->colour);
      canvas.screen.drawLine(line->from, line->to);
    } else if (const auto* circle = std::get_if<DrawnCircle>(&item)) {
      canvas.screen.setColor(circle->colour);
      canvas.screen.drawCircle(circle->centre, static_cast<float>(circle->radius));
    } else {
      // Whatever is neither line nor circle is taken to be text; std::get throws if it is
      // something else.
      const auto& text = std::get<DrawnText>(item);
      canvas.screen.setColor(text.colour);
      canvas.screen.locate(static_cast<std::int16_t>(text.row),
                           static_cast<std::int16_t>(text.column));
      canvas.screen.printText(text.text, false);
    }
  }
  return canvas.screen.picture();
}

// Both projections are drawn while being recorded, and the playback is compared with the screen
// they were drawn on. A first frame is drawn on purpose and then superseded, to show that the
// record starts again with the new picture.
TEST(DrawingRecord, AWholePictureIsRecordedAsItIsDrawn) {
  for (const Projection kind : {Projection::Horizontal, Projection::Vertical}) {
    SCOPED_TRACE(kind == Projection::Horizontal ? "from above" : "from the side");
    testing::OpenListing open(testing::makeListing(testing::ListingShape::fullSphere(10)));
    const std::optional<TableExtent> extent = open.table.locatePatternTable();
    ASSERT_TRUE(extent);
    const float peak = open.table.findPeakGain(*extent);
    Canvas canvas;
    Drawing drawing;
    canvas.screen.recordDrawing(&drawing);
    drawFrame(canvas.screen, Projection::Horizontal, peak,
              0);  // a frame before the clear is forgotten
    // The search for the table and its peak came first, so the file is put at the table's first
    // record before the trace.
    open.file.seek(extent->firstRecord);
    drawFrame(canvas.screen, kind, peak, 35);
    const TraceTarget target{open.table, canvas.screen};
    if (kind == Projection::Horizontal) {
      traceHorizontal(target, *extent, 18, peak);
    } else {
      traceVertical(target, *extent, 18, peak, 35);
    }
    EXPECT_FALSE(drawing.scrolled);
    EXPECT_TRUE(playBack(drawing) == canvas.screen.picture());
    // The frame: the outer circle and four reference circles, then the pattern's segments.
    int circles = 0, texts = 0;
    // Equal pictures would not reveal items recorded twice, so the circles are counted: had the
    // first frame stayed in the record, there would be 10 instead of 5.
    for (const DrawnItem& item : drawing.items) {
      circles += std::holds_alternative<DrawnCircle>(item) ? 1 : 0;
      texts += std::holds_alternative<DrawnText>(item) ? 1 : 0;
    }
    EXPECT_EQ(circles, 5);
    EXPECT_GE(texts, 9);
  }
}

// What is recorded is where a text ends up, not where the cursor stood when it was printed.
TEST(DrawingRecord, TextsAreRecordedByTheRowsTheyLandOn) {
  Canvas canvas;
  Drawing drawing;
  canvas.screen.clear();
  canvas.screen.setMode();
  canvas.screen.recordDrawing(&drawing);
  canvas.screen.setColor(7);
  canvas.screen.locate(3, 77);
  canvas.screen.printText("abc", false);   // fits: columns 77-79
  canvas.screen.printText("defgh", true);  // does not fit at 80: the next row, whole
  canvas.screen.locate(10, 75);
  canvas.screen.setColor(2);
  canvas.screen.printNumber(-1.24f, false);              // "-1.24 " fills 75-80
  canvas.screen.printText(std::string(90, 'x'), false);  // wraps from row 11 to row 12
  // Three short texts make one item each, and the 90 characters make two, since no row holds more
  // than 80: 80 on row 11 and 10 on row 12. An ASSERT, because the indexes below rely on five
  // items.
  ASSERT_EQ(drawing.items.size(), 5u);
  // Throws if the item is not a text, so the kind is checked along with the fields.
  const auto text = [&](std::size_t k) { return std::get<DrawnText>(drawing.items[k]); };
  EXPECT_EQ(text(0).row, 3);
  EXPECT_EQ(text(0).column, 77);
  EXPECT_EQ(text(0).text, "abc");
  EXPECT_EQ(text(0).colour, 7);
  EXPECT_EQ(text(1).row, 4);
  EXPECT_EQ(text(1).column, 1);
  EXPECT_EQ(text(1).text, "defgh");
  EXPECT_EQ(text(2).text, "-1.24 ");
  EXPECT_EQ(text(2).colour, 2);
  EXPECT_EQ(text(3).row, 11);
  EXPECT_EQ(text(3).text, std::string(80, 'x'));
  EXPECT_EQ(text(4).row, 12);
  EXPECT_EQ(text(4).text, std::string(10, 'x'));
  EXPECT_TRUE(playBack(drawing) == canvas.screen.picture());

  // Lines are recorded with their ends already rounded to whole pixels, halves to even: 10.5
  // becomes 10, 20.5 becomes 20 and 40.6 becomes 41.
  canvas.screen.drawLine(FloatPoint{10.5f, 20.5f}, FloatPoint{30.4f, 40.6f});
  ASSERT_EQ(drawing.items.size(), 6u);
  const auto& line = std::get<DrawnLine>(drawing.items.back());
  EXPECT_EQ(line.from, (IntPoint{10, 20}));
  EXPECT_EQ(line.to, (IntPoint{30, 41}));

  // Ending a line on row 29 moves the picture up, and the flag has to tell that the rows recorded
  // earlier no longer match it.
  canvas.screen.locate(29, 1);
  canvas.screen.printText("scrolls", true);
  EXPECT_TRUE(drawing.scrolled);
  // A null pointer stops the recording. The seventh item is the text "scrolls"; the circle drawn
  // afterwards must not become an eighth.
  canvas.screen.recordDrawing(nullptr);
  canvas.screen.drawCircle(IntPoint{320, 240}, 10);
  EXPECT_EQ(drawing.items.size(), 7u);
}

}  // namespace
}  // namespace radview
