/*
 * Composes the window's title and formats frequencies to three decimals; the title takes its
 * frequency from megahertzText, so that both read alike.
 */
#include "viewer/window_title.h"

#include <cstdio>

#include "runtime/printable_text.h"

namespace radview {

std::string windowTitle(std::string_view fileName, const TableOfListing& table) {
  std::string title = "radview \u2014 " + printableText(fileName);
  // A listing's only table gets neither number nor frequency, even when its frequency is known.
  if (table.count > 1) {
    title += " \u2014 " + std::to_string(table.number) + "/" + std::to_string(table.count);
    if (table.frequencyMHz) title += ", " + megahertzText(*table.frequencyMHz);
  }
  return title;
}

std::string megahertzText(double frequencyMHz) {
  char text[64];  // room for the largest float's 39 digits
  std::snprintf(text, sizeof text, "%.3f MHz", frequencyMHz);
  return text;
}

}  // namespace radview
