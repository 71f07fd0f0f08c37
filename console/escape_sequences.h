// The control sequences the program writes to the terminal, by name: ECMA-48 with the DEC and
// xterm extensions that terminals of the VT100 line understand. The sequences with numbers in
// them are made by the functions at the end.
#pragma once

#include <string>
#include <string_view>

namespace radview::escape {

inline constexpr std::string_view kCsi = "\x1b[";  // control sequence introducer
// ST: ends a DCS (sixel) or APC (kitty) string; outside a string terminals ignore it.
inline constexpr std::string_view kStringTerminator = "\x1b\\";

// The cursor. ESC 7 and ESC 8 are written in octal: a hex escape would take the digit in.
inline constexpr std::string_view kSaveCursor = "\0337";      // DECSC
inline constexpr std::string_view kRestoreCursor = "\0338";   // DECRC
inline constexpr std::string_view kHome = "\x1b[H";           // to row 1, column 1
inline constexpr std::string_view kShowCursor = "\x1b[?25h";  // DECTCEM
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
// DECSCUSR: the shape of the cursor.
inline constexpr std::string_view kUnderlineCursor = "\x1b[4 q";
inline constexpr std::string_view kBlockCursor = "\x1b[2 q";

// Erasing and scrolling.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";  // home, then erase it all
inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";      // EL
inline constexpr std::string_view kWholeScreenScrolls = "\x1b[r";  // DECSTBM, no margins

// The mouse reports of terminal_mouse.h: button-event tracking (1000 and 1002) in the SGR form
// (1006); stopped in the reverse order.
inline constexpr std::string_view kMouseReportsOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseReportsOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// The graphics probe's query (terminal_graphics_probe.h): kitty's "could you take this 1 × 1
// RGB image?", the text area's and a cell's size in pixels (CSI 14 t, CSI 16 t), and the
// primary device attributes (CSI c).
inline constexpr std::string_view kGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[14t"
    "\x1b[16t"
    "\x1b[c";

// The terminal restored: the whole screen scrolls again, inside a cursor save and restore
// because setting the region homes the cursor and the shell should go on where the program
// left off; the user's own cursor shape (DECSCUSR 0); the cursor shown.
inline constexpr std::string_view kGiveBack = "\0337\x1b[r\0338\x1b[0 q\x1b[?25h";

// CUP to `row` (from 1), column 1, with the column left out.
inline std::string cursorToRow(int row) {
  return std::string(kCsi) + std::to_string(row) + "H";
}
// CUP to `row` and `column` (from 1), both written.
inline std::string cursorTo(int row, int column) {
  return std::string(kCsi) + std::to_string(row) + ";" + std::to_string(column) + "H";
}
// DECSTBM: rows `top` … `bottom` (from 1) scroll, the others stay.
inline std::string scrollRegion(int top, int bottom) {
  return std::string(kCsi) + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

}  // namespace radview::escape
