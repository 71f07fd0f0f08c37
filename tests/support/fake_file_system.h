// The in-memory file system of the tests, the benchmarks and the fuzz targets: files and
// directories by absolute path, refusals that a test injects, and a record of what was opened
// and read.
#pragma once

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
  void addDirectory(const std::string& path);
  // A file's bytes can be changed behind the reader's back, to see what it reads again.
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
  std::size_t readCalls = 0;
  std::size_t bytesRead = 0;

  std::optional<std::string> currentDirectory() override { return workingDirectory; }
  std::unique_ptr<ReadableFile> openForReading(const FileName& name) override;
  // The path exactly, from workingDirectory unless absolute; refusals with the system's words.
  std::unique_ptr<ReadableFile> openPath(const std::string& path) override;

 private:
  std::string resolve(const FileName& name) const;
  std::optional<std::string> lookUp(const std::string& directory, const std::string& name) const;

  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::map<std::string, std::uint64_t> inodes_;
  std::set<std::string> directories_{"/"};
};

}  // namespace radview::testing
