/*
 * Separates a terminal's answers to the graphics query from the keys typed around them, then turns
 * the answers into a display mode and a picture scale. feed() runs each byte through step(), a
 * state machine that holds back whatever may be an answer; endCsi() and endApc() record it in
 * replies_, or release() puts it back into input_ for takeInput(). The DA1 answer completes the
 * probe, and expired() does so by time when it does not come. The functions after the class keep
 * no state: they parse the user's request, choose the mode and compute sizes.
 */
#include "console/terminal_graphics_probe.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "console/escape_sequences.h"
#include "raster/picture.h"

namespace radview {
namespace {

constexpr unsigned char kEscape = 27;
// Longer than any answer: xterm's DA1 is about 40 bytes, a size answer under 20, kitty's
// error messages under 100.
constexpr std::size_t kLongestCsi = 64;
constexpr std::size_t kLongestApc = 512;

bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

// Numbers separated by ";", each of digits only (an empty one is 0); nothing when the text is
// not of that form or a number is absurd.
std::optional<std::vector<int>> numbersOf(std::string_view text) {
  // "62;;4" gives 62, 0, 4, and empty text gives a single 0, so a returned list has at least one
  // number; endCsi() relies on that when it reads the first.
  std::vector<int> numbers;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    int value = 0;
    if (end > start) {
      const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, value);
      // Overflow sets the error, while a stray character, as in "4x", stops the parse before the
      // end; either rejects the whole text.
      if (error != std::errc() || ptr != text.data() + end) return std::nullopt;
    }
    numbers.push_back(value);
    if (end == text.size()) return numbers;
    start = end + 1;
  }
}

// Compares whole entries between commas: "a=q,i=31" has the key "i=31", but "i=310" does not.
bool hasKey(std::string_view keys, std::string_view wanted) {
  std::size_t start = 0;
  while (start <= keys.size()) {
    const std::size_t end = std::min(keys.find(',', start), keys.size());
    if (keys.substr(start, end - start) == wanted) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string_view TerminalGraphicsProbe::query() {
  return escape::kGraphicsQuery;
}

TerminalGraphicsProbe::TerminalGraphicsProbe(Clock::TimePoint queriedAt)
    : queriedAt_(queriedAt), lastByte_(queriedAt) {}

void TerminalGraphicsProbe::feed(std::string_view bytes, Clock::TimePoint now) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (listening_) {
      step(byte);
    } else {
      input_ += c;
    }
  }
  // Updated before expired() runs, so a sequence whose bytes have just arrived is not released as
  // idle.
  if (!bytes.empty()) lastByte_ = now;
  expired(now);
}

bool TerminalGraphicsProbe::expired(Clock::TimePoint now) {
  // Completion only freezes the replies. Listening goes on until kLateReplyWait, so that a slow
  // answer is still swallowed instead of reaching the program as typed keys.
  if (!complete_ && now >= queriedAt_ + kReplyWait) complete_ = true;
  if (listening_ && now >= queriedAt_ + kLateReplyWait) stopListening();
  // A lone Escape key looks like the start of an answer; once the probe is complete, this pause
  // hands it over as input.
  if (complete_ && state_ != State::Ground && now >= lastByte_ + kHeldWait) release();
  return complete_;
}

// Gives the next moment at which expired() would change something. There is none after listening
// stops, since nothing is held by then.
std::optional<Clock::TimePoint> TerminalGraphicsProbe::deadline() const {
  if (!listening_) return std::nullopt;
  if (!complete_) return queriedAt_ + kReplyWait;
  const Clock::TimePoint late = queriedAt_ + kLateReplyWait;
  return state_ == State::Ground ? late : std::min(lastByte_ + kHeldWait, late);
}

std::string TerminalGraphicsProbe::takeInput() {
  std::string input;
  input.swap(input_);
  return input;
}

void TerminalGraphicsProbe::step(unsigned char byte) {
  switch (state_) {
    case State::Ground:
      if (byte == kEscape) {
        held_.assign(1, static_cast<char>(byte));
        state_ = State::Escape;
      } else {
        input_ += static_cast<char>(byte);
      }
      return;
    case State::Escape:
      if (byte == '[' || byte == '_') {
        held_ += static_cast<char>(byte);
        state_ = byte == '[' ? State::Csi : State::ApcStart;
        return;
      }
      break;  // ESC and anything else: a key (or a new ESC)
    case State::Csi:
      if (byte >= 0x20 && byte <= 0x7e) {
        held_ += static_cast<char>(byte);
        // Checked before the final byte is handled, so a sequence of 65 bytes is input even if
        // that byte would end it.
        if (held_.size() > kLongestCsi) {
          release();
        } else if (byte >= 0x40) {
          endCsi(byte);
        }
        return;
      }
      break;
    case State::ApcStart:
      // Kitty graphics answers start with ESC "_G"; any other string of this kind goes back to
      // input.
      if (byte == 'G') {
        held_ += static_cast<char>(byte);
        state_ = State::Apc;
        return;
      }
      break;
    case State::Apc:
      if (byte == kEscape) {
        held_ += static_cast<char>(byte);
        state_ = State::ApcEscape;
        return;
      }
      if (!isControl(byte)) {
        held_ += static_cast<char>(byte);
        if (held_.size() > kLongestApc) release();
        return;
      }
      break;
    case State::ApcEscape:
      if (byte == '\\') {
        held_ += static_cast<char>(byte);
        endApc();
        return;
      }
      // An ESC inside the string that does not end it: what came before is input, and the
      // ESC starts over.
      held_.pop_back();
      release();
      step(kEscape);
      step(byte);
      return;
  }
  // The held bytes are no answer: they are input, and this byte is looked at afresh.
  release();
  step(byte);
}

// Keys end here too: ESC "[A", the up arrow, matches neither answer and is released whole.
void TerminalGraphicsProbe::endCsi(unsigned char final) {
  // held_ is ESC "[" parameters final.
  const std::string_view parameters = std::string_view(held_).substr(2, held_.size() - 3);
  if (final == 'c' && !parameters.empty() && parameters.front() == '?') {
    const std::optional<std::vector<int>> numbers = numbersOf(parameters.substr(1));
    if (!numbers) {
      release();
      return;
    }
    // A late answer is consumed but not recorded, as the caller may already have acted on the
    // replies.
    if (!complete_) {
      // Attribute 4 in a DA1 answer means sixel, so ESC "[?62;4c" sets it.
      replies_.sixel = std::find(numbers->begin(), numbers->end(), 4) != numbers->end();
      replies_.answered = true;
      complete_ = true;
    }
    // Must come before stopListening(), which releases whatever is held and would pass the answer
    // on as input.
    held_.clear();
    state_ = State::Ground;
    stopListening();  // DA1's answer is the last
    return;
  }
  if (final == 't') {
    const std::optional<std::vector<int>> numbers = numbersOf(parameters);
    if (!numbers || ((*numbers)[0] != 4 && (*numbers)[0] != 6)) {
      release();
      return;
    }
    if (!complete_ && numbers->size() == 3) {
      // Height comes before width in the answer: ESC "[4;480;800t" is a text area 800 wide and 480
      // high. A leading 6 reports the cell instead.
      const PixelSize size{(*numbers)[2], (*numbers)[1]};
      if (size.known()) ((*numbers)[0] == 4 ? replies_.textArea : replies_.cell) = size;
    }
    held_.clear();
    state_ = State::Ground;
    return;
  }
  release();
}

void TerminalGraphicsProbe::endApc() {
  // held_ is ESC "_" "G" keys [";" message] ESC "\".
  const std::string_view content = std::string_view(held_).substr(3, held_.size() - 5);
  const std::size_t semicolon = content.find(';');
  const std::string_view keys = content.substr(0, semicolon);
  const std::string_view message =
      semicolon == std::string_view::npos ? std::string_view() : content.substr(semicolon + 1);
  // With "i=31;OK" the keys are "i=31" and the message "OK", so kitty is supported; an error
  // message leaves it false. Answers with another id are dropped, not typed.
  if (!complete_ && hasKey(keys, "i=31")) replies_.kitty = message == "OK";
  held_.clear();
  state_ = State::Ground;
}

void TerminalGraphicsProbe::release() {
  // Appended before the next byte is looked at, which keeps the input in the order it was typed.
  input_ += held_;
  held_.clear();
  state_ = State::Ground;
}

void TerminalGraphicsProbe::stopListening() {
  listening_ = false;
  release();
}

std::optional<GraphicsRequest> parseGraphicsRequest(std::string_view value) {
  std::string lower(value);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower.empty()) return GraphicsRequest::Automatic;
  if (lower == "window") return GraphicsRequest::Window;
  if (lower == "terminal") return GraphicsRequest::Terminal;
  if (lower == "kitty") return GraphicsRequest::Kitty;
  if (lower == "sixel") return GraphicsRequest::Sixel;
  return std::nullopt;
}

bool triesWindow(GraphicsRequest request) {
  return request == GraphicsRequest::Automatic || request == GraphicsRequest::Window;
}

bool asksTerminal(GraphicsRequest request) {
  return request == GraphicsRequest::Automatic || request == GraphicsRequest::Terminal;
}

// A protocol the user named wins without a look at the answers; otherwise kitty is preferred to
// sixel when the terminal offers both.
GraphicsMode chooseGraphicsMode(GraphicsRequest request, bool windowOpened,
                                const TerminalGraphics& terminal) {
  switch (request) {
    case GraphicsRequest::Kitty:
      return GraphicsMode::Kitty;
    case GraphicsRequest::Sixel:
      return GraphicsMode::Sixel;
    case GraphicsRequest::Window:
      return windowOpened ? GraphicsMode::Window : GraphicsMode::None;
    case GraphicsRequest::Automatic:
      if (windowOpened) return GraphicsMode::Window;
      break;
    case GraphicsRequest::Terminal:
      break;
  }
  if (terminal.kitty) return GraphicsMode::Kitty;
  if (terminal.sixel) return GraphicsMode::Sixel;
  return GraphicsMode::None;
}

TerminalGeometry geometryFromWindowSize(int rows, int columns, int pixelWidth, int pixelHeight) {
  TerminalGeometry geometry;
  if (pixelWidth <= 0 || pixelHeight <= 0) return geometry;
  geometry.textArea = {pixelWidth, pixelHeight};
  if (rows > 0 && columns > 0) geometry.cell = {pixelWidth / columns, pixelHeight / rows};
  return geometry;
}

TerminalGeometry geometryOf(const TerminalGraphics& answers, const TerminalGeometry& windowSize) {
  // Area and cell are chosen separately, so an answer for one can be paired with the system's
  // figure for the other.
  return {answers.textArea.known() ? answers.textArea : windowSize.textArea,
          answers.cell.known() ? answers.cell : windowSize.cell};
}

int pictureScale(const TerminalGeometry& geometry) {
  const PixelSize area = geometry.textArea;
  if (!area.known()) return 1;
  // Without a cell height, a row is taken as a 24th of the area, rounded up: 490 pixels give 21.
  const int spareRow =
      geometry.cell.height > 0 ? geometry.cell.height : area.height / 24 + (area.height % 24 != 0);
  const int scale =
      std::min(area.width / Picture::kWidth, (area.height - spareRow) / Picture::kHeight);
  // An area too small for the picture yields 0 or less above, and is raised to 1.
  return std::clamp(scale, 1, kMaxPictureScale);
}

}  // namespace radview
