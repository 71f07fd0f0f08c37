/*
 * Goes through a listing's text once, line by line. A FREQUENCY line starts a new block, and the
 * source, budget and average lines after it go into that block. The numbers stay as printed text,
 * and the two helpers at the end count the digits of such a text or convert it.
 */
#include "tests/support/listing_values.h"

#include <cstdlib>
#include <regex>
#include <sstream>

namespace radview::testing {

std::vector<PrintedBlock> printedBlocks(const std::string& listing) {
  static const std::regex frequency(R"(^\s*FREQUENCY\s*[=:]\s*(\S+)\s*MHZ\s*$)", std::regex::icase);
  static const std::regex parameters(R"(ANTENNA INPUT PARAMETERS)");
  static const std::regex row(R"(^\s*(\d+)\s+(\d+)\s*(.*)$)");
  static const std::regex exponent(R"([-+]?\d+\.\d+E[-+]\d+)");
  static const std::regex budget(
      R"(^\s*(INPUT POWER|RADIATED POWER|STRUCTURE LOSS|NETWORK LOSS|EFFICIENCY)\s*=\s*(\S+))");
  static const std::regex average(
      R"(AVERAGE POWER GAIN\s*[=:]\s*(\S+).*AVERAGING\s*[=:]\s*\(\s*\+?([\d.]+)\))");
  std::vector<PrintedBlock> blocks;
  std::istringstream lines(listing);
  std::string line;
  bool inParameters = false;
  bool rowsSeen = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch match;
    if (std::regex_match(line, match, frequency)) {
      blocks.push_back({std::strtod(match[1].str().c_str(), nullptr), {}, {}, {}});
      inParameters = false;
      continue;
    }
    // Lines ahead of the first FREQUENCY line have no block to go to, and back() needs one.
    if (blocks.empty()) continue;
    PrintedBlock& block = blocks.back();
    if (std::regex_search(line, parameters)) {
      inParameters = true;
      rowsSeen = false;
      block.sources.clear();
      continue;
    }
    if (inParameters) {
      if (std::regex_match(line, match, row)) {
        const std::string numbers = match[3].str();
        std::vector<std::string> found;
        // Matching numbers instead of splitting at blanks separates columns that touch:
        // 1.0E+00-2.0E+00 gives two.
        for (auto it = std::sregex_iterator(numbers.begin(), numbers.end(), exponent);
             it != std::sregex_iterator(); ++it) {
          found.push_back(it->str());
        }
        if (found.size() >= 9) {
          block.sources.push_back(
              {std::stoi(match[1].str()), std::stoi(match[2].str()), found[4], found[5]});
          rowsSeen = true;
          continue;
        }
      }
      // Column headings precede the rows, so a line that is no row closes the table only once a
      // row has been stored.
      if (rowsSeen) inParameters = false;
      continue;
    }
    if (std::regex_search(line, match, budget)) {
      block.budget[match[1].str()] = match[2].str();
    } else if (std::regex_search(line, match, average)) {
      block.averages.push_back({match[1].str(), match[2].str()});
    }
  }
  return blocks;
}

int significantDigits(std::string_view number) {
  int all = 0, significant = 0;
  for (const char c : number) {
    if (c == 'E' || c == 'e' || c == 'D') break;
    if (c < '0' || c > '9') continue;
    ++all;
    // Zeros count only after a non-zero digit: 0.0120 has 3 significant digits. In 0.00 none is
    // found, and the total, 3, is returned.
    if (significant > 0 || c != '0') ++significant;
  }
  return significant > 0 ? significant : all;
}

double valueOf(const std::string& number) {
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace radview::testing
