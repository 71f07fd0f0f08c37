// Asks the terminal, in one round trip, whether it draws pictures (kitty's graphics protocol,
// DEC sixel) and how large its text area and character cells are in pixels; then picks how to
// show the picture and how much to enlarge it. The probe is a pure state machine, as the key
// decoder is: bytes and the time go in; the terminal's answers and the bytes that were no
// answer come out; nothing here reads, writes or waits.
//
// The query (query()), in this order:
//   ESC _ G i=31,s=1,v=1,a=q,t=d,f=24 ; AAAA ESC \   kitty: "could you take this 1 × 1 RGB
//                                                    image?" (a=q checks it, keeps nothing)
//   CSI 14 t                                         the text area's size in pixels
//   CSI 16 t                                         a character cell's size in pixels
//   CSI c                                            primary device attributes (DA1)
// Terminals answer in order and every terminal of the VT100 line answers DA1, so its answer
// comes last and ends the wait; a terminal that does not know the other requests ignores them.
//
// Accepted answers:
//
//   answer   := graphics | area | cell | da1
//   graphics := ESC "_" "G" keys [";" message] ST    message "OK" with i=31 among the keys →
//                                                    kitty graphics; any other message is an
//                                                    error (no kitty graphics)
//   area     := CSI "4" ";" height ";" width "t"     the text area in pixels
//   cell     := CSI "6" ";" height ";" width "t"     a cell in pixels
//   da1      := CSI "?" params "c"                   a parameter equal to 4 → sixel
//   CSI      := ESC "["          ST := ESC "\"
//   params   := numbers separated by ";"
//
// A size answer with a height or width of 0, or not of three numbers, and a graphics answer
// without i=31, are taken out of the input but mean nothing. Everything else is input (keys typed
// meanwhile) and comes out of takeInput() unchanged and in order: plain bytes at once, an escape
// sequence that turns out to be no answer when it ends or breaks (a control byte inside it, or
// longer than any answer: 64 bytes for a CSI, 512 for a graphics string), an ESC that nothing
// follows when time settles it (see below). 8-bit C1 controls are not recognised (terminals send
// them only when told to with S8C1T).
//
// Time: the wait ends when DA1's answer has come, or kReplyWait after the query at the latest;
// the answers are then final (replies()). Over a slow link the answers may come after that, so
// the probe goes on taking them out of the input until DA1's answer has come or kLateReplyWait
// has passed: the input should go through the probe while listening() holds. An unfinished
// escape sequence is held until it ends, and, once the wait is over, passed on as input when
// no byte has come for kHeldWait.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "raster/picture.h"

namespace radview {

struct PixelSize {
  int width = 0;  // 0: not known
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// What the terminal answered.
struct TerminalGraphics {
  bool kitty = false;     // kitty's graphics protocol answered OK
  bool sixel = false;     // DA1 lists 4
  bool answered = false;  // DA1's answer came in time
  PixelSize textArea;     // from CSI 14 t
  PixelSize cell;         // from CSI 16 t
  friend bool operator==(const TerminalGraphics&, const TerminalGraphics&) = default;
};

class TerminalGraphicsProbe {
 public:
  static constexpr std::chrono::milliseconds kReplyWait{150};
  static constexpr std::chrono::milliseconds kLateReplyWait{2000};
  static constexpr std::chrono::milliseconds kHeldWait{50};
  // The image id that the kitty query uses.
  static constexpr int kQueryImageId = 31;

  // The bytes to write to the terminal.
  static std::string_view query();

  // The query was written at `queriedAt`.
  explicit TerminalGraphicsProbe(Clock::TimePoint queriedAt);

  // Bytes read at `now`.
  void feed(std::string_view bytes, Clock::TimePoint now);
  // Tells the probe that nothing more has come by `now`: ends the wait at its time-out, and
  // settles a held sequence. Returns complete().
  bool expired(Clock::TimePoint now);
  // When expired() has something to do next; nothing once the probe has stopped listening.
  std::optional<Clock::TimePoint> deadline() const;

  bool complete() const { return complete_; }
  bool listening() const { return listening_; }
  // The bytes that were no answer, in the order they came; taken, they are gone.
  std::string takeInput();
  // Final once complete().
  const TerminalGraphics& replies() const { return replies_; }

 private:
  enum class State { Ground, Escape, Csi, ApcStart, Apc, ApcEscape };

  void step(unsigned char byte);
  void endCsi(unsigned char final);
  void endApc();
  void release();
  void stopListening();

  Clock::TimePoint queriedAt_;
  Clock::TimePoint lastByte_;
  bool complete_ = false;
  bool listening_ = true;
  State state_ = State::Ground;
  std::string held_;  // the sequence that may be an answer, as it came
  std::string input_;
  TerminalGraphics replies_;
};

// How the picture is shown.
enum class GraphicsMode { Window, Kitty, Sixel, None };

// The user's choice, from RADVIEW_GRAPHICS: "window" (the window only), "terminal" (the
// terminal only, as it answers), "kitty" or "sixel" (that protocol, without asking the
// terminal); unset or empty: the window, and the terminal when no window opens.
enum class GraphicsRequest { Automatic, Window, Terminal, Kitty, Sixel };

// Returns the request a value names; nothing for a value that names none.
std::optional<GraphicsRequest> parseGraphicsRequest(std::string_view value);

// Whether the window is to be tried, and whether the terminal is to be asked when it was tried
// and did not open (or was not tried).
bool triesWindow(GraphicsRequest request);
bool asksTerminal(GraphicsRequest request);

// Returns the mode for the request, whether the window opened, and what the terminal answered
// (when it was asked). Kitty's protocol is preferred to sixel where both are available.
GraphicsMode chooseGraphicsMode(GraphicsRequest request, bool windowOpened,
                                const TerminalGraphics& terminal);

// The text area and cell from the terminal's window size (TIOCGWINSZ: rows, columns and the
// pixel size, 0 where unknown).
struct TerminalGeometry {
  PixelSize textArea;
  PixelSize cell;
};
TerminalGeometry geometryFromWindowSize(int rows, int columns, int pixelWidth, int pixelHeight);
// The terminal's answers where they are known, the window size's where not.
TerminalGeometry geometryOf(const TerminalGraphics& answers, const TerminalGeometry& windowSize);

// Returns the largest whole factor k ≥ 1 such that the picture at 640k × 480k fits the text area
// with one text row to spare below it (so that the cursor's line after a sixel image does not
// scroll the screen, and a status line fits); 1 when the text area is not known. With the cell's
// height unknown, the spare row is taken as 1/24 of the text area's height. At most
// kMaxPictureScale.
int pictureScale(const TerminalGeometry& geometry);

}  // namespace radview
