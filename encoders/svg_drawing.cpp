/*
 * Converts a recorded drawing into an SVG document of 640 × 480 units. writeSvg passes the items
 * in their order to one SvgWriter, which appends markup to a single string, so later items paint
 * over earlier ones. Consecutive lines of one colour share a path element that stays open between
 * calls; whatever follows them must close it first.
 */
#include "encoders/svg_drawing.h"

#include <charconv>
#include <cstdint>
#include <type_traits>

#include "raster/picture.h"

namespace radview {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kBaseline = 12;  // the font's capitals stand on rows 2–11 of a cell

// While inPath_ is true, the output ends inside an open d attribute, so other markup may be added
// only after endPath().
class SvgWriter {
 public:
  std::string take() { return std::move(out_); }

  void text(std::string_view text) { out_ += text; }

  void integer(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
  }

  // value + 0.5, exactly: the centre of the pixel `value`.
  void pixelCentre(int value) {
    if (value >= 0) {
      integer(value);
    } else {
      out_ += '-';
      // For -3 this writes "-2.5": the sign, then 3 - 1 = 2, then ".5". Widening before the
      // negation keeps the smallest int from overflowing.
      integer(-static_cast<long long>(value) - 1);
    }
    out_ += ".5";
  }

  void colour(std::uint8_t index) {
    static constexpr char kHex[] = "0123456789abcdef";
    const Rgb& rgb = kPalette[index & 15];
    out_ += '#';
    for (const std::uint8_t channel : {rgb.r, rgb.g, rgb.b}) {
      out_ += kHex[channel >> 4];
      out_ += kHex[channel & 15];
    }
  }

  // The character as the screen shows it, escaped for XML.
  void character(char c) {
    // Each byte yields exactly one displayed character, a blank if it is not printable ASCII, so
    // the text stays in step with the x positions that caption() lists.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) {
      out_ += ' ';
    } else if (c == '&') {
      out_ += "&amp;";
    } else if (c == '<') {
      out_ += "&lt;";
    } else if (c == '>') {
      out_ += "&gt;";
    } else if (c == '"') {
      out_ += "&quot;";
    } else if (c == '\'') {
      out_ += "&apos;";
    } else {
      out_ += c;
    }
  }

  void line(const DrawnLine& line) {
    const bool sameRun = inPath_ && line.colour == pathColour_;
    if (!sameRun) {
      endPath();
      text("<path stroke=\"");
      colour(line.colour);
      text("\" d=\"");
      inPath_ = true;
      pathColour_ = line.colour;
    }
    // A new path needs a starting point even if pen_ happens to match, since pen_ may date from an
    // earlier path. Within a run, a line that begins where the last one ended needs no move.
    if (!sameRun || !(line.from == pen_)) {
      if (sameRun) out_ += '\n';
      out_ += 'M';
      pixelCentre(line.from.x);
      out_ += ' ';
      pixelCentre(line.from.y);
    }
    out_ += 'l';
    // Both ends lie on pixel centres, so their difference is whole and needs no ".5".
    integer(line.to.x - line.from.x);
    out_ += ' ';
    integer(line.to.y - line.from.y);
    pen_ = line.to;
  }

  void circle(const DrawnCircle& circle) {
    endPath();
    text("<circle cx=\"");
    pixelCentre(circle.centre.x);
    text("\" cy=\"");
    pixelCentre(circle.centre.y);
    text("\" r=\"");
    integer(circle.radius);
    text("\" stroke=\"");
    colour(circle.colour);
    text("\"/>\n");
  }

  void caption(const DrawnText& caption) {
    endPath();
    if (caption.text.empty()) return;
    // Columns and rows count from 1: column 3, row 2 puts the cell's corner at 16, 16 and the
    // baseline at 28.
    const int left = (caption.column - 1) * kCellWidth;
    const int top = (caption.row - 1) * kCellHeight;
    text("<rect x=\"");
    integer(left);
    text("\" y=\"");
    integer(top);
    text("\" width=\"");
    integer(static_cast<long long>(caption.text.size()) * kCellWidth);
    text("\" height=\"");
    integer(kCellHeight);
    // Every blank is a character of its cell: kept as written, not collapsed (Chromium drops
    // the second of two blanks otherwise, and draws what follows a cell to the left).
    text("\" fill=\"#000000\"/>\n<text xml:space=\"preserve\" x=\"");
    // Every character gets its own x, so the text keeps to the 8-unit cells whatever the font's
    // advance.
    for (std::size_t i = 0; i < caption.text.size(); ++i) {
      if (i != 0) out_ += ' ';
      integer(left + static_cast<long long>(i) * kCellWidth);
    }
    text("\" y=\"");
    integer(top + kBaseline);
    text("\" fill=\"");
    colour(caption.colour);
    text("\">");
    for (const char c : caption.text) character(c);
    text("</text>\n");
  }

  void endPath() {
    if (!inPath_) return;
    text("\"/>\n");
    inPath_ = false;
  }

 private:
  std::string out_;
  bool inPath_ = false;
  std::uint8_t pathColour_ = 0;
  IntPoint pen_{};
};

}  // namespace

std::string writeSvg(const Drawing& drawing) {
  SvgWriter svg;
  svg.text(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"640\" height=\"480\" "
      "viewBox=\"0 0 640 480\" shape-rendering=\"crispEdges\" fill=\"none\" "
      "stroke-width=\"1\" stroke-linecap=\"square\" font-family=\"monospace\" "
      // A monospace font at 13.3 units advances about 8 units a character and has capitals
      // about 10 units high, as the cells' own glyphs do.
      "font-size=\"13.3\" xml:space=\"preserve\">\n"
      "<rect width=\"640\" height=\"480\" fill=\"#000000\"/>\n");
  for (const DrawnItem& item : drawing.items) {
    std::visit(
        [&svg](const auto& element) {
          using Element = std::decay_t<decltype(element)>;
          if constexpr (std::is_same_v<Element, DrawnLine>) {
            svg.line(element);
          } else if constexpr (std::is_same_v<Element, DrawnCircle>) {
            svg.circle(element);
          } else {
            svg.caption(element);
          }
        },
        item);
  }
  // The last item may have been a line, whose path is still open.
  svg.endPath();
  svg.text("</svg>\n");
  return svg.take();
}

}  // namespace radview
