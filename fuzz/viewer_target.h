// The whole viewer, headless, on an arbitrary listing with arbitrary answers and keys, and the
// end it comes to. Every run must end in a picture that waits for a key, a normal end, the
// user break or a RuntimeError with one of the codes the program reports; the termination
// sequence then runs on it. No crash, no hang, no leak, no undefined behaviour.
//
// Input:
//   byte 0  bit 0 keys from the terminal (else standard input redirected), bit 1 the window
//           opens, bits 2-4 the reader's buffer (0 the default, else 2^n bytes), bit 5 the
//           base name from the input, bit 6 a read failure (its code and offset from
//           byte 1's upper bits and byte 2's)
//   byte 1  the theta count: below 240 a count from -2 to 77, else one of the 16-bit extremes
//   byte 2  the diagram kind (1 horizontal, 2, 0 or -7 vertical)
//   byte 3  n, the number of key bytes (up to 31); byte 4 the base name's length (up to 15)
//   then the base name (CRs and Ctrl-C left out), the n keys, and the listing.
//   A key byte of 128 or more is a window key (an extended key from a short list, or a
//   character); below, a byte typed on the terminal (escape sequences and all).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "dialogue/viewer.h"
#include "ends/termination.h"
#include "fuzz/fuzz_io.h"
#include "listing/text_file.h"
#include "raster/key_press.h"
#include "raster/screen.h"
#include "runtime/program_end.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_file_system.h"

namespace radview::fuzzing::viewer_target {

inline bool reported(int code) {
  switch (code) {
    case 5:
    case 6:
    case 13:
    case 14:
    case 52:
    case 53:
    case 55:
    case 57:
    case 62:
    case 63:
    case 64:
    case 68:
    case 70:
    case 71:
    case 72:
    case 75:
    case 76:
      return true;
    default:
      return false;
  }
}

inline constexpr unsigned char kWindowScans[] = {
    scan::kLeft, scan::kRight,  scan::kUp,       scan::kDown,      scan::kHome, scan::kEnd,
    scan::kF1,   scan::kDelete, scan::kCtrlLeft, scan::kCtrlRight, scan::kF11,  scan::kShiftTab};
inline constexpr std::int16_t kExtremeCounts[] = {-32768, -32767, -1000, 1000, 32766, 32767};
inline constexpr const char* kKinds[] = {"1", "2", "0", "-7"};

// One input, as libFuzzer hands it over; 0 when it passed every check.
inline int run(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const bool console = data[0] & 1;
  const bool canOpen = data[0] & 2;
  const unsigned bufferBits = (data[0] >> 2) & 7;
  const bool nameFromInput = data[0] & 32;
  const int count = data[1] < 240 ? data[1] % 80 - 2 : kExtremeCounts[data[1] % 6];
  const char* kind = kKinds[data[2] % 4];
  std::size_t at = 5;
  const std::size_t keyCount = std::min<std::size_t>(data[3] % 32, size - at);
  const std::size_t nameLength = std::min<std::size_t>(data[4] % 16, size - at - keyCount);

  std::string name = "FUZZ";
  if (nameFromInput) {
    name.clear();
    for (std::size_t i = 0; i < nameLength; ++i) {
      const char c = static_cast<char>(data[at + i]);
      if (c != '\r' && c != 3) name += c;
    }
    at += nameLength;
  }
  std::string typed = name + "\r" + std::to_string(count) + "\r" + kind + "\r";
  std::deque<WindowEvent> events;
  for (std::size_t i = 0; i < keyCount; ++i) {
    const std::uint8_t key = data[at + i];
    if (key >= 128) {
      const unsigned char low = key & 127;
      events.push_back(
          {WindowEvent::Kind::Key, low < 64 ? extendedKey(kWindowScans[low % 12]) : plainKey(low)});
    } else {
      typed += static_cast<char>(key);
    }
  }
  at += keyCount;
  const std::string listing(reinterpret_cast<const char*>(data + at), size - at);

  fuzzing::Budget budget;
  fuzzing::FuzzTerminal terminal(budget, typed, console, 80, 25);
  fuzzing::FuzzDisplay display(budget, std::move(events), canOpen);
  testing::FakeClock clock;
  testing::FakeFileSystem files(listing);
  files.anyNameOpensListing = true;  // the name comes from the input
  if (data[0] & 64) {
    constexpr ErrorCode kFailures[] = {
        ErrorCode::DeviceIoError,  ErrorCode::PermissionDenied,    ErrorCode::DiskNotReady,
        ErrorCode::DiskMediaError, ErrorCode::PathFileAccessError, ErrorCode::DeviceUnavailable};
    files.readFailure = kFailures[(data[1] >> 4) % 6];
    files.readFailureFrom = std::int64_t{data[2]} * 16;
  }
  TextScreen textScreen(terminal);
  Screen screen(textScreen, display);
  Keyboard keyboard(
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); });
  TextFile file(files, bufferBits == 0 ? 0 : std::size_t{1} << bufferBits);
  const EndPieces pieces{terminal, textScreen, screen, keyboard, file, clock};

  Ending ending;
  try {
    runViewer(file, screen, keyboard);
  } catch (const fuzzing::OutOfInput&) {
    return 0;  // the picture (or the dialogue) still waits: as far as this input goes
  } catch (const ProgramEnd& end) {
    ending = Ending{end.kind};
  } catch (const RuntimeError& error) {
    if (!reported(error.code())) {
      std::fprintf(stderr, "fuzz_viewer: run-time error %d is none the program reports\n",
                   error.code());
      std::abort();
    }
    ending = Ending::fatal(error);
  }
  budget.closing = true;
  finishProgram(pieces, ending);
  if (terminal.restores == 0) {
    std::fprintf(stderr, "fuzz_viewer: the end did not give the terminal back\n");
    std::abort();
  }
  return 0;
}

}  // namespace radview::fuzzing::viewer_target
