// libFuzzer entry of line_editor_target.h, whose checks the unit tests also run on the seed corpus.
#include <cstddef>
#include <cstdint>

#include "fuzz/line_editor_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return radview::fuzzing::line_editor_target::run(data, size);
}
