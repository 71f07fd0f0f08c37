// The answer editor and the two prompts on arbitrary key bytes, on terminals of several sizes.
// Every answer must hold at most 255 characters, the cursor and the text must stay on the
// screen, the bottom row must hold nothing but the function-key line, and a numeric prompt
// must give a number or ask again, never raise. A run ends when the keys are spent, by the
// user break, or (standard input redirected) with "Input past end of file".
//
// Input: byte 0: bit 0 keys from the terminal (else redirected standard input), bits 1-2 the
// terminal's size, bits 3-5 which prompts in turn; the rest are the key bytes. A byte 0xFF
// followed by one byte sends that byte's key to the window instead (an extended key below 128).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "fuzz/fuzz_io.h"
#include "raster/screen.h"
#include "runtime/program_end.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_clock.h"

namespace radview::fuzzing::line_editor_target {

[[noreturn]] inline void fault(const char* what) {
  std::fprintf(stderr, "fuzz_line_editor: %s\n", what);
  std::abort();
}

inline void checkScreen(const TextScreen& screen) {
  if (screen.cursorRow() < 1 || screen.cursorRow() > screen.height()) fault("cursor row");
  if (screen.cursorColumn() < 1 || screen.cursorColumn() > screen.width() + 1) {
    fault("cursor column");
  }
  const std::string bottom = screen.rowText(screen.height());
  for (std::size_t i = 0; i < bottom.size(); ++i) {
    const char c = bottom[i];
    if (c != ' ' && (c < '0' || c > '9')) fault("the bottom row holds more than key labels");
  }
}

struct Size {
  int width, height;
};
inline constexpr Size kSizes[] = {{80, 25}, {20, 4}, {9, 3}, {132, 50}};

// One input, as libFuzzer hands it over; 0 when it passed every check.
inline int run(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool console = data[0] & 1;
  const Size screenSize = kSizes[(data[0] >> 1) & 3];
  const unsigned prompts = (data[0] >> 3) & 7;

  std::string typed;
  std::deque<WindowEvent> events;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size) {
      const unsigned char key = data[++i];
      events.push_back({WindowEvent::Kind::Key, key < 128 ? extendedKey(key) : plainKey(key)});
    } else {
      typed += static_cast<char>(data[i]);
    }
  }

  fuzzing::Budget budget;
  fuzzing::FuzzTerminal terminal(budget, typed, console, screenSize.width, screenSize.height);
  // Keys from the window come only while it is open.
  const bool windowKeys = !events.empty();
  fuzzing::FuzzDisplay display(budget, std::move(events), true);
  if (windowKeys) display.open();
  testing::FakeClock clock;
  TextScreen textScreen(terminal);
  Screen screen(textScreen, display);
  Keyboard keyboard(
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); });
  textScreen.clear();
  try {
    for (unsigned turn = 0; turn < 8; ++turn) {
      switch ((prompts + turn) % 3) {
        case 0: {
          const std::string answer = keyboard.promptLine("Archivo de entrada:");
          if (answer.size() > 255) fault("an answer of more than 255 characters");
          if (answer.find('\0') != std::string::npos) fault("a NUL in an answer");
          break;
        }
        case 1:
          try {
            (void)keyboard.promptInteger("Cantidad de valores de Theta computados:");
          } catch (const RuntimeError& error) {
            if (error.code() != 62) fault("a numeric prompt raised");
            throw;
          }
          break;
        default:
          if (keyboard.editLine().size() > 255) fault("an edited text of more than 255");
          break;
      }
      checkScreen(textScreen);
    }
  } catch (const fuzzing::OutOfInput&) {
  } catch (const ProgramEnd& end) {
    if (end.kind != EndKind::Break) fault("the dialogue ended the program normally");
  } catch (const RuntimeError& error) {
    if (error.code() != 62 || console) fault("a stray run-time error in the dialogue");
  }
  checkScreen(textScreen);
  return 0;
}

}  // namespace radview::fuzzing::line_editor_target
