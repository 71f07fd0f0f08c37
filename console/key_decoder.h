// Decodes the bytes a terminal sends for its keys into PC key codes (KeyPress). A pure state
// machine: bytes and the time go in, keys come out; nothing here reads or waits.
//
// Accepted input (xterm and its kin, the VT220, rxvt and the Linux console):
//
//   key      := plain | ESC-alone | alt-char | csi | ss3
//   plain    := any byte but ESC                  the byte as a plain key, except:
//                                                 the erase character (VERASE) and BS →
//                                                 Backspace, NUL (Ctrl-@) → extended Ctrl-2
//   ESC-alone:= ESC, then no byte for kEscapeWait → Esc
//   alt-char := ESC c                             Alt+c: letters, digits, "-", "=" → their
//                                                 Alt scan codes; other characters → no key
//   csi      := [ESC] ESC "[" params [intermed] final
//   ss3      := [ESC] ESC "O" params final
//   params   := digits and ";" (a leading "<", "=", ">" or "?" marks a report → no key;
//               CSI < b ; x ; y M or m, a mouse report, comes with the report, see nextInput)
//
//   The extra ESC in front is rxvt's Alt. Finals (n is the first parameter, m the second,
//   the xterm modifier 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8 (Meta counts as Alt)):
//     CSI [1;m] A B C D H F   Up Down Right Left Home End      (SS3 A…F the same)
//     CSI [1;m] P Q R S       F1 … F4                          (SS3 P…S the same)
//     CSI n[;m] ~             1 Home  2 Ins  3 Del  4 End  5 PgUp  6 PgDn  7 Home  8 End
//                             11…15 F1…F5  17…21 F6…F10  23 F11  24 F12
//     CSI n ^  / $  / @       rxvt: the same keys with Ctrl / Shift / Ctrl+Shift
//     CSI a b c d             rxvt: Shift+Up Down Right Left
//     SS3 a b c d             rxvt: Ctrl+Up Down Right Left
//     CSI Z                   Shift-Tab
//     CSI [ A…E               Linux console: F1 … F5
//     SS3 M                   keypad Enter
//
// A sequence for which the PC has no code (Ctrl-Up, Alt with an arrow, the keypad 5, reports,
// unknown finals) comes out as an empty KeyPress: a press that makes no key. A broken sequence (a
// control byte inside it, or too long) is dropped, and a control byte that broke it is taken as a
// key of its own. UTF-8 is not decoded: a byte of 128 or more is a character of its own.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "console/clock.h"
#include "raster/key_press.h"
#include "raster/terminal_mouse.h"

namespace radview {

class KeyDecoder {
 public:
  // How long a lone ESC waits for the rest of a sequence before it is the Esc key.
  static constexpr std::chrono::milliseconds kEscapeWait{50};

  explicit KeyDecoder(unsigned char eraseCharacter = ascii::kDelete);

  // Takes one byte that arrived at `now`; a sequence that waited for it kEscapeWait or longer
  // is settled first, as idle() would have done.
  void feed(unsigned char byte, Clock::TimePoint now);
  // Tells the decoder that nothing more is waiting at `now`: an ESC (or an unfinished
  // sequence) that has waited kEscapeWait since its last byte is settled.
  void idle(Clock::TimePoint now);

  // Returns the oldest decoded key press; an empty KeyPress for a press that maps to no key.
  std::optional<KeyPress> next();

  // The same with the mouse report that an empty key press came from, if any.
  struct Input {
    KeyPress key;
    std::optional<TerminalMouse> mouse;
  };
  std::optional<Input> nextInput();

  // Within an ESC or a sequence, idle() settles it at deadline().
  bool midSequence() const { return state_ != State::Ground; }
  Clock::TimePoint deadline() const { return lastByte_ + kEscapeWait; }

  // Forgets the unfinished sequence and every key not yet taken.
  void reset();

 private:
  enum class State { Ground, Escape, EscapeEscape, Csi, Ss3, LinuxFunction };

  void ground(unsigned char byte);
  void afterEscape(unsigned char byte);
  void sequence(unsigned char byte);
  void finishSequence(unsigned char final);
  void emit(KeyPress key) { keys_.push_back({std::move(key), std::nullopt}); }
  // Returns the parameters of a finished CSI < … M or m sequence as a mouse report, if they
  // are one.
  void emitMouse(bool released);

  unsigned char erase_;
  State state_ = State::Ground;
  bool alt_ = false;  // the sequence came after rxvt's extra ESC
  std::string parameters_;
  bool intermediates_ = false;
  Clock::TimePoint lastByte_{};
  std::deque<Input> keys_;
};

}  // namespace radview
