#include "tests/support/fake_file_system.h"

#include <algorithm>
#include <cstring>

namespace radview::testing {

namespace {

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string childOf(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

bool sameWithoutCase(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

class FakeFile final : public ReadableFile {
 public:
  FakeFile(FakeFileSystem& files, std::shared_ptr<std::string> bytes, FileIdentity identity)
      : files_(files), bytes_(std::move(bytes)), identity_(std::move(identity)) {}
  ~FakeFile() override {
    if (open_) --files_.openFiles;
  }

  std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
    ++files_.readCalls;
    if (files_.readFailure && offset + static_cast<std::int64_t>(size) > files_.readFailureFrom) {
      raiseError(*files_.readFailure);
    }
    const auto length = static_cast<std::int64_t>(bytes_->size());
    if (offset >= length) return 0;
    const std::size_t count =
        std::min<std::size_t>(size, static_cast<std::size_t>(length - offset));
    std::memcpy(into, bytes_->data() + offset, count);
    files_.bytesRead += count;
    return count;
  }

  void close() override {
    if (!open_) return;
    open_ = false;
    --files_.openFiles;
    if (files_.closeFailure) raiseError(*files_.closeFailure);
  }

  FileIdentity identity() const override { return identity_; }

 private:
  FakeFileSystem& files_;
  std::shared_ptr<std::string> bytes_;
  FileIdentity identity_;
  bool open_ = true;
};

}  // namespace

void FakeFileSystem::addDirectory(const std::string& path) {
  for (std::string at = path; at != "/"; at = parentOf(at)) directories_.insert(at);
}

void FakeFileSystem::addFile(const std::string& path, std::string contents) {
  addDirectory(parentOf(path));
  files_[path] = std::make_shared<std::string>(std::move(contents));
  inodes_.emplace(path, inodes_.size() + 2);
}

FileIdentity FakeFileSystem::identityOf(const std::string& path) const {
  return {.exists = true, .device = 1, .inode = inodes_.at(path), .resolvedPath = path};
}

std::string& FakeFileSystem::contents(const std::string& path) {
  return *files_.at(path);
}

// The entry of the directory that the name denotes: itself, else the first match in byte
// order without regard to case.
std::optional<std::string> FakeFileSystem::lookUp(const std::string& directory,
                                                  const std::string& name) const {
  const std::string exact = childOf(directory, name);
  if (files_.count(exact) != 0 || directories_.count(exact) != 0) return exact;
  std::optional<std::string> best;
  auto consider = [&](const std::string& path) {
    if (path == "/" || parentOf(path) != directory) return;
    if (!sameWithoutCase(path.substr(path.rfind('/') + 1), name)) return;
    if (!best || path < *best) best = path;
  };
  for (const auto& [path, bytes] : files_) consider(path);
  for (const auto& path : directories_) consider(path);
  return best;
}

// The path of the entry that the name denotes; raises as the real file system would when there
// is none.
std::string FakeFileSystem::resolve(const FileName& name) const {
  if (anyNameOpensListing) return kListingPath;
  if (directories_.count(name.directory) == 0) raiseError(ErrorCode::PathNotFound);
  std::string at = name.directory;
  for (std::size_t i = 0; i < name.components.size(); ++i) {
    const bool last = i + 1 == name.components.size();
    const auto found = lookUp(at, name.components[i]);
    if (!found) raiseError(last ? ErrorCode::FileNotFound : ErrorCode::PathNotFound);
    at = *found;
    if (!last && directories_.count(at) == 0) raiseError(ErrorCode::PathNotFound);
  }
  return at;
}

std::unique_ptr<ReadableFile> FakeFileSystem::openForReading(const FileName& name) {
  openedNames.push_back(name);
  const std::string at = resolve(name);
  if (directories_.count(at) != 0) raiseError(ErrorCode::PathFileAccessError);
  if (const auto failure = openFailures.find(at); failure != openFailures.end()) {
    raiseError(failure->second);
  }
  openedPaths.push_back(at);
  ++openFiles;
  return std::make_unique<FakeFile>(*this, files_.at(at), identityOf(at));
}

std::unique_ptr<ReadableFile> FakeFileSystem::openPath(const std::string& path) {
  if (path.empty()) throw PathRefused("No such file or directory");
  std::string at = path.front() == '/' ? path : childOf(workingDirectory.value_or("/"), path);
  while (at.size() > 1 && at.back() == '/') at.pop_back();
  if (directories_.count(at) != 0) throw PathRefused("Is a directory");
  if (files_.count(at) == 0) throw PathRefused("No such file or directory");
  if (const auto failure = openFailures.find(at); failure != openFailures.end()) {
    throw PathRefused(std::string(errorMessage(static_cast<std::int16_t>(failure->second))));
  }
  openedPaths.push_back(at);
  ++openFiles;
  return std::make_unique<FakeFile>(*this, files_.at(at), identityOf(at));
}

}  // namespace radview::testing
