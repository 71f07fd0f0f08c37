// The fuzz targets' own checks on their seed corpora, in every build of the tests: the seeds
// hold the hostile cases the fuzzers start from (huge gains and angles, 16-bit theta counts, a
// disk that fails, broken escape sequences, answers past 255 characters), and a check that
// fails aborts this test program as it would the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/command_line_target.h"
#include "fuzz/comparison_target.h"
#include "fuzz/line_editor_target.h"
#include "fuzz/text_file_target.h"
#include "fuzz/viewer_target.h"

namespace radview::testing {
namespace {

using Target = int (*)(const std::uint8_t*, std::size_t);

std::vector<std::filesystem::path> seeds(const std::string& name) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path directory =
      std::filesystem::path(RADVIEW_SOURCE_DIR) / "fuzz" / "corpus" / name;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzSeeds, EveryTargetPassesOnItsSeeds) {
  struct Row {
    const char* corpus;
    Target target;
  };
  const Row rows[] = {
      {"text_file", &fuzzing::text_file_target::run},
      {"viewer", &fuzzing::viewer_target::run},
      {"line_editor", &fuzzing::line_editor_target::run},
      {"command_line", &fuzzing::command_line_target::run},
      {"comparison", &fuzzing::comparison_target::run},
  };
  for (const Row& row : rows) {
    const std::vector<std::filesystem::path> files = seeds(row.corpus);
    EXPECT_FALSE(files.empty()) << "no seeds for " << row.corpus;
    for (const auto& file : files) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      EXPECT_EQ(row.target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

}  // namespace
}  // namespace radview::testing
