// An in-memory file system for the fuzz targets: every name opens the same bytes, reads are
// counted so that a target can bound the work of one input, and a read failure can be set up
// from some offset on, as a disk that goes bad under the reader.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "services/file_system.h"
#include "services/runtime_error.h"

namespace radview::fuzzing {

class MemoryFiles final : public FileSystem {
 public:
  explicit MemoryFiles(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t reads = 0;  // readAt calls over the whole life of the file system
  std::optional<ErrorCode> readFailure;
  std::int64_t readFailureFrom = 0;

  std::optional<std::string> currentDirectory() override { return std::string("/FUZZ"); }
  std::unique_ptr<ReadableFile> openForReading(const FileName&) override {
    return std::make_unique<File>(*this);
  }

 private:
  class File final : public ReadableFile {
   public:
    explicit File(MemoryFiles& owner) : owner_(owner) {}
    std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
      ++owner_.reads;
      if (owner_.readFailure && offset + static_cast<std::int64_t>(size) > owner_.readFailureFrom) {
        raiseError(*owner_.readFailure);
      }
      const auto& bytes = owner_.bytes_;
      if (offset < 0 || static_cast<std::uint64_t>(offset) >= bytes.size()) return 0;
      const std::size_t n = std::min(size, bytes.size() - static_cast<std::size_t>(offset));
      std::memcpy(into, bytes.data() + offset, n);
      return n;
    }
    void close() override {}

   private:
    MemoryFiles& owner_;
  };

  std::string bytes_;
};

}  // namespace radview::fuzzing
