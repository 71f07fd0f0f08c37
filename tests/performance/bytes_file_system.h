// A file system in memory that opens the same bytes under every name, so that a test can read
// any listing, mutated or not, without touching the disk.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "services/file_system.h"

namespace radview::testing {

class BytesFileSystem final : public FileSystem {
 public:
  explicit BytesFileSystem(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::string> currentDirectory() override { return "/"; }
  std::unique_ptr<ReadableFile> openForReading(const FileName&) override {
    return std::make_unique<File>(bytes_);
  }

 private:
  class File final : public ReadableFile {
   public:
    explicit File(const std::string& bytes) : bytes_(bytes) {}
    std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
      if (offset < 0 || static_cast<std::size_t>(offset) >= bytes_.size()) return 0;
      const std::size_t n = std::min(size, bytes_.size() - static_cast<std::size_t>(offset));
      std::memcpy(into, bytes_.data() + offset, n);
      return n;
    }
    void close() override {}

   private:
    const std::string& bytes_;
  };
  std::string bytes_;
};

}  // namespace radview::testing
