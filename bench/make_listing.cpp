// Writes a generated NEC2-style listing to standard output, for the whole-process timings.
// Usage: radview_make_listing STEP [crlf|lf] [classic|nec2c] [nulls] [sweep=N] [feeds]
//   STEP     grid step in degrees over the full sphere (theta 0…180, phi 0…360), e.g. 5, 1, 0.1
//   sweep=N  N tables, one per frequency from 14 MHz in steps of 0.05 MHz
//   feeds    each frequency also prints a source's input parameters and a power budget
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/support/listing_generator.h"

int main(int argc, char** argv) {
  using namespace radview::testing;
  if (argc < 2 || std::atof(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s STEP [crlf|lf] [classic|nec2c] [nulls] [sweep=N] [feeds]\n",
                 argv[0]);
    return 2;
  }
  ListingShape shape = ListingShape::fullSphere(std::atof(argv[1]));
  for (int k = 2; k < argc; ++k) {
    if (std::strcmp(argv[k], "lf") == 0) shape.lineEnding = LineEnding::Lf;
    if (std::strcmp(argv[k], "nec2c") == 0) shape.heading = HeadingStyle::Nec2c;
    if (std::strcmp(argv[k], "nulls") == 0) shape.nullDirections = true;
    if (std::strcmp(argv[k], "feeds") == 0) shape.feeds = true;
    if (std::string_view(argv[k]).starts_with("sweep=")) {
      const int steps = std::atoi(argv[k] + 6);
      for (int step = 0; step < steps; ++step) shape.frequenciesMHz.push_back(14.0 + 0.05 * step);
    }
  }
  ListingLayout layout;
  const std::string text = makeListing(shape, &layout);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return 1;
  std::fprintf(stderr, "%zu tables of %d theta values, %d phi values, %zu records; %zu bytes\n",
               layout.tables.size(), shape.thetaCount, shape.phiCount, layout.records,
               layout.bytes);
  return 0;
}
