// The in-memory file system of the tests, the benchmarks and the fuzz targets: files and
// directories by absolute path, files of any size made up as they are read, refusals that a
// test injects, and a record of what was opened, read and closed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "listing/file_system.h"
#include "runtime/runtime_error.h"

namespace radview::testing {

class FakeFileSystem final : public FileSystem {
 public:
  // The one file of FakeFileSystem(listing): "LISTING.OUT" in the working directory.
  static constexpr const char* kListingPath = "/WORK/LISTING.OUT";

  FakeFileSystem() = default;
  // A file system of one file, kListingPath.
  explicit FakeFileSystem(std::string listing) { addFile(kListingPath, std::move(listing)); }

  // The directories on the way are made too. Paths are absolute, "/" separated.
  void addFile(const std::string& path, std::string contents);
  // Writes the file's `count` bytes from `offset` into `into`; never asked past the end.
  using Generator = std::function<void(std::int64_t offset, char* into, std::size_t count)>;
  // A file of `size` bytes made up as it is read, nothing of it kept.
  void addGeneratedFile(const std::string& path, std::int64_t size, Generator generate);
  // A generated file: `head`, then `block` `blocks` times, then `tail`.
  void addRepeatedFile(const std::string& path, std::string head, std::string block,
                       std::size_t blocks, std::string tail);
  // A generated file whose byte at each offset is byteAt(offset).
  void addFileOfBytes(const std::string& path, std::int64_t size,
                      std::function<char(std::int64_t)> byteAt);
  void addDirectory(const std::string& path);
  // A file's bytes can be changed behind the reader's back, to see what it reads again. Not for
  // a generated file.
  std::string& contents(const std::string& path);
  // The identity of the file at an absolute path, as its open file tells it: device 1, an
  // inode of its own, the path itself as the resolved one.
  FileIdentity identityOf(const std::string& path) const;

  // What currentDirectory gives; nothing stands for a directory that cannot be obtained.
  std::optional<std::string> workingDirectory = "/WORK";
  // Every name that reaches the file system opens kListingPath, for a caller whose names come
  // from its input.
  bool anyNameOpensListing = false;
  // Refusals: opening the file at a (resolved) path; every read from a given offset on; close.
  std::map<std::string, ErrorCode> openFailures;
  std::optional<ErrorCode> readFailure;
  std::int64_t readFailureFrom = 0;
  std::optional<ErrorCode> closeFailure;

  // What happened.
  std::vector<FileName> openedNames;     // every name handed to openForReading
  std::vector<std::string> openedPaths;  // the paths of the files it opened
  int openFiles = 0;
  int closes = 0;  // of open files, the failed ones included
  std::size_t readCalls = 0;
  std::size_t bytesRead = 0;

  std::optional<std::string> currentDirectory() override { return workingDirectory; }
  std::unique_ptr<ReadableFile> openForReading(const FileName& name) override;
  // The path exactly, from workingDirectory unless absolute; refusals with the system's words.
  std::unique_ptr<ReadableFile> openPath(const std::string& path) override;

 private:
  std::string resolve(const FileName& name) const;
  std::optional<std::string> lookUp(const std::string& directory, const std::string& name) const;

  // A file's bytes, or its size and what makes them.
  struct Stored {
    std::shared_ptr<std::string> bytes;
    std::int64_t size = 0;
    std::shared_ptr<const Generator> generate;
  };

  std::unique_ptr<ReadableFile> open(const std::string& path);

  std::map<std::string, Stored> files_;
  std::map<std::string, std::uint64_t> inodes_;
  std::set<std::string> directories_{"/"};
};

}  // namespace radview::testing
