// The file system interface: opening a regular file for reading by its mapped name, and
// positional reads (pread) from it. Nothing is ever written. Failures are thrown as
// RuntimeErrors with the codes the viewer reports; the real implementation documents how the
// system's errors map onto them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "listing/file_identity.h"

namespace radview {

// A name as mapFileName returns it: an absolute directory, used as it is, and the components
// below it, already checked and upper-cased. Each component is looked up by exact name first;
// when there is no such entry, the first entry in byte order that matches it case-insensitively
// is taken. The last component names the file.
struct FileName {
  std::string directory;  // absolute
  std::vector<std::string> components;
  friend bool operator==(const FileName&, const FileName&) = default;
};

class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to `size` bytes at the 0-based `offset` into `into` and returns how many: fewer
  // only at the end of the file, 0 at or beyond it.
  virtual std::size_t readAt(std::int64_t offset, char* into, std::size_t size) = 0;
  // Closes the file. Throws when the system reports a failure; the handle is released either
  // way.
  virtual void close() = 0;
  // Returns which file is open; nothing is known (the default) where the file system cannot
  // tell.
  virtual FileIdentity identity() const { return {}; }
};

// A path opened as typed was refused; the reason in the system's words ("No such file or
// directory"), or "not a regular file".
class PathRefused : public std::runtime_error {
 public:
  explicit PathRefused(const std::string& reason) : std::runtime_error(reason) {}
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The process's current directory, absolute; nothing when it cannot be obtained.
  virtual std::optional<std::string> currentDirectory() = 0;
  // Opens a regular file for reading only; anything else (a directory, a FIFO, a device, a
  // socket) is refused without blocking.
  virtual std::unique_ptr<ReadableFile> openForReading(const FileName& name) = 0;
  // Opens the file at `path` as typed, absolute or from the current directory, with no name
  // rules and no case folding: the command line's LISTING. Only a regular file is opened, and
  // never waited on. A refusal throws PathRefused.
  virtual std::unique_ptr<ReadableFile> openPath(const std::string& path) = 0;
};

}  // namespace radview
