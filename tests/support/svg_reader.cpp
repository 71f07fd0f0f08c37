/*
 * Hands a whole SVG text to expat and gathers what its callbacks report into one flat list of
 * elements, in document order, each linked to its parent by index. Path data is then turned into
 * absolute segments, with strokes looked up through those parent links. The segments a drawing
 * should give are built in the same form, so that a test can compare the two directly.
 */
#include "tests/support/svg_reader.h"

#include <expat.h>

#include <memory>
#include <sstream>
#include <type_traits>

#include "raster/picture.h"

namespace radview::testing {

namespace {

struct Reader {
  Document document;
  // Indices of the elements started but not yet ended, innermost last; pointers would dangle when
  // the element list grows.
  std::vector<int> open;
};

void startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* reader = static_cast<Reader*>(data);
  Element element;
  element.name = name;
  // Expat passes names and values alternately, with a null after the last pair.
  for (int i = 0; attributes[i]; i += 2) element.attributes[attributes[i]] = attributes[i + 1];
  element.parent = reader->open.empty() ? -1 : reader->open.back();
  element.depth = static_cast<int>(reader->open.size());
  reader->open.push_back(static_cast<int>(reader->document.elements.size()));
  reader->document.elements.push_back(std::move(element));
}

void endElement(void* data, const XML_Char*) {
  static_cast<Reader*>(data)->open.pop_back();
}

// Expat may deliver one text in several calls, hence the append. Text on either side of a child
// joins up in the parent.
void characters(void* data, const XML_Char* text, int length) {
  auto* reader = static_cast<Reader*>(data);
  if (!reader->open.empty())
    reader->document.elements[reader->open.back()].text.append(text, length);
}

}  // namespace

Document parseSvg(const std::string& svg) {
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate("UTF-8"), XML_ParserFree);
  Reader reader;
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), startElement, endElement);
  XML_SetCharacterDataHandler(parser.get(), characters);
  if (XML_Parse(parser.get(), svg.data(), static_cast<int>(svg.size()), XML_TRUE) !=
      XML_STATUS_OK) {
    throw std::runtime_error(std::string("not well-formed XML: ") +
                             XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line " +
                             std::to_string(XML_GetCurrentLineNumber(parser.get())));
  }
  // A member is not moved implicitly on return; without the move the element list would be copied.
  return std::move(reader.document);
}

std::string hex(std::uint8_t colour) {
  static const char* const kHex = "0123456789abcdef";
  const Rgb& rgb = kPalette[colour];
  std::string text = "#";
  for (const std::uint8_t channel : {rgb.r, rgb.g, rgb.b}) {
    text += kHex[channel >> 4];
    text += kHex[channel & 15];
  }
  return text;
}

std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << s.stroke << " (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// Keeps a current point: "M1.5 2.5l3 0l0 4" gives (1.5,2.5)-(4.5,2.5), then (4.5,2.5)-(4.5,6.5).
// An empty d gives no segments.
std::vector<Segment> segmentsOf(const Element& path, const std::string& stroke) {
  std::vector<Segment> segments;
  std::istringstream d(path.at("d"));
  double x = 0, y = 0;
  bool moved = false;
  char command = 0;
  while (d >> command) {
    double a = 0, b = 0;
    if (!(d >> a >> b)) throw std::runtime_error("a subcommand without two numbers");
    if (command == 'M') {
      x = a;
      y = b;
      moved = true;
    } else if (command == 'l') {
      if (!moved) throw std::runtime_error("a lineto before any moveto");
      segments.push_back({x, y, x + a, y + b, stroke});
      x += a;
      y += b;
    } else {
      throw std::runtime_error(std::string("unexpected subcommand ") + command);
    }
  }
  return segments;
}

Segment expectedSegment(const DrawnLine& line) {
  // Pixel (3,7) has its centre at (3.5,7.5).
  return {line.from.x + 0.5, line.from.y + 0.5, line.to.x + 0.5, line.to.y + 0.5, hex(line.colour)};
}

const Element& root(const Document& document) {
  if (document.elements.empty()) throw std::runtime_error("no elements");
  return document.elements.front();
}

std::vector<Segment> allSegments(const Document& document) {
  std::vector<Segment> segments;
  for (const Element* path : document.all("path")) {
    // The stroke may stand on an enclosing element; it is empty when no ancestor has one either.
    for (const Segment& segment : segmentsOf(*path, document.inherited(*path, "stroke"))) {
      segments.push_back(segment);
    }
  }
  return segments;
}

}  // namespace radview::testing
