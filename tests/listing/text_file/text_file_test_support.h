// Helpers of the text file tests: a reader over bytes in memory, and transcripts of reads.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "listing/text_file.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/listing_generator.h"

namespace radview::testing {

// The buffer sizes every reading test runs with: tiny ones hit every refill and boundary.
inline constexpr std::size_t kBufferSizes[] = {1, 2, 3, 5, 8, 64, 0};

// A text readable in a failure message: control bytes and quotes escaped.
inline std::string escaped(std::string_view text) {
  std::string shown = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '"' || c == '\\') {
      shown += '\\';
      shown += c;
    } else if (byte < 32 || byte >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

inline std::string shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// A generated listing of about `lines` records, 37 to a phi group: about 100 bytes a line.
inline std::string listingOfLines(int lines) {
  ListingShape shape;
  shape.thetaCount = 37;
  shape.phiCount = (lines + 36) / 37;
  return makeListing(shape);
}

// A file "/WORK/DATA.OUT" holding `bytes`, open in a reader with the given buffer size.
struct OpenListing {
  FakeFileSystem files;
  std::unique_ptr<TextFile> file;

  explicit OpenListing(std::string bytes, std::size_t bufferSize = 0) {
    files.addFile("/WORK/DATA.OUT", std::move(bytes));
    file = std::make_unique<TextFile>(files, bufferSize);
    file->open("DATA.OUT");
  }
};

// Runs reads given as letters (n readNumber, s readString, l readLine, e atEnd, p position)
// and writes what each gave and where the position stood after it: `12@4 "ab"@9 T@9 E62`.
// The transcript stops at the first error.
inline std::string transcript(TextFile& file, std::string_view reads) {
  std::string out;
  for (const char read : reads) {
    if (!out.empty()) out += ' ';
    try {
      switch (read) {
        case 'n':
          out += shown(file.readNumber());
          break;
        case 's':
          out += escaped(file.readString());
          break;
        case 'l':
          out += escaped(file.readLine());
          break;
        case 'e':
          out += file.atEnd() ? "T" : "F";
          break;
        default:
          break;
      }
      out += '@' + std::to_string(file.position());
    } catch (const RuntimeError& error) {
      out += 'E' + std::to_string(error.code());
      break;
    }
  }
  return out;
}

// A fresh directory under the system's temporary one, the current directory while it lives.
// Its name is a valid short name, so that absolute names into it can be typed.
class CurrentDirectory {
 public:
  CurrentDirectory() {
    path_ = std::filesystem::temp_directory_path() /
            ("rv" + std::to_string(100000 + std::random_device{}() % 900000));
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~CurrentDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace radview::testing
