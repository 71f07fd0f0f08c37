// Small listings for the viewer's tests, written to a directory of their own and opened as
// file 1 the way the viewer opens them: by a base name in the current directory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "listing/text_file.h"
#include "platform/real_file_system.h"
#include "tests/support/listing_generator.h"
#include "viewer/pattern_table.h"

namespace radview {

inline void PrintTo(const PatternRecord& record, std::ostream* out) {
  *out << "{theta " << record.theta << ", phi " << record.phi << ", gain " << record.totalGain
       << "}";
}
inline void PrintTo(const TableExtent& extent, std::ostream* out) {
  *out << "{firstRecord " << extent.firstRecord << ", tableEnd " << extent.tableEnd << "}";
}

}  // namespace radview

namespace radview::testing {

// Joins lines with the given line end after each of them.
inline std::string joinLines(const std::vector<std::string>& lines, std::string_view end) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

// The 1-based position of the first byte of line `index` (0-based) of joinLines(lines, end).
inline FilePosition positionOfLine(const std::vector<std::string>& lines, std::string_view end,
                                   std::size_t index) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index; ++i) offset += lines[i].size() + end.size();
  return static_cast<FilePosition>(offset + 1);
}

// A classic engine's table holding `records`, the total gain in the vertical column too.
inline std::string listingOf(const std::vector<PatternRecord>& records) {
  std::string text =
      "1\r\n\r\n                - - - RADIATION PATTERNS - - -\r\n\r\n"
      "  - - ANGLES - -           - POWER GAINS -\r\n"
      "  THETA     PHI        VERT.   HOR.    TOTAL\r\n"
      " DEGREES  DEGREES       DB      DB      DB\r\n";
  for (const PatternRecord& r : records) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%8.2f %8.2f %8.2f %8.2f %8.2f    0.00000     0.00  LINEAR    2.79E-01\r\n",
                  r.theta, r.phi, r.totalGain, -999.99, r.totalGain);
    text += line;
  }
  return text + "\r\n   AVERAGE POWER GAIN= 1.00940E+00\r\n\r\n";
}

// Makes the listing's directory the current one while it lives, so that a base name finds it.
class ListingDirectory {
 public:
  ListingDirectory(const std::string& bytes, const std::string& baseName)
      : listing_(bytes, baseName), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(listing_.directory());
  }
  ~ListingDirectory() { std::filesystem::current_path(previous_); }
  ListingDirectory(const ListingDirectory&) = delete;
  ListingDirectory& operator=(const ListingDirectory&) = delete;

  const GeneratedListing& listing() const { return listing_; }

 private:
  GeneratedListing listing_;
  std::filesystem::path previous_;
};

// A listing open as file 1, with the table reader on it.
class OpenListing {
 public:
  explicit OpenListing(const std::string& bytes, const std::string& baseName = "TABLE")
      : directory_(bytes, baseName) {
    file.open(baseName + ".OUT");
  }
  ~OpenListing() { file.close(); }

  TextFile file{realFileSystem()};
  PatternTable table{file};

 private:
  ListingDirectory directory_;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder of shared real listings, when it is there.
inline std::optional<std::filesystem::path> sharedListing(const std::string& name) {
  const char* shared = std::getenv("RADVIEW_SHARED_DIR");
  if (shared == nullptr) return std::nullopt;
  std::filesystem::path path = std::filesystem::path(shared) / "listings" / name;
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  return path;
}

inline std::filesystem::path exampleListing(const std::string& name) {
  return std::filesystem::path(RADVIEW_SOURCE_DIR) / "examples" / name;
}

// Every record of the table, read the way the tracer walks it.
inline std::vector<PatternRecord> readAllRecords(OpenListing& open, const TableExtent& extent) {
  std::vector<PatternRecord> records;
  open.file.seek(extent.firstRecord);
  while (open.table.hasMoreRecords(extent)) records.push_back(open.table.readRecord());
  return records;
}

// A line of the table as the engines write it, with text after the total gain.
inline std::string dataLine(std::string_view theta, std::string_view phi, std::string_view gain) {
  std::string line = "  ";
  line += theta;
  line += "    ";
  line += phi;
  line += "    1.00 -999.99    ";
  line += gain;
  line += "    0.00000     0.00  LINEAR    2.79076E-01   167.15";
  return line;
}

// The records of the table that follows the units line after the heading, read with the
// standard library rather than the viewer's reader: theta, phi and the fifth column.
inline std::vector<PatternRecord> recordsByHand(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line) && line.find("RADIATION PATTERNS") == std::string::npos) {
  }
  while (std::getline(in, line) && line.find("DEGREES") == std::string::npos) {
  }
  std::vector<PatternRecord> records;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) break;
    std::istringstream fields(line);
    std::string field[5];
    for (std::string& f : field) fields >> f;
    records.push_back({std::strtof(field[0].c_str(), nullptr),
                       std::strtof(field[1].c_str(), nullptr),
                       std::strtof(field[4].c_str(), nullptr)});
  }
  return records;
}

}  // namespace radview::testing
