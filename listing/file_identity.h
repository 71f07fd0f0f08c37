// Which file a path or an open file is: enough to tell whether a file about to be written is
// the one being read.
#pragma once

#include <cstdint>
#include <string>

namespace radview {

struct FileIdentity {
  // The file's device and inode, when there is a file.
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // Absolute, every symbolic link resolved; empty when it cannot be found out.
  std::string resolvedPath;
};

// Returns whether writing to `output` would write over `input`: the same device and inode when
// both exist, else the same resolved path.
inline bool landsOn(const FileIdentity& output, const FileIdentity& input) {
  if (output.exists && input.exists) {
    return output.device == input.device && output.inode == input.inode;
  }
  return !output.resolvedPath.empty() && output.resolvedPath == input.resolvedPath;
}

}  // namespace radview
