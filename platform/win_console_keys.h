// Keys typed into a Windows console, as the bytes a terminal sends for them, which the key
// decoder (console/key_decoder.h) reads into PC key codes:
//
//   a character                    its UTF-8 bytes (Enter CR, Backspace BS, Esc ESC, Ctrl with
//                                  a letter its control code: the console's own character);
//                                  with Alt (not AltGr, which types characters) ESC in front
//   Ctrl-2, Ctrl-Space             NUL
//   Up Down Right Left Home End    CSI A B C D H F, with modifiers CSI 1 ; m A …
//   Insert Delete PgUp PgDn        CSI 2 ~, 3 ~, 5 ~, 6 ~, with modifiers CSI n ; m ~
//   F1 … F4                        SS3 P … S, with modifiers CSI 1 ; m P …
//   F5 … F12                       CSI 15 ~ 17 ~ … 21 ~ 23 ~ 24 ~, with modifiers CSI n ; m ~
//   Shift-Tab                      CSI Z
//
// where m is xterm's 1 + Shift 1 + Alt 2 + Ctrl 4. A key held down repeats as the console
// counts. Releases give nothing, but for the character that Alt with keypad digits composes,
// which comes with the release of Alt. A character beyond the basic plane comes as two records,
// one per surrogate, and is written once both are there.
#pragma once

#include <cstdint>
#include <string>

namespace radview {

// The fields of a KEY_EVENT_RECORD, in its own types' sizes.
struct ConsoleKeyRecord {
  bool down = true;
  std::uint16_t repeat = 1;
  std::uint16_t virtualKey = 0;   // VK_*
  wchar_t character = 0;          // UTF-16 unit, 0 for none
  std::uint32_t controlKeys = 0;  // *_PRESSED flags
};

class ConsoleKeyBytes {
 public:
  // The bytes one record gives; empty for none.
  std::string bytesOf(const ConsoleKeyRecord& record);

 private:
  wchar_t highSurrogate_ = 0;
};

}  // namespace radview
