// What a test program asked the allocator for. A program that includes this links
// counting_new.cpp (tests/CMakeLists.txt lists it), whose operator new and delete replace the
// standard ones for the whole program, so that a test can see what a stretch of work asked
// for while it lived.
#pragma once

#include <cstddef>

namespace radview::testing {

// Pieces of at least this many bytes count as large.
inline constexpr std::size_t kLargePiece = 1024;

// Bytes asked for since the program started: in all, and in large pieces.
std::size_t allocatedBytes();
std::size_t largeAllocatedBytes();
// The largest piece asked for since the last forgetLargestPiece(), when it was large; else 0.
std::size_t largestPiece();
void forgetLargestPiece();

}  // namespace radview::testing
