// libFuzzer entry of command_line_target.h, whose checks the unit tests also run on the seed
// corpus.
#include <cstddef>
#include <cstdint>

#include "fuzz/command_line_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return radview::fuzzing::command_line_target::run(data, size);
}
