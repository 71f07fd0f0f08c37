// Files written in memory: what each path holds, refusals that a test injects, and how often
// each path was written (or, for a new file, tried).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "listing/output_file.h"

namespace radview::testing {

class FakeOutputFiles final : public OutputFiles {
 public:
  std::map<std::string, std::string> files;
  // A path here is refused with this reason, and what it held stays.
  std::map<std::string, std::string> failures;
  std::map<std::string, int> writes;
  // What identityOf gives for a path; any other is a file not there yet, at the path itself
  // (from /WORK when relative).
  std::map<std::string, FileIdentity> identities;

  void writeFile(const std::string& path, std::string_view bytes) override {
    ++writes[path];
    if (const auto failure = failures.find(path); failure != failures.end()) {
      throw WriteFailure(path, failure->second);
    }
    files[path] = std::string(bytes);
  }

  // A name that `files` holds is taken; a refusal in `failures` ends the tries.
  std::string createNewFile(const std::function<std::string(int)>& nameFor, int attempts,
                            std::string_view bytes) override {
    for (int copy = 0; copy < attempts; ++copy) {
      const std::string name = nameFor(copy);
      ++writes[name];
      if (const auto failure = failures.find(name); failure != failures.end()) {
        throw WriteFailure(nameFor(0), failure->second);
      }
      if (files.count(name) != 0) continue;
      files[name] = std::string(bytes);
      return name;
    }
    throw WriteFailure(nameFor(0), "File exists");
  }

  FileIdentity identityOf(const std::string& path) override {
    if (const auto known = identities.find(path); known != identities.end()) return known->second;
    return {.resolvedPath = path.starts_with('/') ? path : "/WORK/" + path};
  }
};

}  // namespace radview::testing
