// The window's title: the file and, with several tables, which one is shown at what frequency.
#include "viewer/window_title.h"

#include <gtest/gtest.h>

namespace radview {
namespace {

TEST(WindowTitle, NamesTheFileAndTheTableOfSeveral) {
  struct Row {
    std::string name;
    TableOfListing table;
    std::string title;
  };
  const Row rows[] = {
      {"yagi5.out", {}, "radview \u2014 yagi5.out"},
      {"yagi5.out", {2, 3, 14.1}, "radview \u2014 yagi5.out \u2014 2/3, 14.100 MHz"},
      {"yagi5.out", {1, 2, std::nullopt}, "radview \u2014 yagi5.out \u2014 1/2"},
      {"one.out", {1, 1, 300.0}, "radview \u2014 one.out"},
      {"evil\x1b]0;x\x07.out", {}, "radview \u2014 evil?]0;x?.out"},
  };
  for (const Row& row : rows) EXPECT_EQ(windowTitle(row.name, row.table), row.title);
}

}  // namespace
}  // namespace radview
