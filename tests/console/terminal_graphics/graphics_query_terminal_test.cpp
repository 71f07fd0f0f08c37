#include "console/graphics_query_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "raster/screen.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_display.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/key_notation.h"

namespace radview::testing {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

constexpr std::string_view kKittyOk = "\x1b_Gi=31;OK\x1b\\";
constexpr std::string_view kKittyError = "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\";
constexpr std::string_view kArea = "\x1b[4;768;1024t";
constexpr std::string_view kCell = "\x1b[6;16;8t";
constexpr std::string_view kSixelDa1 = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kPlainDa1 = "\x1b[?1;2c";

// Bytes the terminal sends at a time after the query.
struct Arrival {
  int at;  // ms
  std::string bytes;
};

// A terminal whose answers and keys arrive at their times: the clock moves only while the code
// waits, up to the next arrival or the end of the wait, and what has arrived by then is typed.
struct Rig {
  FakeTerminal terminal;
  FakeClock clock;
  GraphicsQueryTerminal query{terminal, clock};
  std::deque<Arrival> arrivals;
  std::vector<milliseconds> waits;  // the timeouts the terminal was asked to wait

  explicit Rig(std::vector<Arrival> script) : arrivals(script.begin(), script.end()) {
    terminal.answers = true;
    terminal.onWait = [this](milliseconds timeout) {
      waits.push_back(timeout);
      Clock::TimePoint until = clock.current + timeout;
      if (!arrivals.empty())
        until = std::min(until, Clock::TimePoint(milliseconds(arrivals.front().at)));
      clock.current = std::max(clock.current, until);
      deliver();
    };
    deliver();
  }

  void deliver() {
    while (!arrivals.empty() &&
           Clock::TimePoint(milliseconds(arrivals.front().at)) <= clock.current) {
      terminal.type(arrivals.front().bytes);
      arrivals.pop_front();
    }
  }

  int now() const {
    return static_cast<int>(
        std::chrono::duration_cast<milliseconds>(clock.current.time_since_epoch()).count());
  }

  // Everything the keyboard would read until `untilMs`, waiting as the keyboard does between
  // reads.
  std::string readUntil(int untilMs) {
    std::string read;
    while (now() < untilMs) {
      for (int byte = query.readByte(); byte >= 0; byte = query.readByte()) {
        read += static_cast<char>(byte);
      }
      query.waitForInput(std::min(milliseconds(500), milliseconds(untilMs - now())));
    }
    for (int byte = query.readByte(); byte >= 0; byte = query.readByte()) {
      read += static_cast<char>(byte);
    }
    return read;
  }
};

TerminalGraphics said(bool kitty, bool sixel, bool answered, PixelSize area = {},
                      PixelSize cell = {}) {
  TerminalGraphics graphics;
  graphics.kitty = kitty;
  graphics.sixel = sixel;
  graphics.answered = answered;
  graphics.textArea = area;
  graphics.cell = cell;
  return graphics;
}

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string all;
  for (std::string_view part : parts) all += part;
  return all;
}

// One round trip on the real terminal's behalf: the query goes out once, the wait ends when
// DA1's answer comes or at the time-out, and every byte that was no answer reaches the reader
// unchanged and in order, whether it came before, between, with or after the answers.
TEST(GraphicsQueryTerminalTest, RoundTrips) {
  const struct {
    const char* name;
    std::vector<Arrival> script;
    TerminalGraphics want;
    int answeredAt;  // ms when ask() returned
    std::string keys;
  } cases[] = {
      {"kitty, all at once",
       {{3, cat({kKittyOk, kArea, kCell, kPlainDa1})}},
       said(true, false, true, {1024, 768}, {8, 16}),
       3,
       ""},
      {"sixel, answers in pieces",
       {{2, "\x1b[?63;1;2"}, {5, ";4;6c"}},
       said(false, true, true),
       5,
       ""},
      {"both, keys around and between the answers",
       {{0, "ab"}, {4, cat({kKittyOk, "c"})}, {6, cat({kArea, "\x1b[D", kSixelDa1, "de"})}},
       said(true, true, true, {1024, 768}),
       6,
       "abc\x1b[Dde"},
      {"no pictures (tmux)", {{1, std::string(kPlainDa1)}}, said(false, false, true), 1, ""},
      {"kitty refuses", {{1, cat({kKittyError, kPlainDa1})}}, said(false, false, true), 1, ""},
      {"silence", {}, {}, 150, ""},
      {"keys but no answer", {{20, "x"}, {100, "\x1b[A"}}, {}, 150, "x\x1b[A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.script);
    EXPECT_EQ(rig.query.ask(), c.want);
    EXPECT_EQ(rig.now(), c.answeredAt);
    EXPECT_EQ(rig.terminal.screenOutput, TerminalGraphicsProbe::query());
    EXPECT_EQ(rig.readUntil(3000), c.keys);
    EXPECT_FALSE(rig.query.listening());
    // Asked once only.
    rig.query.ask();
    EXPECT_EQ(rig.terminal.screenOutput, TerminalGraphicsProbe::query());
  }
}

// Over a slow link the answers come after the time-out: the dialogue goes on without them, but
// they are still taken out of the keys, up to DA1's answer or two seconds; after that, bytes
// pass as they come.
TEST(GraphicsQueryTerminalTest, LateAnswersNeverReachTheKeys) {
  Rig rig({{100, "q"},
           {400, cat({kKittyOk, "\x1b[B", kArea})},
           {700, std::string(kSixelDa1)},
           {900, "\x1b[6;16;8t"}});
  EXPECT_EQ(rig.query.ask(), TerminalGraphics{});
  EXPECT_EQ(rig.now(), 150);
  EXPECT_TRUE(rig.query.listening());
  EXPECT_EQ(rig.readUntil(800), "q\x1b[B");
  EXPECT_FALSE(rig.query.listening());
  // After DA1's answer nothing is an answer any more.
  EXPECT_EQ(rig.readUntil(1000), kCell);

  Rig slower({{2500, cat({kPlainDa1, "z"})}});
  slower.query.ask();
  EXPECT_EQ(slower.readUntil(3000), cat({kPlainDa1, "z"}));
}

// Answers still on their way when the program ends are waited for and taken, so that none
// reaches the shell after it; no longer than the probe listens, and not at all once it has
// stopped.
TEST(GraphicsQueryTerminalTest, TheEndTakesTheAnswersStillOnTheirWay) {
  Rig late({{400, cat({kKittyOk, kArea})}, {700, std::string(kSixelDa1)}});
  EXPECT_EQ(late.query.ask(), TerminalGraphics{});
  late.query.restore();
  EXPECT_EQ(late.now(), 700);
  EXPECT_TRUE(late.arrivals.empty());
  EXPECT_TRUE(late.terminal.input.empty());
  EXPECT_EQ(late.terminal.restoreCount, 1);

  Rig silent({});
  silent.query.ask();
  silent.query.restore();
  EXPECT_EQ(silent.now(), 2000);
  EXPECT_EQ(silent.terminal.restoreCount, 1);

  Rig answered({{20, std::string(kPlainDa1)}});
  answered.query.ask();
  answered.query.restore();
  EXPECT_EQ(answered.now(), 20);
}

// While the probe listens, its reads go through the probe and a wait ends by the probe's next
// deadline, so that a lone Esc typed then is handed on within the probe's hold of 50 ms; the
// descriptor is withheld so that nobody polls past the probe.
TEST(GraphicsQueryTerminalTest, WaitsEndByTheProbesDeadlines) {
  Rig rig({{300, "\x1b"}});
  rig.terminal.handle = 7;
  EXPECT_EQ(rig.query.inputHandle(), 7);  // not yet asked
  rig.query.ask();
  EXPECT_EQ(rig.query.inputHandle(), -1);
  EXPECT_EQ(rig.readUntil(310), "");
  rig.waits.clear();
  rig.query.waitForInput(500ms);
  ASSERT_EQ(rig.waits.size(), 1u);
  EXPECT_EQ(rig.waits[0], 40ms);  // the ESC came at 300 and is held until 350
  EXPECT_EQ(rig.query.readByte(), 27);
  // Still listening: up to 2 s after the query.
  rig.waits.clear();
  rig.query.waitForInput(5000ms);
  ASSERT_EQ(rig.waits.size(), 1u);
  EXPECT_EQ(rig.waits[0], 1650ms);
  EXPECT_EQ(rig.query.readByte(), Terminal::kNone);
  EXPECT_FALSE(rig.query.listening());
  EXPECT_EQ(rig.query.inputHandle(), 7);
  rig.waits.clear();
  rig.query.waitForInput(5000ms);
  EXPECT_EQ(rig.waits, std::vector<milliseconds>{5000ms});
}

// Kept keys are waiting input: a wait ends at once, and the descriptor is withheld until they
// are read.
TEST(GraphicsQueryTerminalTest, KeptKeysComeBeforeTheTerminalsBytes) {
  Rig rig({{1, cat({"ab", kPlainDa1, "c"})}});
  rig.terminal.handle = 7;
  rig.query.ask();
  EXPECT_EQ(rig.query.inputHandle(), -1);
  rig.waits.clear();
  rig.query.waitForInput(500ms);
  EXPECT_TRUE(rig.waits.empty());
  rig.terminal.type("d");
  std::string read;
  for (int byte = rig.query.readByte(); byte >= 0; byte = rig.query.readByte()) {
    read += static_cast<char>(byte);
  }
  EXPECT_EQ(read, "abcd");
  EXPECT_EQ(rig.query.inputHandle(), 7);
}

// Where the answers cannot come back as input (standard input or output redirected, no raw
// mode), nothing is sent, nothing waited on, and bytes pass straight through.
TEST(GraphicsQueryTerminalTest, AsksNothingWhereTheAnswersCouldNotBeRead) {
  Rig rig({});
  rig.terminal.answers = false;
  rig.terminal.handle = 5;
  rig.terminal.type(kPlainDa1);
  EXPECT_FALSE(rig.query.canAsk());
  EXPECT_EQ(rig.query.ask(), TerminalGraphics{});
  EXPECT_EQ(rig.terminal.screenOutput, "");
  EXPECT_TRUE(rig.waits.empty());
  EXPECT_EQ(rig.now(), 0);
  EXPECT_EQ(rig.query.inputHandle(), 5);
  EXPECT_EQ(rig.readUntil(0), kPlainDa1);
}

// An arrow typed while the terminal answers reaches the keyboard as the arrow.
TEST(GraphicsQueryTerminalTest, KeysTypedDuringTheRoundTripReachTheKeyboard) {
  Rig rig({{2, cat({"\x1b[D", kKittyOk, "x", kSixelDa1, "\x1b[C"})}});
  TextScreen textScreen;
  FakeDisplay display;
  Screen screen(textScreen, display);
  Keyboard keyboard(
      textScreen, rig.query, display, rig.clock, [&] { screen.present(); },
      [&] { screen.showAgain(); });
  rig.query.ask();
  std::string got;
  for (KeyPress key = keyboard.pollKey(); !key.empty(); key = keyboard.pollKey()) {
    got += keyName(key);
  }
  EXPECT_EQ(got, "<left>x<right>");
}

}  // namespace
}  // namespace radview::testing
