/*
 * Feeds terminal answers mixed with keystrokes to the probe on simulated time, and checks which
 * bytes it takes as answers, which it gives back as input, and when. A helper plays the program's
 * input loop: it lets due deadlines pass, feeds a read, then collects what came out. Times are
 * passed in as arguments, so nothing here sleeps. The remaining tests are tables over the
 * functions that turn a request, the answers and the window size into a graphics mode, a geometry
 * and a picture scale.
 */
#include "console/terminal_graphics_probe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/picture_display.h"

namespace radview {

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads stay in radview instead
// of the unnamed namespace below, where failures would no longer print readable values.
void PrintTo(const PixelSize& size, std::ostream* out) {
  *out << size.width << "×" << size.height;
}

void PrintTo(const TerminalGraphics& t, std::ostream* out) {
  *out << "{kitty " << t.kitty << ", sixel " << t.sixel << ", answered " << t.answered
       << ", text area ";
  PrintTo(t.textArea, out);
  *out << ", cell ";
  PrintTo(t.cell, out);
  *out << "}";
}

namespace testing {
namespace {

using std::chrono::milliseconds;
using Probe = TerminalGraphicsProbe;

struct Read {
  int at;  // ms after the query
  std::string bytes;
};

// What came of a transcript, run as a program's input loop runs it: waiting for the probe's
// deadlines between the reads, or, polling, calling expired() every millisecond as well.
struct Outcome {
  TerminalGraphics replies;
  std::string input;
  // Stays -1 until the probe first reports that it is complete; later reports do not change it.
  int completeAt = -1;  // ms
  bool listening = true;
  std::vector<std::pair<int, std::string>> inputAt;  // when each piece of input came out
};

// The probe must give the same result whether its owner sleeps until the deadline or calls it far
// more often than needed, so tests can compare both.
enum class Waking { AtDeadlines, EveryMillisecond };

// Before each read, the deadlines due up to and including its time are handled, then the bytes are
// fed. A read at exactly 150 ms therefore counts as coming after the time-out. Once the reads are
// used up, time runs on to kUntil, so that held bytes are released and the probe stops listening.
Outcome run(const std::vector<Read>& reads, Waking waking = Waking::AtDeadlines) {
  // Well past the probe's late limit of 2000 ms, and past the latest read in the tables, at 2500
  // ms.
  constexpr int kUntil = 5000;
  const Clock::TimePoint start{};
  Probe probe(start);
  Outcome outcome;
  // Runs after each feed and each expiry, so the recorded time is that of the event which released
  // the input. Empty results are left out of inputAt, which keeps the expected lists free of polls
  // that produced nothing.
  auto note = [&](Clock::TimePoint now) {
    const int ms = static_cast<int>(std::chrono::duration_cast<milliseconds>(now - start).count());
    const std::string input = probe.takeInput();
    if (!input.empty()) outcome.inputAt.emplace_back(ms, input);
    outcome.input += input;
    if (probe.complete() && outcome.completeAt < 0) outcome.completeAt = ms;
  };
  // Lives outside the lambda so that polling continues where the previous wait ended, instead of
  // starting again at 0 and sending time backwards.
  Clock::TimePoint polled = start;
  auto waitUntil = [&](Clock::TimePoint time) {
    if (waking == Waking::EveryMillisecond) {
      // Stops one step short of the target; a deadline falling exactly on it is left to the loop
      // below, which both ways of waking share.
      for (; polled < time; polled += milliseconds(1)) {
        probe.expired(polled);
        note(polled);
      }
    }
    // Several deadlines can fall into one wait, for example the time-out at 150 and the late limit
    // at 2000. Each expiry has to move the deadline on or remove it; the bound turns a deadline
    // that stands still into a test failure instead of an endless loop.
    for (int guard = 0; guard < 100; ++guard) {
      const std::optional<Clock::TimePoint> deadline = probe.deadline();
      if (!deadline || *deadline > time) return;
      probe.expired(*deadline);
      note(*deadline);
    }
    ADD_FAILURE() << "the deadline does not move on";
  };
  for (const Read& read : reads) {
    const Clock::TimePoint now = start + milliseconds(read.at);
    waitUntil(now);
    probe.feed(read.bytes, now);
    note(now);
  }
  waitUntil(start + milliseconds(kUntil));
  outcome.replies = probe.replies();
  outcome.listening = probe.listening();
  return outcome;
}

// The same reads, a byte at a time.
std::vector<Read> byteByByte(const std::vector<Read>& reads) {
  std::vector<Read> bytes;
  for (const Read& read : reads) {
    // The bytes keep the time of the read they came from, so the expected completion times of the
    // table still hold.
    for (char c : read.bytes) bytes.push_back({read.at, std::string(1, c)});
  }
  return bytes;
}

// The number 31 is the one sent in the query; an answer carrying another number does not count as
// kitty support.
const std::string kKittyOk = "\x1b_Gi=31;OK\x1b\\";
const std::string kKittyError = "\x1b_Gi=31;ENOENT:Unsupported format\x1b\\";
// Height comes before width in both size answers, while PixelSize takes the width first: 960;1280
// becomes {1280, 960}.
const std::string kArea = "\x1b[4;960;1280t";
const std::string kCell = "\x1b[6;20;10t";
// The parameter 4 is what announces sixel; kNoSixelDa is the same kind of answer without it.
const std::string kXtermDa = "\x1b[?63;1;2;4;6;9;15;22c";
const std::string kNoSixelDa = "\x1b[?62;1;6;9;22c";

// Correct in form but too long for the probe to hold as an answer, so it has to come back whole as
// input.
const std::string kTooLongGraphics = "\x1b_Gi=31;" + std::string(600, 'a') + "\x1b\\";
// A DA1 answer of 65 bytes, longer than any terminal's.
const std::string kTooLongDa = [] {
  // Starts with 3 bytes and grows by 2 until it has 63; the closing "4c" makes 65. That 4 would
  // announce sixel if the answer were accepted, so a run expecting no sixel shows that it was not.
  std::string answer = "\x1b[?";
  while (answer.size() < 63) answer += "1;";
  return answer + "4c";
}();

constexpr PixelSize kNoSize{};
constexpr PixelSize kAreaSize{1280, 960};
constexpr PixelSize kCellSize{10, 20};

// One scripted exchange with its expected result. The input holds the bytes that must come back as
// keys, in order; completeAt is the time of DA1's answer, or 150 when that has not come by the
// time-out.
struct Transcript {
  const char* name;
  std::vector<Read> reads;
  TerminalGraphics replies;  // kitty, sixel, answered, text area, cell
  std::string input;
  int completeAt;
};

// Shared by the two transcript tests, so a case added here must also hold when its reads are cut
// into single bytes. Late answers show the difference between taken and counted: at 300 ms they
// vanish from the input, yet the replies stay empty. After 2000 ms they are not even taken and
// come out as input.
const std::vector<Transcript>& transcripts() {
  // Parameters are compared whole, so 14, 24 and 40 do not announce sixel. A size with a zero or a
  // missing number stays unknown altogether. In "DA1 across the time-out" the answer begins at 149
  // and ends at 151: completion is at 150, and its 4 is taken but not counted. In "a typed ESC
  // after the time-out" the ESC of 160 is released at 210, so the bracket at 230 is a key of its
  // own.
  static const std::vector<Transcript> cases = {
      // What terminals answer.
      {"kitty",
       {{3, kKittyOk + kArea + kCell + "\x1b[?62;c"}},
       {true, false, true, kAreaSize, kCellSize},
       "",
       3},
      {"kitty and sixel",
       {{3, kKittyOk + kArea + kCell + kXtermDa}},
       {true, true, true, kAreaSize, kCellSize},
       "",
       3},
      {"kitty error",
       {{3, kKittyError + kArea + kCell + kXtermDa}},
       {false, true, true, kAreaSize, kCellSize},
       "",
       3},
      {"kitty error without a message",
       {{3, "\x1b_Gi=31\x1b\\" + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "",
       3},
      {"another image's answer",
       {{3, "\x1b_Gi=7;OK\x1b\\" + kNoSixelDa}},
       {false, false, true, kNoSize, kNoSize},
       "",
       3},
      {"xterm with sixel",
       {{4, kArea + kCell + kXtermDa}},
       {false, true, true, kAreaSize, kCellSize},
       "",
       4},
      {"no sixel",
       {{4, kArea + kCell + kNoSixelDa}},
       {false, false, true, kAreaSize, kCellSize},
       "",
       4},
      {"4 only as a parameter's digit",
       {{4, "\x1b[?64;14;24;40c"}},
       {false, false, true, kNoSize, kNoSize},
       "",
       4},
      {"4 alone", {{4, "\x1b[?4c"}}, {false, true, true, kNoSize, kNoSize}, "", 4},
      {"VT100", {{4, "\x1b[?1;2c"}}, {false, false, true, kNoSize, kNoSize}, "", 4},
      {"empty DA1", {{4, "\x1b[?c"}}, {false, false, true, kNoSize, kNoSize}, "", 4},
      // Size answers present, absent, or empty.
      {"text area only", {{2, kArea + kXtermDa}}, {false, true, true, kAreaSize, kNoSize}, "", 2},
      {"cell only", {{2, kCell + kXtermDa}}, {false, true, true, kNoSize, kCellSize}, "", 2},
      {"sizes of 0",
       {{2, "\x1b[4;0;0t\x1b[6;0;10t" + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "",
       2},
      {"sizes without numbers",
       {{2, "\x1b[4t\x1b[6;;t\x1b[4;5t" + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "",
       2},
      // Answers spread over reads.
      {"answers in many reads",
       {{2, "\x1b_Gi=3"},
        {3, "1;O"},
        {4, "K\x1b"},
        {5, "\\\x1b[4;96"},
        {6, "0;1280t\x1b"},
        {7, "[6;20;10t\x1b[?6"},
        {9, "3;4c"}},
       {true, true, true, kAreaSize, kCellSize},
       "",
       9},
      // No answer, or too late.
      {"no answer", {}, {false, false, false, kNoSize, kNoSize}, "", 150},
      {"no DA1 answer",
       {{20, kKittyOk + kArea}},
       {true, false, false, kAreaSize, kNoSize},
       "",
       150},
      {"answers after the time-out",
       {{300, kKittyOk + kArea + kCell + kXtermDa}},
       {false, false, false, kNoSize, kNoSize},
       "",
       150},
      {"DA1 across the time-out",
       {{100, kKittyOk}, {149, "\x1b[?62;"}, {151, "4c"}},
       {true, false, false, kNoSize, kNoSize},
       "",
       150},
      {"answers after the late limit",
       {{2500, kKittyOk + kXtermDa}},
       {false, false, false, kNoSize, kNoSize},
       kKittyOk + kXtermDa,
       150},
      // Keys typed meanwhile, before, between and after the answers.
      {"keys around the answers",
       {{1, "ab"}, {2, kKittyOk + "\x1b[A" + kArea + "x"}, {3, kCell + "\r" + kXtermDa + "yz"}},
       {true, true, true, kAreaSize, kCellSize},
       "ab\x1b[Ax\ryz",
       3},
      {"keys whose parameters look like answers",
       {{1, "\x1b[4~\x1b[6~\x1b[1;5A\x1b[15~\x1bOP\x1b[2;3t"}, {2, kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "\x1b[4~\x1b[6~\x1b[1;5A\x1b[15~\x1bOP\x1b[2;3t",
       2},
      {"Esc, Alt and Alt-_ before the answer",
       {{1, "\x1b\x1bx\x1b_a\x1b_"}, {2, kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "\x1b\x1bx\x1b_a\x1b_",
       2},
      {"keys after the time-out",
       {{200, "q"}, {300, kXtermDa}, {310, "w\x1b[?1;4c"}},
       {false, false, false, kNoSize, kNoSize},
       "qw\x1b[?1;4c",
       150},
      {"a typed ESC at the time-out",
       {{140, "\x1b"}},
       {false, false, false, kNoSize, kNoSize},
       "\x1b",
       150},
      {"a typed ESC after the time-out",
       {{160, "\x1b"}, {230, "["}},
       {false, false, false, kNoSize, kNoSize},
       "\x1b[",
       150},
      // Broken sequences: input as they came, the answer after them still taken.
      {"an answer after a broken CSI",
       {{1, "\x1b[1\x7f\x1b[" + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "\x1b[1\x7f\x1b[",
       1},
      {"an ESC inside a graphics string",
       {{1, "\x1b_Gab\x1bx" + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "\x1b_Gab\x1bx",
       1},
      {"an answer inside a graphics string",
       {{1, "\x1b_Gab" + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "\x1b_Gab",
       1},
      {"a control byte inside a graphics string",
       {{1, "\x1b_Gi=31;O\x03" + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       "\x1b_Gi=31;O\x03",
       1},
      {"a graphics string longer than any answer",
       {{1, kTooLongGraphics + kXtermDa}},
       {false, true, true, kNoSize, kNoSize},
       kTooLongGraphics,
       1},
      {"a CSI longer than any answer",
       {{1, kTooLongDa + kNoSixelDa}},
       {false, false, true, kNoSize, kNoSize},
       kTooLongDa,
       1},
      {"8-bit bytes",
       {{1, "\xe9\x9b?4c"}, {2, kNoSixelDa}},
       {false, false, true, kNoSize, kNoSize},
       "\xe9\x9b?4c",
       2},
  };
  return cases;
}

TEST(TerminalGraphicsProbeTest, Transcripts) {
  for (const Transcript& c : transcripts()) {
    for (Waking waking : {Waking::AtDeadlines, Waking::EveryMillisecond}) {
      SCOPED_TRACE(std::string(c.name) + (waking == Waking::AtDeadlines ? "" : ", polled"));
      const Outcome outcome = run(c.reads, waking);
      EXPECT_EQ(outcome.replies, c.replies);
      EXPECT_EQ(outcome.input, c.input);
      EXPECT_EQ(outcome.completeAt, c.completeAt);
      // Listening ends with DA1's answer or at the late limit, and by the end of the run one of
      // the two has happened.
      EXPECT_FALSE(outcome.listening);
    }
  }
}

// Split into single bytes, every transcript reads the same.
TEST(TerminalGraphicsProbeTest, TranscriptsByteByByte) {
  for (const Transcript& c : transcripts()) {
    SCOPED_TRACE(c.name);
    // Cutting at each byte puts a read boundary at every point inside an answer, so this catches
    // matching that relies on an answer arriving in one piece.
    const Outcome outcome = run(byteByByte(c.reads));
    EXPECT_EQ(outcome.replies, c.replies);
    EXPECT_EQ(outcome.input, c.input);
    EXPECT_EQ(outcome.completeAt, c.completeAt);
  }
}

TEST(TerminalGraphicsProbeTest, AskingLastForTheDeviceAttributes) {
  // Answers come back in the order of the questions, and a terminal may stay silent on the first
  // ones. With the device attributes asked last, their answer also tells that nothing more is to
  // be waited for.
  EXPECT_EQ(Probe::query(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[16t\x1b[c");
}

// Plain keys come out at once; an ESC only when it cannot be an answer, or once the wait is
// over and nothing has followed it for the held wait.
TEST(TerminalGraphicsProbeTest, WhenInputComesOut) {
  // A possible start of an answer is held for 50 ms after its last byte, but at least until the
  // time-out at 150 and at most until the late limit at 2000. So an ESC at 10 comes out at 150,
  // one at 140 at 190, and one at 500 at 550. The "5" at 230 starts the hold again, giving 280.
  // The beginning at 1990 would be held until 2040, but the limit cuts that to 2000.
  const struct {
    const char* name;
    std::vector<Read> reads;
    std::vector<std::pair<int, std::string>> inputAt;
  } cases[] = {
      {"plain keys", {{10, "ab"}, {20, "c"}}, {{10, "ab"}, {20, "c"}}},
      {"Alt-x", {{10, "\x1bx"}}, {{10, "\x1bx"}}},
      {"ESC early", {{10, "\x1b"}}, {{150, "\x1b"}}},
      {"ESC just before the time-out", {{140, "\x1b"}}, {{190, "\x1b"}}},
      {"ESC after the time-out", {{500, "\x1b"}}, {{550, "\x1b"}}},
      {"an unfinished key sequence", {{200, "\x1b[1"}, {230, "5"}}, {{280, "\x1b[15"}}},
      {"an answer's beginning after the late limit", {{1990, "\x1b[?6"}}, {{2000, "\x1b[?6"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.reads).inputAt, c.inputAt);
    EXPECT_EQ(run(c.reads, Waking::EveryMillisecond).inputAt, c.inputAt) << "polled";
  }
}

TEST(TerminalGraphicsProbeTest, DeadlinesFollowTheWait) {
  const Clock::TimePoint start{};
  Probe probe(start);
  EXPECT_EQ(probe.deadline(), start + Probe::kReplyWait);
  // Calling early must change nothing; only the call at 150 ends the reply wait and moves the
  // deadline on to the late limit.
  EXPECT_FALSE(probe.expired(start + milliseconds(149)));
  EXPECT_TRUE(probe.expired(start + milliseconds(150)));
  EXPECT_EQ(probe.deadline(), start + Probe::kLateReplyWait);
  probe.feed("\x1b", start + milliseconds(400));
  // The held ESC now sets the nearer deadline, 400 + 50, ahead of the late limit.
  EXPECT_EQ(probe.deadline(), start + milliseconds(450));
  // These bytes complete the held ESC to a DA1 answer. That ends the listening, so no deadline
  // remains, and the ESC is swallowed with the answer instead of coming out as a key.
  probe.feed("[?1;4c", start + milliseconds(420));
  EXPECT_EQ(probe.deadline(), std::nullopt);
  EXPECT_FALSE(probe.listening());
  EXPECT_FALSE(probe.replies().sixel);  // too late to count
  EXPECT_EQ(probe.takeInput(), "");
}

// Random keys (plain bytes and the sequences keys send) with the answers at random places, cut
// into random reads: the keys come out exactly, the answers are read.
TEST(TerminalGraphicsProbeTest, KeysSurviveAnswersAnywhere) {
  // The list includes keys that are also the beginnings of answers, such as a lone ESC and ESC
  // with a bracket. Placed directly before an answer, they force the probe to give up one sequence
  // and start on the next without losing a byte.
  const std::vector<std::string> keys = {"a",        "Z",       "7",      " ",        "\r",
                                         "\t",       "\x7f",    "\x1bx",  "\x1b[A",   "\x1b[1;5D",
                                         "\x1b[4~",  "\x1b[6~", "\x1bOP", "\x1b[15~", "\x1b[Z",
                                         "\xc3\xa9", "\x1b_a",  "\x1b[",  "\x1b"};
  // The fixed seed makes each run produce the same rounds, so the round number in a failure is
  // enough to find it again.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string typed, stream;
    const std::vector<std::string> answers = {kKittyOk, kArea, kCell, kXtermDa};
    for (const std::string& answer : answers) {
      // Zero to three keys go before each answer and none after the last, because DA1's answer
      // ends the listening; keys behind it are covered by the transcripts.
      for (int i = static_cast<int>(random() % 4); i > 0; --i) {
        const std::string& key = keys[random() % keys.size()];
        typed += key;
        stream += key;
      }
      stream += answer;
    }
    std::vector<Read> reads;
    // Reads are 1 ms apart. The answers have 57 bytes and at most 12 keys of up to 6 bytes add 72,
    // so even single-byte reads end by 129 ms. The replies thus come before the time-out at 150;
    // longer keys or more of them could break that.
    int at = 1;
    for (std::size_t i = 0; i < stream.size();) {
      const std::size_t n = 1 + random() % 9;
      reads.push_back({at++, stream.substr(i, n)});
      i += n;
    }
    const Outcome outcome = run(reads);
    ASSERT_EQ(outcome.input, typed) << "round " << round;
    ASSERT_EQ(outcome.replies, (TerminalGraphics{true, true, true, kAreaSize, kCellSize}))
        << "round " << round;
  }
}

// An empty value means automatic choice. Names match in any case but only as a whole, so a
// trailing blank or an extra letter gives no request at all.
TEST(GraphicsModeTest, RequestsByName) {
  const struct {
    std::string_view value;
    std::optional<GraphicsRequest> request;
  } cases[] = {
      {"", GraphicsRequest::Automatic},
      {"window", GraphicsRequest::Window},
      {"terminal", GraphicsRequest::Terminal},
      {"kitty", GraphicsRequest::Kitty},
      {"sixel", GraphicsRequest::Sixel},
      {"KITTY", GraphicsRequest::Kitty},
      {"Sixel", GraphicsRequest::Sixel},
      {"x11", std::nullopt},
      {"kitty ", std::nullopt},
      {"sixels", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseGraphicsRequest(c.value), c.request) << c.value;
}

TEST(GraphicsModeTest, ChoosingTheMode) {
  using enum GraphicsRequest;
  using M = GraphicsMode;
  // The fields are kitty, sixel, answered, text area and cell; the sizes stay unknown because the
  // mode does not depend on them here.
  const TerminalGraphics none{}, kitty{true, false, true, {}, {}}, sixel{false, true, true, {}, {}},
      both{true, true, true, {}, {}};
  // Where the terminal offers both protocols, kitty is preferred. A protocol named in the request
  // wins over the answers: Kitty is chosen even for a terminal that announced only sixel.
  const struct {
    GraphicsRequest request;
    bool windowOpened;
    TerminalGraphics terminal;
    GraphicsMode mode;
  } cases[] = {
      // Unset: the window while it opens, the terminal's best otherwise.
      {Automatic, true, both, M::Window},
      {Automatic, false, both, M::Kitty},
      {Automatic, false, kitty, M::Kitty},
      {Automatic, false, sixel, M::Sixel},
      {Automatic, false, none, M::None},
      // The window only.
      {Window, true, none, M::Window},
      {Window, false, both, M::None},
      // The terminal only, as it answers.
      {Terminal, true, both, M::Kitty},
      {Terminal, false, sixel, M::Sixel},
      {Terminal, true, none, M::None},
      // A protocol, whatever was answered.
      {Kitty, true, none, M::Kitty},
      {Kitty, false, sixel, M::Kitty},
      {Sixel, true, kitty, M::Sixel},
      {Sixel, false, none, M::Sixel},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chooseGraphicsMode(c.request, c.windowOpened, c.terminal), c.mode)
        << static_cast<int>(c.request) << " " << c.windowOpened;
  }
  // Which attempts a request calls for. The two named protocols need neither the window nor the
  // query, since the choice above comes out the same without them.
  const struct {
    GraphicsRequest request;
    bool window, terminal;
  } steps[] = {{Automatic, true, true},
               {Window, true, false},
               {Terminal, false, true},
               {Kitty, false, false},
               {Sixel, false, false}};
  for (const auto& s : steps) {
    EXPECT_EQ(triesWindow(s.request), s.window) << static_cast<int>(s.request);
    EXPECT_EQ(asksTerminal(s.request), s.terminal) << static_cast<int>(s.request);
  }
}

// The picture is 640×480 at scale 1. A scale n needs 640n pixels of width and 480n plus one text
// row of height, and the result never drops below 1. For 3840×2160 with rows of 32, the width
// would allow 6, but 2160 − 32 = 2128 holds 480 only 4 times. Without a cell size, a 24th of the
// height stands for the row: 1536 − 64 = 1472 still holds 1440, hence 3. Huge sizes are capped at
// kMaxPictureScale.
TEST(PictureScaleTest, LargestWholeFactorWithARowToSpare) {
  const struct {
    PixelSize area, cell;
    int scale;
  } cases[] = {
      {{}, {}, 1},                  // not known
      {{}, {10, 20}, 1},            //
      {{600, 400}, {10, 20}, 1},    // smaller than the picture: still 1
      {{640, 480}, {10, 20}, 1},    // no row to spare
      {{1280, 980}, {10, 20}, 2},   // 960 + 20 exactly
      {{1280, 979}, {10, 20}, 1},   // a pixel short
      {{1279, 2000}, {10, 20}, 1},  // too narrow for 2
      {{1920, 1500}, {10, 20}, 3},  // 1440 + 20
      {{3840, 2160}, {16, 32}, 4},  // the height decides
      {{2560, 1536}, {}, 3},        // the spare row as 1/24: 64
      {{2560, 1500}, {}, 2},        // 1500 − 63 < 1440
      // A terminal's tall tale.
      {{2147483647, 2147483647}, {10, 20}, kMaxPictureScale},
      {{2147483647, 2147483647}, {}, kMaxPictureScale},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pictureScale({c.area, c.cell}), c.scale) << c.area.width << "×" << c.area.height;
  }
}

TEST(PictureScaleTest, GeometryFromTheWindowSizeAndTheAnswers) {
  // The arguments are rows, columns, then width and height in pixels. The cell follows by
  // division: 1600 / 160 = 10 wide and 960 / 48 = 20 high.
  const TerminalGeometry window = geometryFromWindowSize(48, 160, 1600, 960);
  EXPECT_EQ(window.textArea, (PixelSize{1600, 960}));
  EXPECT_EQ(window.cell, (PixelSize{10, 20}));
  // Zero pixels, or zero rows and columns, mean that the value is not known; the second case must
  // not end in a division by zero.
  EXPECT_FALSE(geometryFromWindowSize(48, 160, 0, 0).textArea.known());
  EXPECT_FALSE(geometryFromWindowSize(0, 0, 1600, 960).cell.known());

  // The terminal's answers take precedence and the window size fills the gaps field by field, so
  // here the area comes from the answers and the cell from the window.
  const TerminalGraphics answered{false, true, true, {1280, 960}, {}};
  const TerminalGeometry merged = geometryOf(answered, window);
  EXPECT_EQ(merged.textArea, (PixelSize{1280, 960}));
  EXPECT_EQ(merged.cell, (PixelSize{10, 20}));

  // A text area that only the answers give, and no cell from anyone: the area shared among the
  // rows and columns, as the pointer's cells are mapped.
  const TerminalGraphics areaOnly{false, true, true, {1280, 960}, {}};
  const Terminal::WindowSize noPixels{48, 160, 0, 0};
  // 1280 / 160 = 8 and 960 / 48 = 20. With no area from either source, as in the next check, there
  // is nothing to divide and the cell stays unknown.
  EXPECT_EQ(terminalGeometry(areaOnly, noPixels).cell, (PixelSize{8, 20}));
  EXPECT_FALSE(terminalGeometry(TerminalGraphics{}, noPixels).cell.known());
}

}  // namespace
}  // namespace testing
}  // namespace radview
