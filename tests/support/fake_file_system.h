// An in-memory file system: files and directories by absolute path, refusals that a test
// injects, and a record of what was opened and read.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "services/runtime_error.h"

namespace radview::testing {

class FakeFileSystem final : public FileSystem {
 public:
  // The directories on the way are made too. Paths are absolute, "/" separated.
  void addFile(const std::string& path, std::string contents);
  void addDirectory(const std::string& path);
  // A file's bytes can be changed behind the reader's back, to see what it reads again.
  std::string& contents(const std::string& path);

  // What currentDirectory gives; nothing stands for a directory that cannot be obtained.
  std::optional<std::string> workingDirectory = "/WORK";
  // Refusals: opening the file at a (resolved) path; every read from a given offset on; close.
  std::map<std::string, ErrorCode> openFailures;
  std::optional<ErrorCode> readFailure;
  std::int64_t readFailureFrom = 0;
  std::optional<ErrorCode> closeFailure;

  // How long each read takes, to widen the windows in which reads made on two threads could
  // meet.
  std::chrono::microseconds readTime{0};

  // What happened. The reader may read on a thread of its own: what its reads record is
  // counted atomically or under a lock.
  std::vector<FileName> openedNames;     // every name handed to openForReading
  std::vector<std::string> openedPaths;  // the paths of the files it opened
  int openFiles = 0;
  std::atomic<std::size_t> readCalls{0};
  std::atomic<std::size_t> bytesRead{0};
  struct Request {
    std::int64_t offset;
    std::size_t size;
    friend bool operator==(const Request&, const Request&) = default;
  };
  bool keepRequests = false;              // off, the record takes no memory of its own
  std::vector<Request> requests() const;  // with it on, every read asked of a file, in order
  std::atomic<std::size_t> readsOnOtherThreads{0};  // than the one that opened the file
  std::atomic<int> readsUnderWay{0};
  std::atomic<int> mostReadsAtOnce{0};
  std::atomic<bool> closedDuringARead{false};
  void noteRequest(Request request);

  std::optional<std::string> currentDirectory() override { return workingDirectory; }
  std::unique_ptr<ReadableFile> openForReading(const FileName& name) override;

 private:
  std::optional<std::string> lookUp(const std::string& directory, const std::string& name) const;

  std::map<std::string, std::shared_ptr<std::string>> files_;
  mutable std::mutex requestsLock_;
  std::vector<Request> requests_;
  std::set<std::string> directories_{"/"};
};

}  // namespace radview::testing
