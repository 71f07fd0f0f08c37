// Files too big to hold, for the tests of what a reader does with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/file_system.h"

namespace radview::testing {

// A file system of one file of any size, made up as it is read: `byteAt` gives the byte at an
// offset. It counts what was read, to show how far a reader went.
class VirtualFiles final : public FileSystem {
 public:
  VirtualFiles(std::int64_t size, std::function<char(std::int64_t)> byteAt)
      : size_(size), byteAt_(std::move(byteAt)) {}

  std::int64_t bytesRead = 0;

  std::optional<std::string> currentDirectory() override { return std::string("/V"); }
  std::unique_ptr<ReadableFile> openForReading(const FileName&) override {
    return std::make_unique<File>(*this);
  }
  std::unique_ptr<ReadableFile> openPath(const std::string&) override {
    return std::make_unique<File>(*this);
  }

 private:
  class File final : public ReadableFile {
   public:
    explicit File(VirtualFiles& owner) : owner_(owner) {}
    std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
      std::size_t n = 0;
      while (n < size && offset + static_cast<std::int64_t>(n) < owner_.size_) {
        into[n] = owner_.byteAt_(offset + static_cast<std::int64_t>(n));
        ++n;
      }
      owner_.bytesRead += static_cast<std::int64_t>(n);
      return n;
    }
    void close() override {}

   private:
    VirtualFiles& owner_;
  };

  std::int64_t size_;
  std::function<char(std::int64_t)> byteAt_;
};

}  // namespace radview::testing
