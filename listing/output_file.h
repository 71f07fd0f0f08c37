// The seam to the files that the program writes (pictures): each written whole or not at all.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "listing/file_identity.h"

namespace radview {

// A file that could not be written; what() is "<path>: <reason>", the reason in the system's
// words ("No space left on device").
class WriteFailure : public std::runtime_error {
 public:
  WriteFailure(const std::string& path, const std::string& reason)
      : std::runtime_error(path + ": " + reason), path_(path), reason_(reason) {}
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

class OutputFiles {
 public:
  virtual ~OutputFiles() = default;
  // Makes the file at `path` (relative to the current directory, or absolute) hold exactly
  // `bytes`: a new file, or one that replaces the old whole. Throws WriteFailure when it cannot
  // be done; the file at `path` is then as it was before, and nothing half-written is left.
  virtual void writeFile(const std::string& path, std::string_view bytes) = 0;
  // Returns the file that writeFile(path, ...) would replace, symbolic links followed; for none
  // yet, the resolved path it would be made at; nothing known when the system cannot tell
  // (writeFile then reports why).
  virtual FileIdentity identityOf(const std::string& path) = 0;
  // Makes a new file holding exactly `bytes` at the first of nameFor(0), nameFor(1), …,
  // nameFor(attempts - 1) that is free, never replacing a file there (nor one that appears
  // meanwhile), and returns that name. The names lie in one folder. Throws WriteFailure for
  // nameFor(0) when none is free ("File exists") or the file cannot be made; nothing is then
  // left.
  virtual std::string createNewFile(const std::function<std::string(int)>& nameFor, int attempts,
                                    std::string_view bytes) = 0;
};

}  // namespace radview
