/*
 * Replaces the program's global operator new and delete so that requests pass through allocate(),
 * which counts them and then calls malloc. The counters are atomic because threads may allocate at
 * once. Freeing subtracts nothing, so the two totals only grow and a caller measures a stretch of
 * work by the difference between two readings.
 */
#include "tests/support/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace radview::testing {

namespace {

std::atomic<std::size_t> allBytes{0};
std::atomic<std::size_t> largeBytes{0};
std::atomic<std::size_t> largest{0};

}  // namespace

std::size_t allocatedBytes() {
  return allBytes.load();
}
std::size_t largeAllocatedBytes() {
  return largeBytes.load();
}
std::size_t largestPiece() {
  return largest.load();
}
void forgetLargestPiece() {
  largest = 0;
}

namespace {

void* allocate(std::size_t size) {
  allBytes += size;
  if (size >= kLargePiece) {
    largeBytes += size;
    std::size_t seen = largest.load();
    // A failed exchange reloads seen, so the loop ends once another thread has stored something at
    // least as large.
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
  }
  // malloc(0) may return null, which would look like exhaustion here.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

}  // namespace radview::testing

void* operator new(std::size_t size) {
  return radview::testing::allocate(size);
}
void* operator new[](std::size_t size) {
  return radview::testing::allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
