// An SVG document read back with expat, for the tests of the vector pictures.
#pragma once

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster/drawing.h"

namespace radview::testing {

// An SVG document as expat reads it: elements in document order with their attributes, their
// text and their parent.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  int parent = -1;
  int depth = 0;

  std::string at(const std::string& attribute) const {
    const auto found = attributes.find(attribute);
    if (found == attributes.end()) throw std::runtime_error(name + " has no " + attribute);
    return found->second;
  }
};

struct Document {
  std::vector<Element> elements;

  std::vector<const Element*> all(const std::string& name) const {
    std::vector<const Element*> found;
    for (const Element& element : elements) {
      if (element.name == name) found.push_back(&element);
    }
    return found;
  }
  // The attribute as the element inherits it: its own, or its nearest ancestor's.
  std::string inherited(const Element& element, const std::string& attribute) const {
    for (const Element* e = &element;; e = &elements[e->parent]) {
      if (const auto found = e->attributes.find(attribute); found != e->attributes.end()) {
        return found->second;
      }
      if (e->parent < 0) return "";
    }
  }
};

// Parses the document with expat, namespaces not expanded; throws on anything not well-formed.
Document parseSvg(const std::string& svg);

// A palette colour as SVG writes it: #rrggbb.
std::string hex(std::uint8_t colour);

// A path's segments, read back from its d attribute: the subcommands M (absolute moveto) and
// l (relative lineto), as the writer uses them, and nothing else.
struct Segment {
  double x1, y1, x2, y2;
  std::string stroke;
  friend bool operator==(const Segment&, const Segment&) = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& s);
std::vector<Segment> segmentsOf(const Element& path, const std::string& stroke);
// The segments a drawing's lines should give, pixel centres and colours.
Segment expectedSegment(const DrawnLine& line);
const Element& root(const Document& document);
// Every segment of every path of the document, in order, each with its path's stroke.
std::vector<Segment> allSegments(const Document& document);

}  // namespace radview::testing
