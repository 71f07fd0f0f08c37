#include "viewer/window_title.h"

#include <cstdio>

#include "services/printable_text.h"

namespace radview {

std::string windowTitle(std::string_view fileName, const TableOfListing& table) {
  std::string title = "radview \u2014 " + printableText(fileName);
  if (table.count > 1) {
    title += " \u2014 " + std::to_string(table.number) + "/" + std::to_string(table.count);
    if (table.frequencyMHz) {
      char megahertz[32];
      std::snprintf(megahertz, sizeof megahertz, ", %.3f MHz", *table.frequencyMHz);
      title += megahertz;
    }
  }
  return title;
}

}  // namespace radview
