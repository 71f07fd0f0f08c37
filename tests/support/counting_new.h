// What a test program asked the allocator for, so that a test can see what a stretch of work
// asked for while it lived. The programs named in COUNTING_NEW_PROGRAMS (tests/CMakeLists.txt)
// link counting_new.cpp, whose operator new and delete replace the standard ones for the whole
// program; no other program may include this.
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
