// The title of the picture's window: the program, the file and, with several tables, which
// one is shown and at what frequency, as in "radview — yagi5.out — 2/3, 14.100 MHz".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace radview {

struct TableOfListing {
  int number = 1;  // 1-based
  int count = 1;   // tables in the listing
  std::optional<double> frequencyMHz;
};

// Control characters of the name are shown as '?'.
std::string windowTitle(std::string_view fileName, const TableOfListing& table = {});

// Returns a table's frequency as the title and the status line show it: "14.100 MHz".
std::string megahertzText(double frequencyMHz);

}  // namespace radview
