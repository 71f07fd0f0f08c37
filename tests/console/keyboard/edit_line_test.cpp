/*
 * Drives Keyboard::editLine on in-memory devices and checks the answer, the cursor, the bell
 * count, the rows of the text screen and the bytes sent to the terminal. Input is queued before
 * the call, because editLine keeps control until it returns or throws: each wait takes the next
 * batch from the rig's display. A run therefore ends with an answer, with ProgramEnd for a break
 * or a closed window, with RuntimeError when redirected input runs out, or with OutOfKeys when a
 * test wants to look at the screen in the middle of an answer. The last group of tests puts bytes
 * straight into a terminal that is not a console, so those are read as keys without decoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/program_end.h"
#include "runtime/runtime_error.h"
#include "tests/console/keyboard/dialogue_rig.h"
#include "tests/support/vt_screen.h"

namespace radview {
namespace {

using testing::DialogueRig;
using testing::OutOfKeys;
using Shape = TextScreen::CursorShape;

// The notation has to contain a key that ends the answer, usually <enter>. Without one the last
// wait finds no batch and OutOfKeys leaves this function instead of a string.
std::string answerTo(std::string_view notation) {
  DialogueRig rig;
  rig.type(notation);
  return rig.keyboard.editLine();
}

// Each transcript starts from an empty answer in overwrite mode. In
// "abc<home><ins>x<left>y<enter>", x is inserted to give "xabc", <left> goes back to index 0 and
// also ends insert mode, so y replaces the x: "yabc".
TEST(EditLine, AnswersFromKeyTranscripts) {
  struct Case {
    const char* keys;
    std::string answer;
  };
  // The ends of the text have rules of their own. Backspace at index 0 deletes the character under
  // the cursor, so "abc<home><bs>" gives "bc"; <left> at index 0 stays there; <right> after the
  // last character appends a blank, so "5<right>" gives "5 ". A tab types blanks in the current
  // mode: over "abcdefghij" from the start it replaces eight characters, in insert mode it pushes
  // the text right.
  const Case cases[] = {
      {"<enter>", ""},
      {"hello<enter>", "hello"},
      {"  a, \"b\"  <enter>", "  a, \"b\"  "},
      // Overwrite, insert, and the keys that switch back to overwrite.
      {"abc<home>x<enter>", "xbc"},
      {"ab<home>x<ins>y<enter>", "xyb"},
      {"abc<home><ins>x<left>y<enter>", "yabc"},
      {"abc<home><ins>x<ins>y<enter>", "xybc"},
      {"ab<home><ins><c-enter>x<enter>", "xb"},
      {"ab<home><ins><home>x<enter>", "xb"},
      {"ab<home><ins><end>x<home>y<enter>", "ybx"},
      {"ab<home><c-r>x<enter>", "xab"},  // Ctrl-R is Ins
      // Backspace and Del.
      {"abc<bs><enter>", "ab"},
      {"abc<home><bs><enter>", "bc"},
      {"<bs><bs>a<enter>", "a"},
      {"abc<left><bs><enter>", "ac"},
      {"abc<home><del><enter>", "bc"},
      {"abc<del><enter>", "abc"},
      // Cursor keys and their control characters.
      {"<left>a<enter>", "a"},
      {"abc<home><right>x<enter>", "axc"},
      {"5<right><enter>", "5 "},
      {"5<28><enter>", "5 "},
      {"abc<29>x<enter>", "abx"},
      {"abc<home>x<end>y<enter>", "xbcy"},
      {"abc<c-k>x<c-n>y<enter>", "xbcy"},
      // Words of letters and digits.
      {"foo bar-baz<c-left>X<enter>", "foo bar-Xaz"},
      {"foo bar<c-left><c-left>X<enter>", "Xoo bar"},
      {"foo bar<c-b><c-b><c-b>X<enter>", "Xoo bar"},
      {"foo  bar<home><c-right>X<enter>", "foo  Xar"},
      {"a.b<home><c-right><c-right>X<enter>", "a.bX"},
      {"x1 y2<home><c-f>Z<enter>", "x1 Z2"},
      {"..ab<c-left>X<enter>", "..Xb"},
      // Deleting.
      {"abcdef<home><right><right><c-end><enter>", "ab"},
      {"abcdef<left><left><c-e><enter>", "abcd"},
      {"hello<esc>ok<enter>", "ok"},
      {"hello<c-u><enter>", ""},
      // Tab: to the next multiple of 8, as typed blanks.
      {"abc<tab>x<enter>", "abc     x"},
      {"abcdefgh<tab>x<enter>", "abcdefgh        x"},
      {"<tab>x<enter>", "        x"},
      {"abcdefghij<home><tab><enter>", "        ij"},
      {"ab<home><ins><tab><enter>", "        ab"},
      // Keys that enter themselves; keys that do nothing here.
      {"<1><4><15><16><17><19><22><23><24><25><26><127><255><enter>",
       "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a\x7f\xff"},
      {"a<F1><F10><F11><F12>b<c-up><enter>", "ab"},
      {"a<up><down><pgup><a-x>b<enter>", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(answerTo(c.keys), c.answer) << c.keys;
}

// Tab stops count from the start of the answer, not from the screen column: after the two cells of
// "Q:", "abc<tab>" still stops at index 8. The blanks it typed do not show in the expected row
// text, only in the cursor position.
TEST(EditLine, TheEditingPositionAndModeWhileWaiting) {
  struct Case {
    const char* keys;
    std::string row;
    // Counted from 0 at the first cell of the answer, so it equals the text length when the cursor
    // stands after the end.
    int cursorIndex;
    Shape shape;
  };
  const Case cases[] = {
      {"", "", 0, Shape::Underline},
      {"abc", "abc", 3, Shape::Underline},
      {"abc<home>", "abc", 0, Shape::Underline},
      {"abc<home><ins>", "abc", 0, Shape::Block},
      {"abc<home><ins>x", "xabc", 1, Shape::Block},
      {"abc<home><ins>x<right>", "xabc", 2, Shape::Underline},
      {"abc<home><bs>", "bc", 0, Shape::Underline},
      {"abcdef<home><c-right>", "abcdef", 6, Shape::Underline},
      {"abc<tab>", "abc", 8, Shape::Underline},
      {"abcdefgh<tab>", "abcdefgh", 16, Shape::Underline},
      {"hello<esc>", "", 0, Shape::Underline},
      {"abcdef<left><left><left><c-end>", "abc", 3, Shape::Underline},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.textScreen.write("Q:");
    rig.type(c.keys);
    // No transcript here has an <enter>, so the exception is the expected way out; it leaves the
    // screen as it was when the editor began its last wait.
    EXPECT_THROW(rig.keyboard.editLine(), OutOfKeys);
    const TextScreen& screen = rig.textScreen;
    EXPECT_EQ(screen.rowText(1), "Q:" + c.row) << c.keys;
    EXPECT_EQ(screen.cursorRow(), 1) << c.keys;
    // "Q:" takes columns 1 and 2, so index 0 is column 3 and index 8 after "abc<tab>" is column
    // 11.
    EXPECT_EQ(screen.cursorColumn(), 3 + c.cursorIndex) << c.keys;
    EXPECT_TRUE(screen.cursorVisible()) << c.keys;
    EXPECT_EQ(screen.cursorShape(), c.shape) << c.keys;
    EXPECT_EQ(rig.bells(), 0) << c.keys;
  }
}

// Giving the answer moves the cursor past the last character whatever the editing position was:
// "ab" fills columns 1 and 2 and leaves it in column 3.
TEST(EditLine, TheCursorIsHiddenOnceTheAnswerIsGiven) {
  DialogueRig rig;
  rig.type("ab<enter>");
  rig.keyboard.editLine();
  EXPECT_FALSE(rig.textScreen.cursorVisible());
  EXPECT_EQ(rig.textScreen.cursorColumn(), 3);
  // Enter in the middle of the text: the cursor still goes after its end.
  DialogueRig middle;
  // <home><right> leaves the editing position at index 1, column 2, yet after Enter the cursor is
  // in column 5, behind all four characters.
  middle.type("abcd<home><right><enter>");
  EXPECT_EQ(middle.keyboard.editLine(), "abcd");
  EXPECT_EQ(middle.textScreen.cursorColumn(), 5);
}

TEST(EditLine, KeysThatRingTheBellChangeNothing) {
  const char* const bellKeys[] = {
      "<7>",     "<12>",    "<30>",     "<31>",     "<up>",    "<down>",    "<c-home>",
      "<pgup>",  "<pgdn>",  "<c-pgup>", "<c-pgdn>", "<s-tab>", "<c-prtsc>", "<c-2>",
      "<s-F1>",  "<c-F5>",  "<a-F10>",  "<s-F11>",  "<s-F12>", "<c-F11>",   "<c-F12>",
      "<a-F11>", "<a-F12>", "<a-q>",    "<a-p>",    "<a-a>",   "<a-l>",     "<a-z>",
      "<a-m>",   "<a-1>",   "<a-0>",    "<a-->",    "<a-=>",
  };
  for (const char* key : bellKeys) {
    DialogueRig rig;
    // Insert mode is on and the cursor is at the start, so a bell key that also entered a
    // character would lengthen the answer instead of hiding in an overwrite.
    rig.type(std::string("ab<home><ins>") + key + "<enter>");
    EXPECT_EQ(rig.keyboard.editLine(), "ab") << key;
    EXPECT_EQ(rig.bells(), 1) << key;
  }
  // The bell does not end insert mode.
  DialogueRig rig;
  // Had the bell switched back to overwrite, x would have replaced the a and the answer would be
  // "xb".
  rig.type("ab<home><ins><up>x<enter>");
  EXPECT_EQ(rig.keyboard.editLine(), "xab");
}

// The counterpart of the bell table above: a function key pressed alone is passed over in silence,
// while the same keys with Shift, Ctrl or Alt ring.
TEST(EditLine, FunctionKeysAndDiscardedKeysAreIgnoredWithoutTheBell) {
  DialogueRig rig;
  rig.type("a<F1><F5><F10><F11><F12><c-up><0>b<enter>");
  EXPECT_EQ(rig.keyboard.editLine(), "ab");
  EXPECT_EQ(rig.bells(), 0);
}

// The prompt is 19 characters, so the answer starts in column 20 and 61 of the 100 characters fit
// on row 1. The other 39 run on to row 2, and Esc has to blank both parts before it puts the
// cursor back in column 20.
TEST(EditLine, EscapeBlanksTheCellsOfTheWholeAnswer) {
  DialogueRig rig;
  rig.textScreen.write("Archivo de entrada:");
  rig.type(std::string(100, 'x') + "<esc>");
  EXPECT_THROW(rig.keyboard.editLine(), OutOfKeys);
  EXPECT_EQ(rig.textScreen.rowText(1), "Archivo de entrada:");
  EXPECT_EQ(rig.textScreen.rowText(2), "");
  EXPECT_EQ(rig.textScreen.cursorColumn(), 20);
}

// 85 characters take all of row 1 and five cells of row 2. Six deletions leave 79, so row 2 must
// become empty and the last cell of row 1 must be blanked too.
TEST(EditLine, DeletedCharactersFreeTheirCells) {
  DialogueRig rig;
  rig.type(std::string(85, 'x') + "<home><del><del><del><del><del><del>");
  EXPECT_THROW(rig.keyboard.editLine(), OutOfKeys);
  EXPECT_EQ(rig.textScreen.rowText(1), std::string(79, 'x'));
  EXPECT_EQ(rig.textScreen.rowText(2), "");
}

// With 19 columns taken by the prompt, 61 characters fill columns 20 to 80 exactly; "bc" then
// starts row 2 in column 1, not under the start of the answer.
TEST(EditLine, TheAnswerRunsOnOverRowsFromWhereEditingStarts) {
  DialogueRig rig;
  rig.textScreen.write("Archivo de entrada:");
  rig.type(std::string(61, 'a') + "bc");
  EXPECT_THROW(rig.keyboard.editLine(), OutOfKeys);
  EXPECT_EQ(rig.textScreen.rowText(1), "Archivo de entrada:" + std::string(61, 'a'));
  EXPECT_EQ(rig.textScreen.rowText(2), "bc");
  EXPECT_EQ(rig.textScreen.cursorRow(), 2);
  EXPECT_EQ(rig.textScreen.cursorColumn(), 3);
}

// The cursor is left just past the last column, in column 81 of row 1, rather than moved on to row
// 2. If it had already moved on, the lineEnd that follows would skip a row and end on row 3.
TEST(EditLine, AnAnswerEndingInTheLastColumnLeavesTheLineEndToTheNextRow) {
  DialogueRig rig;
  rig.textScreen.write("Archivo de entrada:");
  rig.type(std::string(61, 'a') + "<enter>");
  EXPECT_EQ(rig.keyboard.editLine(), std::string(61, 'a'));
  EXPECT_EQ(rig.textScreen.cursorRow(), 1);
  EXPECT_EQ(rig.textScreen.cursorColumn(), 81);
  rig.textScreen.lineEnd();
  EXPECT_EQ(rig.textScreen.cursorRow(), 2);
}

TEST(EditLine, AfterAPromptThatFillsItsRowTheAnswerStartsOnTheNextRow) {
  struct Case {
    const char* keys;
    int endRow;  // the row after the line end
  };
  // The prompt fills row 1, and an empty answer takes no row of its own, so its line end leads to
  // row 2. "ab" stands on row 2 and ends on row 3. After <esc> the answer is empty again and
  // counts as if nothing had been typed.
  const Case cases[] = {{"<enter>", 2}, {"ab<enter>", 3}, {"ab<esc><enter>", 2}};
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.type(c.keys);
    rig.keyboard.promptLine(std::string(80, 'P'));
    EXPECT_EQ(rig.textScreen.rowText(1), std::string(80, 'P')) << c.keys;
    EXPECT_EQ(rig.textScreen.cursorRow(), c.endRow) << c.keys;
  }
  DialogueRig rig;
  rig.textScreen.write(std::string(80, 'P'));
  rig.type("ab");
  EXPECT_THROW(rig.keyboard.editLine(), OutOfKeys);
  EXPECT_EQ(rig.textScreen.rowText(2), "ab");
}

TEST(EditLine, AnAnswerLongerThanTheTextAreaKeepsItsEndInView) {
  DialogueRig rig;
  // The rig's own text screen already exists when the size changes, so a second text screen and a
  // keyboard are built on the resized terminal. They still share the rig's terminal, display and
  // clock, which is why rig.type feeds them.
  rig.terminal.width = 10;
  rig.terminal.height = 4;
  TextScreen small(rig.terminal);
  Keyboard keyboard(
      small, rig.terminal, rig.display, rig.clock, [&] { rig.screen.present(); },
      [&] { rig.screen.showAgain(); });
  small.clear();
  std::string text;
  // 26 is not a multiple of the row width 10, so neighbouring rows differ: offsets 230, 240 and
  // 250 begin with w, g and q. A view that is off by one row would show up.
  for (int i = 0; i < 255; ++i) text += static_cast<char>('a' + i % 26);
  rig.type(text + "<home>");
  EXPECT_THROW(keyboard.editLine(), OutOfKeys);
  // 255 characters and the cursor after them need 26 rows: the last three show.
  EXPECT_EQ(small.rowText(1), text.substr(230, 10));
  EXPECT_EQ(small.rowText(2), text.substr(240, 10));
  EXPECT_EQ(small.rowText(3), text.substr(250));
  EXPECT_EQ(small.cursorRow(), 1);  // index 0 lies above: the cursor stays on the screen
  // The first call was cut off by OutOfKeys with its text still on the screen, so the second
  // answer starts on a cleared one. It must come back whole although most of its rows have
  // scrolled out of view.
  small.clear();
  rig.type(text + "<enter>");
  EXPECT_EQ(keyboard.editLine(), text);
}

// Rows 1 to 23 are filled and "Q:" stands on row 24, the last one for text. Two cells of prompt
// and 78 letters fill that row, so "bc" scrolls the text area by one: "row 2" comes to the top and
// the prompt moves to row 23. Row 25, where Ctrl-T put the function key line, does not scroll.
TEST(EditLine, OnTheLastTextRowTheTextAreaScrollsAndTheBottomRowIsNeverUsed) {
  DialogueRig rig;
  for (int row = 1; row < 24; ++row) {
    rig.textScreen.write("row " + std::to_string(row));
    rig.textScreen.lineEnd();
  }
  rig.textScreen.write("Q:");
  rig.type("<c-t>" + std::string(78, 'a') + "bc");
  EXPECT_THROW(rig.keyboard.editLine(), OutOfKeys);
  const TextScreen& screen = rig.textScreen;
  EXPECT_EQ(screen.rowText(1), "row 2");
  EXPECT_EQ(screen.rowText(23), "Q:" + std::string(78, 'a'));
  EXPECT_EQ(screen.rowText(24), "bc");
  EXPECT_EQ(screen.rowText(25).substr(0, 9), "1       2");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 3);

  // Filling the last text row to its last column scrolls once more, for the cursor.
  DialogueRig full;
  // While the editor waits, the cursor needs a cell of its own, so a full row 24 moves up and the
  // cursor goes to column 1 of the emptied row. After Enter it may stay in column 81 instead, as
  // the test for the last column shows.
  full.textScreen.setCursor(24, 1);
  full.textScreen.write("Q:");
  full.type(std::string(78, 'z'));
  EXPECT_THROW(full.keyboard.editLine(), OutOfKeys);
  EXPECT_EQ(full.textScreen.rowText(23), "Q:" + std::string(78, 'z'));
  EXPECT_EQ(full.textScreen.rowText(24), "");
  EXPECT_EQ(full.textScreen.rowText(25), "");
  EXPECT_EQ(full.textScreen.cursorRow(), 24);
  EXPECT_EQ(full.textScreen.cursorColumn(), 1);
}

// Only growth is limited: at 255 characters an overwrite still works, while typing, inserting, a
// tab or <right> at the end is refused with one bell. From 254, the next multiple of 8 is 256, so
// the tab is refused whole rather than cut to one blank, but <right> adds its single blank and
// reaches 255.
TEST(EditLine, ATextOf255CharactersTakesNoMore) {
  const std::string full(255, 'x');
  struct Case {
    std::string keys;
    std::string answer;
    int bells;
  };
  const Case cases[] = {
      {full + "y<enter>", full, 1},
      {full + "<tab><enter>", full, 1},
      {full + "<right><enter>", full, 1},
      {full + "<home>Y<enter>", "Y" + full.substr(1), 0},
      {full + "<home><ins>Y<enter>", full, 1},
      {full.substr(1) + "<tab><enter>", full.substr(1), 1},  // 8 blanks would not fit
      {full.substr(1) + "<right><enter>", full.substr(1) + " ", 0},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.type(c.keys);
    // Skips the long run of x so that a failure prints only the keys that matter. substr throws
    // when the start lies beyond the end, so the keys of a new case need at least 250 characters.
    EXPECT_EQ(rig.keyboard.editLine(), c.answer) << c.keys.substr(250);
    EXPECT_EQ(rig.bells(), c.bells) << c.keys.substr(250);
  }
}

TEST(EditLine, WaitingCharactersAreEnteredInGroupsOf16) {
  struct Case {
    int typedBefore;    // typed one by one first
    std::string ahead;  // then waiting together
    std::size_t length;
    int bells;
  };
  // With 239 typed, the first 16 reach exactly 255 and the last four are refused with the one
  // bell. In "abcd<bs>ef" after 250, the text goes to 254, then 253, then 255, so nothing is
  // refused.
  const Case cases[] = {
      // A group that would pass 255 is refused whole, with one bell.
      {250, "abcdefghij", 250, 1},
      // Sixteen at a time: the first group does not fit, the remaining four do.
      {240, std::string(20, 'q'), 244, 1},
      {239, std::string(20, 'q'), 255, 1},
      // An editing key first enters what was gathered before it.
      {250, "abcd<bs>ef", 255, 0},
      {0, "abc<home>xy", 3, 0},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.type(std::string(c.typedBefore, '-'));
    // Enter belongs to the same batch, so characters still being gathered are entered because a
    // key follows them, not because the editor goes back to waiting.
    rig.typeAhead(c.ahead + "<enter>");
    EXPECT_EQ(rig.keyboard.editLine().size(), c.length) << c.typedBefore << " " << c.ahead;
    EXPECT_EQ(rig.bells(), c.bells) << c.typedBefore << " " << c.ahead;
  }
  // Typed one by one instead, the characters that fit go in.
  DialogueRig oneByOne;
  // Each key is a group of its own here: a to e bring the text to 255, and f to j ring once each.
  oneByOne.type(std::string(250, '-') + "abcdefghij<enter>");
  EXPECT_EQ(oneByOne.keyboard.editLine(), std::string(250, '-') + "abcde");
  EXPECT_EQ(oneByOne.bells(), 5);

  // The keys of the last case above, checked for their text: "abc" must be entered before <home>
  // moves the cursor, or "xy" would not overwrite its first two characters.
  DialogueRig edited;
  edited.typeAhead("abc<home>xy<enter>");
  EXPECT_EQ(edited.keyboard.editLine(), "xyc");
}

TEST(EditLine, KeysWaitingTogetherReachTheTerminalAsOneUpdate) {
  // Only the outcome goes out, never the states in between.
  DialogueRig ahead;
  ahead.typeAhead("abc<bs><bs><bs>xyz");
  EXPECT_THROW(ahead.keyboard.editLine(), OutOfKeys);
  EXPECT_EQ(ahead.textScreen.rowText(1), "xyz");
  // This is all output since the rig was built, including that of the first clear, so a control
  // sequence containing a, b or c would fail the check as well.
  const std::string& bytes = ahead.terminal.screenOutput;
  EXPECT_EQ(bytes.find_first_of("abc"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("xyz"), std::string::npos) << bytes;

  DialogueRig typed;
  // Typed singly, the same keys leave the editor waiting after each one, and the letters that are
  // later erased do go out. This shows that the check above can tell the two cases apart.
  typed.type("abc<bs><bs><bs>xyz");
  EXPECT_THROW(typed.keyboard.editLine(), OutOfKeys);
  EXPECT_NE(typed.terminal.screenOutput.find_first_of("abc"), std::string::npos);
}

TEST(EditLine, CtrlTTogglesTheFunctionKeyLineAndTheFlagOutlivesTheAnswer) {
  DialogueRig rig;
  rig.type("ab<c-t>c<enter>");
  EXPECT_EQ(rig.keyboard.editLine(), "abc");
  EXPECT_TRUE(rig.keyboard.functionKeyLineShown());
  EXPECT_EQ(rig.textScreen.rowText(25),
            "1       2       3       4       5       6       7       8       9       10");
  // editLine leaves the cursor behind the answer on its row; moving to the next line is up to the
  // caller. Without this the second answer would start right after "abc".
  rig.textScreen.lineEnd();
  rig.type("d<enter>");
  EXPECT_EQ(rig.keyboard.editLine(), "d");
  EXPECT_TRUE(rig.keyboard.functionKeyLineShown());
  rig.type("<c-t><enter>");
  rig.keyboard.editLine();
  EXPECT_FALSE(rig.keyboard.functionKeyLineShown());
  EXPECT_EQ(rig.textScreen.rowText(25), "");
  EXPECT_EQ(rig.bells(), 0);
}

// The break leaves the cursor after the end of the text, as Enter does. Prompt and "AB" take 21
// columns, so it is in column 22 even when <home> had moved the editing position back to column
// 20.
TEST(EditLine, CtrlCAndWindowBreakStartTheBreakEndAfterTheText) {
  struct Case {
    const char* keys;
    bool windowBreak;
  };
  const Case cases[] = {{"AB<c-c>", false}, {"AB<home><c-c>", false}, {"AB<home>", true}};
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.textScreen.write("Archivo de entrada:");
    rig.type(c.keys);
    if (c.windowBreak) rig.windowEvent(WindowEvent::Kind::Break);
    try {
      rig.keyboard.editLine();
      // Reached only if editLine returns; otherwise a break that was missed would pass this block
      // unnoticed.
      ADD_FAILURE() << c.keys << ": returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.kind, EndKind::Break) << c.keys;
    }
    EXPECT_EQ(rig.textScreen.rowText(1), "Archivo de entrada:AB");
    EXPECT_EQ(rig.textScreen.cursorRow(), 1);
    EXPECT_EQ(rig.textScreen.cursorColumn(), 22) << c.keys;
    EXPECT_FALSE(rig.textScreen.cursorVisible());
  }
}

// A stop while an answer is typed: once continued, the screen is the dialogue's again, the
// answer and its cursor where they were, and the answer goes on.
TEST(EditLine, AfterAStopTheScreenIsShownAgainAndTheAnswerGoesOn) {
  DialogueRig rig;
  rig.textScreen.write("Archivo de entrada:");
  rig.type("dipo");
  // The shell's bytes reset the scrolling region and the cursor shape and write lines over the
  // dialogue, so the editor has to restore the terminal's state as well as the text.
  rig.stopAndContinue("\x1b[r\x1b[0 q\r\n[1]+  Stopped    radview\r\n$ fg\r\nradview\r\n");
  rig.type("le<enter>");
  EXPECT_EQ(rig.keyboard.editLine(), "dipole");
  // The text screen's own rows know nothing of the shell's output, so the complete byte stream is
  // replayed on an emulated terminal to see what a user would see. A scroll bottom of 24 means
  // that the region was set again after the shell's reset.
  testing::VtScreen vt(80, 25);
  vt.feed(rig.terminal.screenOutput);
  EXPECT_EQ(vt.rowText(1), "Archivo de entrada:dipole");
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(vt.rowText(row), "") << "row " << row;
  EXPECT_EQ(vt.scrollBottom(), 24);
}

// Closing the window in the middle of an answer also ends the program by exception, but with the
// Normal kind, where Ctrl-C and the window's Break give Break.
TEST(EditLine, ClosingTheWindowIsTheNormalEnd) {
  DialogueRig rig;
  rig.type("AB");
  rig.windowEvent(WindowEvent::Kind::Close);
  try {
    rig.keyboard.editLine();
    ADD_FAILURE() << "returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.kind, EndKind::Normal);
  }
}

TEST(EditLine, KeysFromTheTerminalAreDecoded) {
  DialogueRig rig;
  // Two cursor-left sequences put the cursor on b and x overwrites it: "axc". The erase key then
  // removes the x, and after Ins "yz" goes in before the c.
  rig.typeOnTerminal("abc\x1b[D\x1b[Dx");
  rig.typeOnTerminal("\x7f");     // the erase key
  rig.typeOnTerminal("\x1b[2~");  // Ins
  rig.typeOnTerminal("yz\r");
  EXPECT_EQ(rig.keyboard.editLine(), "ayzc");
}

// An ESC byte may be the start of a key sequence, so it counts as Esc only once its wait has
// passed with nothing after it. It then erases "abc", and z starts a new answer.
TEST(EditLine, EscAloneOnTheTerminalErasesAfterAShortWait) {
  DialogueRig rig;
  rig.typeOnTerminal("abc\x1b");
  rig.typeOnTerminal("z\r");
  EXPECT_EQ(rig.keyboard.editLine(), "z");
  EXPECT_GE(rig.clock.slept.count(), 50);
}

// Runs the same scripts in both ways of waiting: short waits on the window alone, with the
// terminal looked at in between, and one wait on both. Which way is used must not show in the
// outcome or in the bytes on the screen.
TEST(EditLine, TheSameWhenTheWindowAndTheTerminalAreWaitedOnTogether) {
  struct Case {
    const char* name;
    // A function that fills the rig rather than a ready list of batches, because a run uses up its
    // batches and each script runs twice on a fresh rig.
    void (*type)(DialogueRig&);
  };
  const Case cases[] = {
      {"window keys", [](DialogueRig& rig) { rig.type("abc<left><bs>x<home><ins>y<enter>"); }},
      {"window keys typed ahead",
       [](DialogueRig& rig) { rig.typeAhead("foo bar<c-left>X<enter>"); }},
      {"terminal sequences",
       [](DialogueRig& rig) {
         rig.typeOnTerminal("abc\x1b[D\x1b[Dx");
         rig.typeOnTerminal("\x7f\x1b[2~");
         rig.typeOnTerminal("yz\r");
       }},
      {"a lone ESC on the terminal",
       [](DialogueRig& rig) {
         rig.typeOnTerminal("abc\x1b");
         rig.typeOnTerminal("z\r");
       }},
      {"both sources",
       [](DialogueRig& rig) {
         rig.type("ab");
         rig.typeOnTerminal("\x1b[D");
         rig.type("<ins>c<enter>");
       }},
      {"Ctrl-C on the terminal", [](DialogueRig& rig) { rig.typeOnTerminal("AB\x03"); }},
      {"Ctrl-Break in the window",
       [](DialogueRig& rig) {
         rig.type("AB");
         rig.windowEvent(WindowEvent::Kind::Break);
       }},
      {"the window closed",
       [](DialogueRig& rig) {
         rig.type("AB");
         rig.windowEvent(WindowEvent::Kind::Close);
       }},
  };
  struct Run {
    std::string outcome, screen;
    int sliceWaits = 0, jointWaits = 0;
  };
  auto run = [](const Case& c, bool together) {
    DialogueRig rig;
    // A joint wait needs both a terminal descriptor, which -1 denies, and a display that agrees to
    // it. The value 0 is only passed along, since the display is a fake.
    rig.terminal.handle = together ? 0 : -1;
    rig.display.waitsWithInput = together;
    c.type(rig);
    Run result;
    try {
      result.outcome = "answer " + rig.keyboard.editLine();
    } catch (const ProgramEnd& end) {
      result.outcome = end.kind == EndKind::Break ? "break" : "normal end";
    } catch (const OutOfKeys&) {
      result.outcome = "out of keys";
    }
    result.screen = rig.terminal.screenOutput;
    result.sliceWaits = rig.display.waits;
    result.jointWaits = rig.display.jointWaits;
    return result;
  };
  for (const Case& c : cases) {
    const Run slices = run(c, false);
    const Run together = run(c, true);
    // Two runs that both ran dry would compare as equal, so a script without a proper end is
    // caught here. The next check does the same for runs that never slept.
    EXPECT_NE(slices.outcome, "out of keys") << c.name;
    EXPECT_GT(slices.sliceWaits, 0) << c.name;
    EXPECT_EQ(together.outcome, slices.outcome) << c.name;
    EXPECT_EQ(together.screen, slices.screen) << c.name;
    // The display hands over one batch per wait, so equal counts mean that the joint wait neither
    // wakes more often nor misses a batch.
    EXPECT_EQ(together.jointWaits, slices.sliceWaits) << c.name;
    EXPECT_EQ(together.sliceWaits, 0) << c.name;
  }
}

// --- Standard input that is not the console -------------------------------------------

struct RedirectedRig : testing::DialogueRig {
  // All bytes are there before the first read. With `ends` true the input is exhausted after them,
  // which makes a further read an error or the end of the program; with false it is merely quiet,
  // and a poll gives an empty key.
  explicit RedirectedRig(std::string bytes, bool ends = true) {
    terminal.inputConsole = false;
    terminal.type(bytes);
    terminal.inputEnds = ends;
  }
};

TEST(EditLineFromRedirectedInput, OneBytePerKey) {
  struct Case {
    std::string bytes;
    std::string answer;
  };
  // Bytes are keys as they stand: 0x7f enters itself here although it is the erase key on a
  // console, and the bytes after an ESC are ordinary characters. The literal "ab\x1b" is split
  // from "cd" because c and d are hexadecimal digits and would become part of the escape.
  const Case cases[] = {
      {"abc\r", "abc"},
      {"ab\bd\r", "ad"},
      {"ab\x1b"
       "cd\r",
       "cd"},
      {"a\nb\r", "a"},
      {"a\x7f\r", "a\x7f"},
      {"x\x1b[D\r", "[D"},  // no decoding: ESC erases
      {"\tx\r", "        x"},
      {"\r\nnext\r\n", ""},
  };
  for (const Case& c : cases) {
    RedirectedRig rig(c.bytes);
    EXPECT_EQ(rig.keyboard.editLine(), c.answer) << ::testing::PrintToString(c.bytes);
  }
}

// Unix text piped in: a line feed that does not complete a CR LF ends the answer as Enter does;
// CR LF is one end, a lone CR is Enter as always. The bytes after the answers are keys.
TEST(EditLineFromRedirectedInput, LineFeedsEndAnswersUnlessTheyCompleteACrLf) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> answers;
    std::vector<KeyPress> keysAfter;  // what the draw loop then polls
  };
  const Case cases[] = {
      {"LF", "yagi3\n37\n2\n", {"yagi3", "37", "2"}, {}},
      {"CR", "yagi3\r37\r2\r", {"yagi3", "37", "2"}, {}},
      {"CR LF", "yagi3\r\n37\r\n2\r", {"yagi3", "37", "2"}, {}},
      {"LF CR: two ends", "yagi3\n\r37\n", {"yagi3", "", "37"}, {}},
      {"LF LF: an empty answer", "a\n\nb\n", {"a", "", "b"}, {}},
      {"CR LF LF: the second LF ends", "a\r\n\nb\r", {"a", "", "b"}, {}},
      {"mixed", "a\r\nb\nc\r", {"a", "b", "c"}, {}},
      {"keys after the answers", "a\n19\n2\nqx", {"a", "19", "2"}, {plainKey('q'), plainKey('x')}},
      // The line feed of the last answer's CR LF is the draw loop's first key, as before.
      {"CR LF before the keys", "a\r19\r2\r\nq", {"a", "19", "2"}, {plainKey('\n'), plainKey('q')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The input stays open, so that polling after the last answer finds no key instead of ending
    // the program.
    RedirectedRig rig(c.bytes, false);
    for (const std::string& answer : c.answers) EXPECT_EQ(rig.keyboard.editLine(), answer);
    for (const KeyPress& key : c.keysAfter) EXPECT_EQ(rig.keyboard.pollKey(), key);
    // An empty key shows that the answers and the listed keys used up the input, with no stray
    // line end left over.
    EXPECT_EQ(rig.keyboard.pollKey(), KeyPress{});
  }
  // A line feed ends a question's answer and its number is taken.
  RedirectedRig numbers("dipole\n19\n2\n");
  EXPECT_EQ(numbers.keyboard.promptLine("Archivo de entrada:"), "dipole");
  EXPECT_EQ(numbers.keyboard.promptInteger("Cantidad:"), 19);
  EXPECT_EQ(numbers.keyboard.promptInteger("Diagrama:"), 2);
  EXPECT_EQ(numbers.textScreen.rowText(2), "Cantidad:? 19");
}

TEST(EditLineFromRedirectedInput, TheAnswerIsShownAsIfTyped) {
  RedirectedRig rig("name.out\r\n19\r\n");
  // The LF after "name.out" is still unread when this returns; the second prompt must drop it, or
  // its answer would be empty.
  EXPECT_EQ(rig.keyboard.promptLine("Archivo de entrada:"), "name.out");
  EXPECT_EQ(rig.keyboard.promptLine("Cantidad:"), "19");
  EXPECT_EQ(rig.textScreen.rowText(1), "Archivo de entrada:name.out");
  EXPECT_EQ(rig.textScreen.rowText(2), "Cantidad:19");
}

TEST(EditLineFromRedirectedInput, ExhaustedDuringAnAnswerIsInputPastEndOfFile) {
  // Input may end before the first key, after some text, or right after an ESC, where nothing can
  // follow to complete a sequence.
  const char* const inputs[] = {"", "ab", "ab\x1b"};
  for (const char* input : inputs) {
    RedirectedRig rig(input);
    try {
      rig.keyboard.editLine();
      ADD_FAILURE() << "returned";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), static_cast<std::int16_t>(ErrorCode::InputPastEndOfFile));
    }
    // The cursor must be hidden on this way out too, not just after Enter.
    EXPECT_FALSE(rig.textScreen.cursorVisible());
  }
  // What was read before the input ended stays visible, with the cursor behind it.
  RedirectedRig shown("ab");
  EXPECT_THROW(shown.keyboard.editLine(), RuntimeError);
  EXPECT_EQ(shown.textScreen.rowText(1), "ab");
  EXPECT_EQ(shown.textScreen.cursorColumn(), 3);
}

TEST(EditLineFromRedirectedInput, WindowKeysDoNotCount) {
  // The window has one key waiting already and three more due at the next wait; neither may get
  // into an answer that comes from redirected input.
  RedirectedRig rig("ab\r", false);
  rig.typeAhead("xyz");
  rig.display.waiting.push_back(testing::keyEvent(plainKey('w')));
  EXPECT_EQ(rig.keyboard.editLine(), "ab");
}

}  // namespace
}  // namespace radview
