// libFuzzer entry of comparison_target.h, whose checks the unit tests also run on the seed
// corpus.
#include <cstddef>
#include <cstdint>

#include "fuzz/comparison_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return radview::fuzzing::comparison_target::run(data, size);
}
