// The seam to the file system: opening a regular file for reading by its mapped name and
// reading it at byte offsets. Nothing is ever written. Failures are raised as RuntimeErrors
// with the codes the viewer reports (the mapping of the system's refusals is given where the
// real implementation lives).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace radview {

// A name as the viewer hands it to the file system: a directory taken as it is, and the
// components below it, already checked and upper-cased. Each component is looked up as it is
// first; when no entry of exactly that name exists, the first entry in byte order that matches
// it without regard to case is taken. The last component names the file.
struct FileName {
  std::string directory;  // absolute
  std::vector<std::string> components;
  friend bool operator==(const FileName&, const FileName&) = default;
};

// A reader may read on a thread of its own as well as its opener's, but never makes two calls
// at once.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Up to `size` bytes from byte offset `offset` (0-based) into `into`, as many as the file
  // holds there: fewer than asked only at the end of the file, 0 at or beyond it.
  virtual std::size_t readAt(std::int64_t offset, char* into, std::size_t size) = 0;
  // Gives the file back. Raises when the system reports a failure; the file is released
  // either way.
  virtual void close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The process's current directory, absolute; nothing when it cannot be obtained.
  virtual std::optional<std::string> currentDirectory() = 0;
  // Opens a regular file for reading only; anything else (a directory, a FIFO, a device, a
  // socket) is refused without blocking.
  virtual std::unique_ptr<ReadableFile> openForReading(const FileName& name) = 0;
};

}  // namespace radview
