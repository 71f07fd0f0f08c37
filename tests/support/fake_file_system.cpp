/*
 * Keeps a file system in memory, where a path leads either to stored bytes or to a generator that
 * makes them on demand. Opening turns a name into a stored path, applies the failures a test has
 * set, and hands out a FakeFile. That file reports its reads and its closing back to the
 * FakeFileSystem through a reference, so the system must outlive the files it opened.
 */
#include "tests/support/fake_file_system.h"

#include <algorithm>
#include <cstring>

namespace radview::testing {

namespace {

// Expects an absolute path: "/a/b" gives "/a", and both "/a" and "/" give "/".
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string childOf(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

// Folds ASCII letters only; other bytes must match exactly.
bool sameWithoutCase(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

// Shares the bytes with the stored entry, so a change made through contents() shows in the next
// read, while adding the path again leaves an open file on its old bytes.
class FakeFile final : public ReadableFile {
 public:
  FakeFile(FakeFileSystem& files, std::shared_ptr<std::string> bytes, std::int64_t size,
           std::shared_ptr<const FakeFileSystem::Generator> generate, FileIdentity identity)
      : files_(files),
        bytes_(std::move(bytes)),
        size_(size),
        generate_(std::move(generate)),
        identity_(std::move(identity)) {}
  // A file dropped without close() still leaves the open count, but is not counted in closes and
  // raises no closeFailure.
  ~FakeFile() override {
    if (open_) --files_.openFiles;
  }

  std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
    ++files_.readCalls;
    // Judged by the range asked for, not by what the file holds: with readFailureFrom 100, reading
    // 20 bytes at 90 fails even if the file ends at 95.
    if (files_.readFailure && offset + static_cast<std::int64_t>(size) > files_.readFailureFrom) {
      raiseError(*files_.readFailure);
    }
    const std::int64_t length = bytes_ ? static_cast<std::int64_t>(bytes_->size()) : size_;
    // Also keeps the difference below from going negative and turning into a huge unsigned count.
    if (offset >= length) return 0;
    const std::size_t count =
        std::min<std::size_t>(size, static_cast<std::size_t>(length - offset));
    if (bytes_) {
      std::memcpy(into, bytes_->data() + offset, count);
    } else {
      (*generate_)(offset, into, count);
    }
    files_.bytesRead += count;
    return count;
  }

  void close() override {
    if (!open_) return;
    // The state changes before a closeFailure is raised, so a failed close still counts as closed
    // and the destructor does not lower openFiles again.
    open_ = false;
    --files_.openFiles;
    ++files_.closes;
    if (files_.closeFailure) raiseError(*files_.closeFailure);
  }

  FileIdentity identity() const override { return identity_; }

 private:
  FakeFileSystem& files_;
  std::shared_ptr<std::string> bytes_;  // null for a generated file
  std::int64_t size_;
  std::shared_ptr<const FakeFileSystem::Generator> generate_;
  FileIdentity identity_;
  bool open_ = true;
};

}  // namespace

void FakeFileSystem::addDirectory(const std::string& path) {
  // Adds the missing ancestors too: "/a/b" inserts "/a/b" and "/a", stopping at the root.
  for (std::string at = path; at != "/"; at = parentOf(at)) directories_.insert(at);
}

void FakeFileSystem::addFile(const std::string& path, std::string contents) {
  addDirectory(parentOf(path));
  files_[path] = Stored{std::make_shared<std::string>(std::move(contents)), 0, nullptr};
  // emplace does nothing for a known path, so a file added again keeps its inode.
  inodes_.emplace(path, inodes_.size() + 2);
}

void FakeFileSystem::addGeneratedFile(const std::string& path, std::int64_t size,
                                      Generator generate) {
  addDirectory(parentOf(path));
  files_[path] = Stored{nullptr, size, std::make_shared<const Generator>(std::move(generate))};
  inodes_.emplace(path, inodes_.size() + 2);
}

void FakeFileSystem::addRepeatedFile(const std::string& path, std::string head, std::string block,
                                     std::size_t blocks, std::string tail) {
  // The sizes are taken before the strings are moved into the generator.
  const std::size_t body = block.size() * blocks;
  const auto size = static_cast<std::int64_t>(head.size() + body + tail.size());
  addGeneratedFile(path, size,
                   [head = std::move(head), block = std::move(block), body, tail = std::move(tail)](
                       std::int64_t offset, char* into, std::size_t count) {
                     std::size_t done = 0;
                     while (done < count) {
                       const std::size_t at = static_cast<std::size_t>(offset) + done;
                       const std::string* piece = &tail;
                       // Wraps around when at lies before the tail, but is then overwritten by one
                       // of the branches. With a head of 3, blocks of 4 taken twice and a tail of
                       // 1, at 9 gives (9 - 3) % 4 = 2 within the block, and at 11 gives 0 within
                       // the tail.
                       std::size_t within = at - head.size() - body;
                       if (at < head.size()) {
                         piece = &head;
                         within = at;
                       } else if (at < head.size() + body) {
                         piece = &block;
                         within = (at - head.size()) % block.size();
                       }
                       // Stops at the end of the piece, so a read across a boundary takes another
                       // turn. readAt has already cut count to the file's size, so at stays inside
                       // the file.
                       const std::size_t taken = std::min(count - done, piece->size() - within);
                       std::memcpy(into + done, piece->data() + within, taken);
                       done += taken;
                     }
                   });
}

// byteAt receives the offset in the whole file and should answer the same for the same offset,
// since a range may be read more than once.
void FakeFileSystem::addFileOfBytes(const std::string& path, std::int64_t size,
                                    std::function<char(std::int64_t)> byteAt) {
  addGeneratedFile(
      path, size, [byteAt = std::move(byteAt)](std::int64_t offset, char* into, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
          into[i] = byteAt(offset + static_cast<std::int64_t>(i));
        }
      });
}

FileIdentity FakeFileSystem::identityOf(const std::string& path) const {
  return {.exists = true, .device = 1, .inode = inodes_.at(path), .resolvedPath = path};
}

// For files from addFile only: a generated file has no bytes to refer to, and an unknown path
// throws std::out_of_range.
std::string& FakeFileSystem::contents(const std::string& path) {
  return *files_.at(path).bytes;
}

// Raises openFiles, which the FakeFile lowers once, on close or destruction.
std::unique_ptr<ReadableFile> FakeFileSystem::open(const std::string& path) {
  openedPaths.push_back(path);
  ++openFiles;
  const Stored& stored = files_.at(path);
  return std::make_unique<FakeFile>(*this, stored.bytes, stored.size, stored.generate,
                                    identityOf(path));
}

// The entry of the directory that the name denotes: itself, else the first match in byte
// order without regard to case.
std::optional<std::string> FakeFileSystem::lookUp(const std::string& directory,
                                                  const std::string& name) const {
  const std::string exact = childOf(directory, name);
  if (files_.count(exact) != 0 || directories_.count(exact) != 0) return exact;
  std::optional<std::string> best;
  auto consider = [&](const std::string& path) {
    // The root is its own parent by parentOf, so it would otherwise pass as an entry of itself.
    if (path == "/" || parentOf(path) != directory) return;
    if (!sameWithoutCase(path.substr(path.rfind('/') + 1), name)) return;
    if (!best || path < *best) best = path;
  };
  for (const auto& [path, stored] : files_) consider(path);
  for (const auto& path : directories_) consider(path);
  return best;
}

// The path of the entry that the name denotes; raises as the real file system would when there
// is none.
std::string FakeFileSystem::resolve(const FileName& name) const {
  // Skips every check of the name, including that of its directory.
  if (anyNameOpensListing) return kListingPath;
  if (directories_.count(name.directory) == 0) raiseError(ErrorCode::PathNotFound);
  std::string at = name.directory;
  for (std::size_t i = 0; i < name.components.size(); ++i) {
    const bool last = i + 1 == name.components.size();
    const auto found = lookUp(at, name.components[i]);
    // For components a, b, c, a missing c is FileNotFound, while a missing a or b is PathNotFound.
    if (!found) raiseError(last ? ErrorCode::FileNotFound : ErrorCode::PathNotFound);
    // Continues with the stored spelling, which may differ in case from the name.
    at = *found;
    if (!last && directories_.count(at) == 0) raiseError(ErrorCode::PathNotFound);
  }
  return at;
}

std::unique_ptr<ReadableFile> FakeFileSystem::openForReading(const FileName& name) {
  // Recorded before resolving, so names that fail to open are listed too, whereas openedPaths gets
  // only paths that passed the checks.
  openedNames.push_back(name);
  const std::string at = resolve(name);
  if (directories_.count(at) != 0) raiseError(ErrorCode::PathFileAccessError);
  // Looked up by the stored path, so a failure applies however the name was capitalised.
  if (const auto failure = openFailures.find(at); failure != openFailures.end()) {
    raiseError(failure->second);
  }
  return open(at);
}

// Unlike openForReading, matches case exactly and reports refusals as PathRefused with a text.
std::unique_ptr<ReadableFile> FakeFileSystem::openPath(const std::string& path) {
  if (path.empty()) throw PathRefused("No such file or directory");
  // A relative path starts from workingDirectory, or from the root when none is set. Trailing
  // slashes are then dropped down to a lone "/", because stored paths are compared as whole
  // strings.
  std::string at = path.front() == '/' ? path : childOf(workingDirectory.value_or("/"), path);
  while (at.size() > 1 && at.back() == '/') at.pop_back();
  if (directories_.count(at) != 0) throw PathRefused("Is a directory");
  if (files_.count(at) == 0) throw PathRefused("No such file or directory");
  if (const auto failure = openFailures.find(at); failure != openFailures.end()) {
    throw PathRefused(std::string(errorMessage(static_cast<std::int16_t>(failure->second))));
  }
  return open(at);
}

}  // namespace radview::testing
