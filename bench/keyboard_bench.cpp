// Costs of the keyboard dialogue: an answer typed key by key (time and terminal bytes per
// key, the text screen's diff included), the key decoder on a stream of real terminal
// sequences, and a scroll of the text area mirrored onto the terminal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <string>

#include "console/clock.h"
#include "console/key_decoder.h"
#include "console/keyboard.h"
#include "console/terminal.h"
#include "console/text_screen.h"
#include "raster/display.h"
#include "raster/screen.h"

namespace radview {
namespace {

// A terminal that hands out one typed key (its bytes) per wait, as a user types, and counts
// what the mirror sends it.
class TypingTerminal final : public Terminal {
 public:
  // One string per key still to come; typed feeds waiting, which holds the bytes of keys already
  // handed over and not yet read.
  std::deque<std::string> typed;
  std::deque<int> waiting;
  std::size_t screenBytes = 0;

  bool inputIsConsole() const override { return true; }
  bool outputIsConsole() const override { return true; }
  bool hasScreen() const override { return true; }
  int columns() const override { return 80; }
  int rows() const override { return 25; }
  void writeScreen(std::string_view bytes) override { screenBytes += bytes.size(); }
  void writeStandardOutput(std::string_view) override {}
  int readByte() override {
    if (waiting.empty()) return kNone;
    const int byte = waiting.front();
    waiting.pop_front();
    return byte;
  }
  // Returns at once whatever the timeout, so no sleeping enters the timings. A key's bytes arrive
  // together: Home's three are all readable after one wait.
  void waitForInput(std::chrono::milliseconds) override {
    if (typed.empty()) return;
    waiting.insert(waiting.end(), typed.front().begin(), typed.front().end());
    typed.pop_front();
  }
  unsigned char eraseCharacter() const override { return 127; }
  void restore() noexcept override {}
};

// Refuses to open and reports no events, so the terminal is the only source of keys.
class ClosedDisplay final : public Display {
 public:
  bool open() override { return false; }
  bool isOpen() const override { return false; }
  void present(const Picture&) override {}
  void close() override {}
  std::optional<WindowEvent> pollEvent() override { return std::nullopt; }
  void waitForEvent(std::chrono::milliseconds) override {}
};

// Time stands at the epoch and sleeps return at once, so no delay measured on this clock ever
// elapses.
class StillClock final : public Clock {
 public:
  TimePoint now() override { return {}; }
  void sleepFor(std::chrono::milliseconds) override {}
};

void BM_TypeAnswerKeyByKey(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  std::deque<std::string> keys;
  // Letters cycle through the alphabet: key 26 is 'a' again.
  for (std::size_t i = 0; i < length; ++i) keys.emplace_back(1, static_cast<char>('a' + i % 26));
  // Home, Insert, X, Y and Enter, as terminals send them: the five keys added to length in
  // keyPresses below.
  for (const char* key : {"\x1b[H", "\x1b[2~", "X", "Y", "\r"}) keys.emplace_back(key);
  TypingTerminal terminal;
  ClosedDisplay display;
  StillClock clock;
  TextScreen textScreen(terminal);
  Screen screen(textScreen, display);
  Keyboard keyboard(
      textScreen, terminal, display, clock, [&] { screen.present(); }, [&] { screen.showAgain(); });
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The prompt is redrawn and the keys refilled off the clock. screenBytes is zeroed after the
    // prompt is written, so only the bytes sent during editLine are counted.
    state.PauseTiming();
    textScreen.clear();
    textScreen.write("Archivo de entrada:");
    terminal.typed = keys;
    terminal.screenBytes = 0;
    state.ResumeTiming();
    benchmark::DoNotOptimize(keyboard.editLine());
    bytes += terminal.screenBytes;
  }
  const auto keyPresses = static_cast<double>(length + 5);
  // An inverted rate gives seconds per key: 15 keys in 30 µs show as 2 µs.
  state.counters["keys"] = benchmark::Counter(
      keyPresses * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_key"] =
      static_cast<double>(bytes) / (keyPresses * static_cast<double>(state.iterations()));
}
// After the 19-character prompt, 10 letters fit in the 80 columns the terminal reports; 100 and
// 250 do not.
BENCHMARK(BM_TypeAnswerKeyByKey)->Arg(10)->Arg(100)->Arg(250);

void BM_DecodeTerminalSequences(benchmark::State& state) {
  // Plain letters, cursor and function keys with and without modifiers, and an Escape-prefixed x:
  // 44 bytes. The last sequence is complete, so no partial key carries over into the next pass.
  const std::string stream =
      "abc\x1b[D\x1b[1;5C\x1bOP\x1b[15;2~\x1b[3~\x7f\r\x1bx\x1b[1;5A\x1b[Z\x1b[24~";
  KeyDecoder decoder;
  // Every byte carries the same time, so no gap appears between an Escape and what follows it.
  const Clock::TimePoint now{};
  for (auto _ : state) {
    for (unsigned char byte : stream) decoder.feed(byte, now);
    while (auto key = decoder.next()) benchmark::DoNotOptimize(*key);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_DecodeTerminalSequences);

void BM_ScrollMirroredTextArea(benchmark::State& state) {
  TypingTerminal terminal;
  TextScreen textScreen(terminal);
  textScreen.clear();
  // Fills 23 lines with different letters, B to X, each 70 wide to stay within 80 columns.
  for (int row = 1; row < 24; ++row) {
    textScreen.write(std::string(70, static_cast<char>('A' + row)));
    textScreen.lineEnd();
  }
  // Drops the bytes spent on filling; from here the count runs over all iterations, and the
  // division below gives the average per line.
  terminal.screenBytes = 0;
  for (auto _ : state) {
    textScreen.write("Redo from start");
    textScreen.lineEnd();
  }
  state.counters["bytes_per_line"] =
      static_cast<double>(terminal.screenBytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScrollMirroredTextArea);

}  // namespace
}  // namespace radview

BENCHMARK_MAIN();
