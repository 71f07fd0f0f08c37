#include "encoders/svg_drawing.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster/picture.h"
#include "tests/support/svg_reader.h"

namespace radview::testing {
namespace {

TEST(SvgDrawingTest, AnEmptyDrawingIsAnSvgDocumentWithABlackBackground) {
  const std::string svg = writeSvg(Drawing{});
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  const Document document = parseSvg(svg);
  const Element& svgElement = root(document);
  EXPECT_EQ(svgElement.name, "svg");
  EXPECT_EQ(svgElement.at("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(svgElement.at("version"), "1.1");
  EXPECT_EQ(svgElement.at("width"), "640");
  EXPECT_EQ(svgElement.at("height"), "480");
  EXPECT_EQ(svgElement.at("viewBox"), "0 0 640 480");
  EXPECT_EQ(svgElement.at("shape-rendering"), "crispEdges");
  ASSERT_EQ(document.elements.size(), 2u);
  const Element& background = document.elements[1];
  EXPECT_EQ(background.name, "rect");
  EXPECT_EQ(background.attributes.count("x") + background.attributes.count("y"), 0u);
  EXPECT_EQ(background.at("width"), "640");
  EXPECT_EQ(background.at("height"), "480");
  EXPECT_EQ(background.at("fill"), "#000000");
}

// Every line comes back as one segment between the centres of its end pixels, in its colour,
// in the order drawn: chained lines, lines that start elsewhere, single points, coordinates off
// the picture, colour changes back and forth.
TEST(SvgDrawingTest, LinesComeBackAsTheSegmentsOfPathsInOrder) {
  const std::vector<DrawnLine> lines = {
      {{10, 20}, {30, 25}, 10},     {{30, 25}, {31, 20}, 10},   {{31, 20}, {10, 20}, 10},
      {{200, 200}, {200, 200}, 10}, {{-4, -1}, {700, 500}, 10}, {{0, 0}, {639, 0}, 4},
      {{639, 0}, {639, 479}, 4},    {{5, 5}, {6, 6}, 10},       {{6, 6}, {-32768, 32767}, 15},
      {{0, 479}, {1, 478}, 0},
  };
  Drawing drawing;
  for (const DrawnLine& line : lines) drawing.items.push_back(line);
  const Document document = parseSvg(writeSvg(drawing));

  std::vector<Segment> segments;
  for (const Element* path : document.all("path")) {
    const std::string stroke = document.inherited(*path, "stroke");
    for (const Segment& segment : segmentsOf(*path, stroke)) segments.push_back(segment);
    EXPECT_EQ(document.inherited(*path, "stroke-width"), "1");
    EXPECT_EQ(document.inherited(*path, "stroke-linecap"), "square");
    EXPECT_EQ(document.inherited(*path, "fill"), "none");
  }
  std::vector<Segment> expected;
  for (const DrawnLine& line : lines) expected.push_back(expectedSegment(line));
  EXPECT_EQ(segments, expected);

  // One path per run of one colour: 10, 4, 10, 15, 0.
  EXPECT_EQ(document.all("path").size(), 5u);
  // The chained lines of the first path move once; the next line moves again (a new line of
  // the file, read as a space).
  EXPECT_EQ(
      document.all("path")[0]->at("d").rfind("M10.5 20.5l20 5l1 -5l-21 0 M200.5 200.5l0 0", 0), 0u);
}

TEST(SvgDrawingTest, CirclesAboutTheCentreOfTheirCentrePixel) {
  Drawing drawing;
  drawing.items.push_back(DrawnCircle{{320, 240}, 200, 8});
  drawing.items.push_back(DrawnCircle{{-10, 479}, 0, 13});
  const Document document = parseSvg(writeSvg(drawing));
  const auto circles = document.all("circle");
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0]->at("cx"), "320.5");
  EXPECT_EQ(circles[0]->at("cy"), "240.5");
  EXPECT_EQ(circles[0]->at("r"), "200");
  EXPECT_EQ(circles[0]->at("stroke"), hex(8));
  EXPECT_EQ(document.inherited(*circles[0], "fill"), "none");
  EXPECT_EQ(document.inherited(*circles[0], "stroke-width"), "1");
  EXPECT_EQ(circles[1]->at("cx"), "-9.5");
  EXPECT_EQ(circles[1]->at("cy"), "479.5");
  EXPECT_EQ(circles[1]->at("r"), "0");
  EXPECT_EQ(circles[1]->at("stroke"), hex(13));
}

TEST(SvgDrawingTest, EveryColourIsItsPaletteEntry) {
  Drawing drawing;
  for (std::uint8_t colour = 0; colour < 16; ++colour) {
    drawing.items.push_back(DrawnCircle{{100, 100}, colour, colour});
  }
  const auto svg = writeSvg(drawing);
  const Document document = parseSvg(svg);
  const auto circles = document.all("circle");
  ASSERT_EQ(circles.size(), 16u);
  const char* const kExpected[16] = {
      "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
      "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(circles[colour]->at("stroke"), kExpected[colour]) << colour;
  }
}

// A caption: a black rect over its cells, then the text, each character at the left edge of
// its cell on the baseline, escaped so that it reads back as written; characters the screen
// shows blank read back as spaces, and spaces are kept.
TEST(SvgDrawingTest, CaptionsPaintTheirCellsAndKeepEveryCharacter) {
  struct Case {
    DrawnText text;
    std::string reads;  // the text's content as a parser reads it
    std::string x;
    std::string y;
    std::string rect;  // x, y, width, height
  };
  const Case kCases[] = {
      {{1, 1, "Z", 15}, "Z", "0", "12", "0 0 8 16"},
      {{30, 75, "a<b & c>d", 7},
       "a<b & c>d",
       "592 600 608 616 624 632 640 648 656",
       "476",
       "592 464 72 16"},
      {{3, 10, "  phi=  35 ", 14},
       "  phi=  35 ",
       "72 80 88 96 104 112 120 128 136 144 152",
       "44",
       "72 32 88 16"},
      {{2, 1, "\"quoted\" 'it'", 2},
       "\"quoted\" 'it'",
       "0 8 16 24 32 40 48 56 64 72 80 88 96",
       "28",
       "0 16 104 16"},
      {{2, 2, std::string("\x01\t\x7f\xe9\xff~", 6), 9},
       "     ~",
       "8 16 24 32 40 48",
       "28",
       "8 16 48 16"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reads);
    Drawing drawing;
    drawing.items.push_back(c.text);
    const Document document = parseSvg(writeSvg(drawing));
    const auto rects = document.all("rect");
    const auto texts = document.all("text");
    ASSERT_EQ(rects.size(), 2u);
    ASSERT_EQ(texts.size(), 1u);
    const Element& rect = *rects[1];
    EXPECT_EQ(rect.at("x") + " " + rect.at("y") + " " + rect.at("width") + " " + rect.at("height"),
              c.rect);
    EXPECT_EQ(rect.at("fill"), "#000000");
    const Element& text = *texts[0];
    EXPECT_EQ(text.text, c.reads);
    EXPECT_EQ(text.at("x"), c.x);
    EXPECT_EQ(text.at("y"), c.y);
    EXPECT_EQ(text.at("fill"), hex(c.text.colour));
    EXPECT_EQ(document.inherited(text, "xml:space"), "preserve");
    EXPECT_EQ(document.inherited(text, "font-family"), "monospace");
    // The rect comes right before the text it clears the cells for.
    EXPECT_EQ(&rect + 1, &text);
  }
}

TEST(SvgDrawingTest, AnEmptyCaptionPaintsNothing) {
  Drawing drawing;
  drawing.items.push_back(DrawnText{5, 5, "", 15});
  const Document document = parseSvg(writeSvg(drawing));
  EXPECT_EQ(document.all("rect").size(), 1u);
  EXPECT_EQ(document.all("text").size(), 0u);
}

// What is painted later wins: the elements follow the drawing's order, and a caption or a
// circle between two lines of one colour splits their path.
TEST(SvgDrawingTest, ElementsFollowTheOrderOfTheDrawing) {
  Drawing drawing;
  drawing.items.push_back(DrawnLine{{0, 8}, {120, 8}, 13});
  drawing.items.push_back(DrawnText{1, 1, "A", 15});
  drawing.items.push_back(DrawnLine{{120, 8}, {200, 8}, 13});
  drawing.items.push_back(DrawnCircle{{320, 240}, 10, 13});
  drawing.items.push_back(DrawnLine{{200, 8}, {300, 8}, 13});
  drawing.items.push_back(DrawnLine{{300, 8}, {310, 8}, 13});
  const Document document = parseSvg(writeSvg(drawing));
  std::string order;
  for (const Element& element : document.elements) {
    if (element.depth == 1) order += element.name + " ";
  }
  EXPECT_EQ(order, "rect path rect text path circle path ");
  const auto paths = document.all("path");
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[1]->at("d"), "M120.5 8.5l80 0");
  EXPECT_EQ(paths[2]->at("d"), "M200.5 8.5l100 0l10 0");
}

}  // namespace
}  // namespace radview::testing
