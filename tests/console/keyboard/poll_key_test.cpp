#include <gtest/gtest.h>

#include <string>

#include "runtime/program_end.h"
#include "tests/console/keyboard/dialogue_rig.h"

namespace radview {
namespace {

using namespace std::chrono_literals;
using testing::DialogueRig;
using testing::keyEvent;
using testing::keyName;
using testing::keys;
using testing::TypingDisplay;

// The keys that pollKey gives, one poll after the other, until it gives none.
std::string polled(DialogueRig& rig) {
  std::string names;
  for (KeyPress key = rig.keyboard.pollKey(); !key.empty(); key = rig.keyboard.pollKey()) {
    names += keyName(key);
  }
  return names;
}

std::string names(std::string_view notation) {
  std::string result;
  for (const KeyPress& key : keys(notation)) result += keyName(key);
  return result;
}

EndKind endOf(DialogueRig& rig) {
  try {
    rig.keyboard.pollKey();
  } catch (const ProgramEnd& end) {
    return end.kind;
  }
  ADD_FAILURE() << "pollKey returned";
  return EndKind::Break;
}

TEST(PollKey, GivesNothingWhenNoKeyIsWaiting) {
  DialogueRig rig;
  EXPECT_EQ(rig.keyboard.pollKey(), "");
  EXPECT_EQ(rig.display.waits, 0);
  EXPECT_EQ(rig.terminal.waits, 0);
}

TEST(PollKey, TakesKeysFromTheTerminal) {
  struct Case {
    const char* bytes;
    const char* keys;
  };
  const Case cases[] = {
      {"\x1b[D", "<left>"}, {"\x1b[C", "<right>"}, {"\x1bOA", "<up>"},
      {"a", "a"},           {"\x03", "<c-c>"},  // Ctrl-C is a plain key here
      {"\x1b[1;5A", ""},                        // Ctrl-Up gives nothing
      {"\x1b[1;5Ab", "b"},  {"\r", "<enter>"},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.terminal.type(c.bytes);
    EXPECT_EQ(polled(rig), names(c.keys)) << c.keys;
  }
}

TEST(PollKey, TakesKeysFromTheWindowAndDropsCtrlBreak) {
  DialogueRig rig;
  rig.display.waiting = {
      {WindowEvent::Kind::Break, {}}, keyEvent(extendedKey(scan::kLeft)),
      {WindowEvent::Kind::Break, {}}, keyEvent(plainKey('a')),
      keyEvent(KeyPress{}),           keyEvent(plainKey(3)),
  };
  EXPECT_EQ(polled(rig), names("<left>a<c-c>"));
}

TEST(PollKey, TakesFromBothSources) {
  DialogueRig rig;
  rig.terminal.type("x");
  rig.display.waiting.push_back(keyEvent(plainKey('y')));
  EXPECT_EQ(polled(rig), "xy");
}

TEST(PollKey, TheWindowIsOnlyAskedWhileItIsOpen) {
  DialogueRig rig;
  rig.display.opened = false;
  rig.display.waiting.push_back(keyEvent(plainKey('y')));
  EXPECT_EQ(rig.keyboard.pollKey(), "");
}

TEST(PollKey, ClosingTheWindowIsTheNormalEnd) {
  DialogueRig rig;
  rig.display.waiting.push_back({WindowEvent::Kind::Close, {}});
  EXPECT_EQ(endOf(rig), EndKind::Normal);
}

TEST(PollKey, EscAloneIsGivenOnceItsWaitHasPassed) {
  DialogueRig rig;
  rig.terminal.type("\x1b");
  EXPECT_EQ(rig.keyboard.pollKey(), "");
  rig.clock.advance(20ms);
  EXPECT_EQ(rig.keyboard.pollKey(), "");
  rig.keyboard.waitForInput();  // sleeps out the rest of the wait
  EXPECT_EQ(rig.clock.slept, 30ms);
  EXPECT_EQ(rig.keyboard.pollKey(), plainKey(27));
}

TEST(PollKey, FromRedirectedInputEveryByteIsAPlainKey) {
  DialogueRig rig;
  rig.terminal.inputConsole = false;
  rig.terminal.type("\x1b[D\x7f");
  rig.display.waiting.push_back(keyEvent(plainKey('w')));  // not a key of standard input
  EXPECT_EQ(polled(rig), names("<esc>[D<127>"));
  rig.terminal.inputEnds = true;
  EXPECT_EQ(endOf(rig), EndKind::Normal);
}

TEST(PollKey, FromRedirectedInputTheWindowCanStillBeClosed) {
  DialogueRig rig;
  rig.terminal.inputConsole = false;
  rig.terminal.type("a");
  rig.display.waiting.push_back({WindowEvent::Kind::Close, {}});
  EXPECT_EQ(endOf(rig), EndKind::Normal);
}

// The command line's window, started with standard input redirected (from a launcher, a
// script): the input is left alone, its end ends nothing, and keys come from the window.
TEST(PollKey, RedirectedInputCanBeLeftAlone) {
  DialogueRig rig;
  rig.keyboard.setRedirectedInput(Keyboard::RedirectedInput::Ignored);
  rig.terminal.inputConsole = false;
  rig.terminal.inputEnds = true;
  rig.terminal.type("q");
  rig.terminal.handle = 0;
  rig.display.waitsWithInput = true;
  rig.display.waiting.push_back(keyEvent(extendedKey(scan::kLeft)));
  EXPECT_EQ(rig.keyboard.pollKey(), extendedKey(scan::kLeft));
  EXPECT_EQ(rig.keyboard.pollKey(), "");
  EXPECT_EQ(rig.terminal.input.size(), 1u);  // the byte was not taken
  // The wait does not ask for the input's descriptor either, which would poll as readable.
  rig.display.batches.push_back({});
  rig.keyboard.waitForInput();
  EXPECT_EQ(rig.display.jointWaits, 0);
  EXPECT_EQ(rig.display.waits, 1);
  rig.display.waiting.push_back({WindowEvent::Kind::Close, {}});
  EXPECT_EQ(endOf(rig), EndKind::Normal);
}

// Continued after a stop: the poll says so once, the keys waiting come after it, and the
// picture is handed over again at the next wait although it did not change.
TEST(PollInput, AContinueIsToldOnceAndThePictureShownAgain) {
  DialogueRig rig;
  rig.screen.clear();
  rig.screen.setMode();
  rig.display.batches.push_back({});
  rig.keyboard.waitForInput();
  ASSERT_EQ(rig.display.presents, 1);
  rig.terminal.resumed = true;
  rig.terminal.type("a");
  EXPECT_TRUE(rig.keyboard.pollInput().resumed);
  const Keyboard::Input next = rig.keyboard.pollInput();
  EXPECT_FALSE(next.resumed);
  EXPECT_EQ(next.key, plainKey('a'));
  rig.display.batches.push_back({});
  rig.keyboard.waitForInput();
  EXPECT_EQ(rig.display.presents, 2);
  // The draw loop's poll passes over it and shows the picture as well.
  rig.terminal.resumed = true;
  EXPECT_EQ(rig.keyboard.pollKey(), "");
  rig.display.batches.push_back({});
  rig.keyboard.waitForInput();
  EXPECT_EQ(rig.display.presents, 3);
}

TEST(WaitForInput, PresentsThePictureThenSleepsOnTheWindowOrTheTerminal) {
  DialogueRig rig;
  rig.display.batches.push_back({});
  rig.screen.clear();
  rig.screen.setMode();
  rig.keyboard.waitForInput();
  EXPECT_EQ(rig.display.presents, 1);
  EXPECT_EQ(rig.display.waits, 1);
  EXPECT_GT(rig.display.lastTimeout, 0ms);
  EXPECT_LE(rig.display.lastTimeout, 50ms);
  EXPECT_EQ(rig.terminal.waits, 0);

  rig.display.opened = false;
  rig.keyboard.waitForInput();
  EXPECT_EQ(rig.terminal.waits, 1);
  EXPECT_EQ(rig.display.waits, 1);
}

TEST(WaitForInput, SleepsOnTheWindowAndTheTerminalTogetherWhereBothCanBeWaitedOn) {
  struct Case {
    const char* name;
    int descriptor;    // the terminal's
    bool windowJoins;  // the window can be waited on together with a descriptor
    bool windowOpen;
    const char* typed;  // on the terminal, and polled, before the wait
    int jointWaits, windowWaits, terminalWaits;
    std::chrono::milliseconds clockSleep;
  };
  const Case cases[] = {
      {"both can", 7, true, true, "", 1, 0, 0, 0ms},
      {"the window cannot", 7, false, true, "", 0, 1, 0, 0ms},
      {"the terminal has no descriptor", -1, true, true, "", 0, 1, 0, 0ms},
      {"no window", 7, true, false, "", 0, 0, 1, 0ms},
      // The ESC's deadline is the clock's: no event may cut it short.
      {"after a lone ESC", 7, true, true, "\x1b", 0, 0, 0, 50ms},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.terminal.handle = c.descriptor;
    rig.display.waitsWithInput = c.windowJoins;
    rig.display.opened = c.windowOpen;
    rig.display.batches.push_back({});
    rig.terminal.type(c.typed);
    EXPECT_EQ(rig.keyboard.pollKey(), "") << c.name;
    rig.keyboard.waitForInput();
    EXPECT_EQ(rig.display.jointWaits, c.jointWaits) << c.name;
    EXPECT_EQ(rig.display.waits, c.windowWaits) << c.name;
    EXPECT_EQ(rig.terminal.waits, c.terminalWaits) << c.name;
    EXPECT_EQ(rig.clock.slept, c.clockSleep) << c.name;
    if (c.jointWaits > 0) {
      EXPECT_EQ(rig.display.lastInput, c.descriptor) << c.name;
      // Longer than a slice: it ends when something comes, not to look for it.
      EXPECT_GT(rig.display.lastTimeout, 50ms) << c.name;
      EXPECT_LE(rig.display.lastTimeout, 1s) << c.name;
    } else if (c.windowWaits > 0) {
      EXPECT_GT(rig.display.lastTimeout, 0ms) << c.name;
      EXPECT_LE(rig.display.lastTimeout, 50ms) << c.name;
    }
  }
}

TEST(DiscardWaitingKeys, DropsWhatWasTypedOnTheTerminalAndInTheWindow) {
  DialogueRig rig;
  rig.terminal.type("abc\x1b[");
  rig.display.waiting = {keyEvent(plainKey('x')), {WindowEvent::Kind::Close, {}}};
  rig.keyboard.discardWaitingKeys();
  EXPECT_EQ(rig.keyboard.pollKey(), "");
  rig.terminal.type("D");  // not the end of the dropped sequence
  EXPECT_EQ(rig.keyboard.pollKey(), "D");
}

TEST(DiscardWaitingKeys, LeavesRedirectedInputAlone) {
  DialogueRig rig;
  rig.terminal.inputConsole = false;
  rig.terminal.type("ab");
  rig.keyboard.discardWaitingKeys();
  EXPECT_EQ(rig.keyboard.pollKey(), "a");
}

TEST(WaitForAnyKey, EndsWithOneKeyFromEitherSource) {
  struct Case {
    const char* name;
    TypingDisplay::Batch batch;
    std::string leftOnTerminal;
  };
  const std::vector<Case> cases = {
      {"a terminal key", {{}, "ab"}, "b"},
      {"a key without a code", {{}, "\x1b[1;5A"}, ""},
      {"Esc alone", {{}, "\x1b"}, ""},
      {"a window key", {{keyEvent(plainKey('k'))}, ""}, ""},
      {"closing the window", {{{WindowEvent::Kind::Close, {}}}, ""}, ""},
      {"Ctrl-Break in the window", {{{WindowEvent::Kind::Break, {}}}, ""}, ""},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.display.batches.push_back(c.batch);
    rig.keyboard.waitForAnyKey();
    EXPECT_EQ(rig.textScreen.rowText(1), "") << c.name;  // not echoed
    EXPECT_EQ(polled(rig), c.leftOnTerminal) << c.name;
  }
}

TEST(WaitForAnyKey, EndsWhenRedirectedInputIsExhausted) {
  DialogueRig rig;
  rig.terminal.inputConsole = false;
  rig.terminal.inputEnds = true;
  rig.keyboard.waitForAnyKey();
  EXPECT_EQ(rig.display.waits, 0);
}

}  // namespace
}  // namespace radview
