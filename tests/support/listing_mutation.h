// Small generated listings, and listings changed at random with the bytes that make the item
// rules interesting (commas, quotes, NUL, byte 26, odd line ends, numbers that overflow or have
// suffixes), for the tests that hold the fast reads to the literal ones.
#pragma once

#include <random>
#include <string>

#include "tests/support/listing_generator.h"

namespace radview::testing {

// The whole sphere in thetaCount × phiCount directions.
ListingShape smallShape(int thetaCount, int phiCount);

// The listing with `mutations` pieces inserted, written over or cut out at random places.
std::string mutateListing(std::string bytes, std::mt19937& random, int mutations);

}  // namespace radview::testing
