// The whole viewer in the process, on the real file system, with a terminal and a window that
// hand out their scripted keys and then stop the run: so that a hostile listing either ends
// the program by itself or is seen to leave a picture waiting for a key, and never hangs the
// test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/terminal.h"
#include "console/text_screen.h"
#include "dialogue/viewer.h"
#include "listing/file_system.h"
#include "listing/text_file.h"
#include "platform/real_file_system.h"
#include "raster/display.h"
#include "raster/screen.h"
#include "runtime/program_end.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_display.h"

namespace radview::testing {

class ScriptedTerminal final : public Terminal {
 public:
  std::string input;
  std::size_t next = 0;
  std::string standardOutput;

  bool inputIsConsole() const override { return true; }
  bool outputIsConsole() const override { return true; }
  bool hasScreen() const override { return false; }
  int columns() const override { return 80; }
  int rows() const override { return 25; }
  void writeScreen(std::string_view) override {}
  void writeStandardOutput(std::string_view bytes) override { standardOutput.append(bytes); }
  int readByte() override {
    if (next >= input.size()) return kNone;
    return static_cast<unsigned char>(input[next++]);
  }
  void waitForInput(std::chrono::milliseconds) override {
    if (next >= input.size()) throw ScriptSpent{true};
  }
  unsigned char eraseCharacter() const override { return 127; }
  void restore() noexcept override {}
};

struct Outcome {
  enum class Kind { WaitsWithPicture, NormalEnd, Break, Error, WantsAnswers };
  Kind kind = Kind::NormalEnd;
  std::int16_t code = 0;  // Error only
};

inline const char* kindName(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::WaitsWithPicture:
      return "a picture waiting for a key";
    case Outcome::Kind::NormalEnd:
      return "the normal end";
    case Outcome::Kind::Break:
      return "the break end";
    case Outcome::Kind::Error:
      return "a run-time error";
    case Outcome::Kind::WantsAnswers:
      return "the dialogue waiting for answers";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  out << kindName(outcome.kind);
  if (outcome.kind == Outcome::Kind::Error) out << " " << outcome.code;
  return out;
}

// The codes that the program reports (the message table's codes).
inline bool isReportedCode(std::int16_t code) {
  static constexpr std::int16_t kCodes[] = {5,  6,  11, 13, 14, 52, 53, 55, 57,
                                            62, 63, 64, 68, 70, 71, 72, 75, 76};
  for (std::int16_t listed : kCodes) {
    if (code == listed) return true;
  }
  return false;
}

struct ViewerRun {
  // The real file system, or the one given.
  explicit ViewerRun(FileSystem* files = nullptr) {
    fileStore.emplace(files != nullptr ? *files : realFileSystem());
  }

  ScriptedTerminal terminal;
  ScriptedDisplay display;
  FakeClock clock;
  TextScreen textScreen{terminal};
  Screen screen{textScreen, display};
  Keyboard keyboard{
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); }};
  std::optional<TextFile> fileStore;  // made in the constructor, on the file system chosen

  // Types `answers` on the terminal and the keys into the window, and runs the viewer in the
  // current directory.
  Outcome run(std::string answers, std::vector<KeyPress> windowKeys = {}) {
    terminal.input = std::move(answers);
    display.keys.assign(windowKeys.begin(), windowKeys.end());
    Outcome outcome;
    try {
      runViewer(*fileStore, screen, keyboard);
    } catch (const ScriptSpent& spent) {
      outcome.kind =
          spent.inDialogue ? Outcome::Kind::WantsAnswers : Outcome::Kind::WaitsWithPicture;
    } catch (const ProgramEnd& end) {
      outcome.kind = end.kind == EndKind::Break ? Outcome::Kind::Break : Outcome::Kind::NormalEnd;
    } catch (const RuntimeError& error) {
      outcome.kind = Outcome::Kind::Error;
      outcome.code = error.code();
    }
    fileStore->close();
    return outcome;
  }
};

// What a directory holds, with sizes and modification times, to see that nothing was written.
inline std::vector<std::string> snapshot(const std::filesystem::path& directory) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(entry.path(), error);
    std::string line = entry.path().filename().string();
    if (std::filesystem::is_regular_file(status)) {
      line += " " + std::to_string(std::filesystem::file_size(entry.path(), error)) + " " +
              std::to_string(
                  std::filesystem::last_write_time(entry.path(), error).time_since_epoch().count());
    }
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A fresh directory that is the current one while it lives.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    path_ = freshDirectory();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  // A new directory of its own in the system's temporary one, as mkdtemp makes it (which
  // Windows lacks).
  static std::filesystem::path freshDirectory() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path path =
          std::filesystem::temp_directory_path() / ("radview-hostile." + std::to_string(random()));
      if (std::filesystem::create_directory(path)) return path;
    }
    throw std::runtime_error("no scratch directory could be made");
  }
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A small listing in the classic engine's layout (CR LF, "- - - RADIATION PATTERNS - - -"),
// theta fastest; `cell` may replace the text of any data line's numbers.
struct ListingCell {
  int line;  // data line, from 0
  int item;  // 0 theta, 1 phi, 4 total gain
  std::string text;
};
inline std::string classicListing(int thetaCount, int phiCount,
                                  const std::vector<ListingCell>& cells = {}) {
  std::string text =
      "1\r\n\r\n   A LISTING FOR THE HOSTILE TESTS\r\n\r\n"
      "                    - - - RADIATION PATTERNS - - -\r\n\r\n"
      " ---- ANGLES -----     ----- POWER GAINS -----\r\n"
      "  THETA      PHI       VERTC    HORIZ    TOTAL\r\n"
      " DEGREES   DEGREES        DB       DB       DB\r\n";
  int line = 0;
  for (int p = 0; p < phiCount; ++p) {
    for (int t = 0; t < thetaCount; ++t, ++line) {
      const double theta = thetaCount > 1 ? 180.0 * t / (thetaCount - 1) : 0;
      const double phi = phiCount > 1 ? 360.0 * p / (phiCount - 1) : 0;
      const double gain = -0.1 * ((t * 7 + p * 3) % 40);
      std::string items[5];
      char buffer[32];
      const double values[5] = {theta, phi, gain, -999.99, gain};
      for (int i = 0; i < 5; ++i) {
        std::snprintf(buffer, sizeof buffer, "%.2f", values[i]);
        items[i] = buffer;
      }
      for (const ListingCell& cell : cells) {
        if (cell.line == line) items[cell.item] = cell.text;
      }
      for (const std::string& item : items) {
        text += std::string(item.size() < 9 ? 9 - item.size() : 1, ' ') + item;
      }
      text += "      0.0000      0.00 LINEAR  1.0000E+00      0.00\r\n";
    }
  }
  text += "\r\n   AFTER THE TABLE\r\n";
  return text;
}

}  // namespace radview::testing
