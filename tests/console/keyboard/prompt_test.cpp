/*
 * Checks the one-line and integer prompts by queuing the keys first, then comparing the returned
 * value with the rows and cursor of the text screen. Table cases each get a new rig, so their
 * prompt starts on row 1. A rejected integer is asked for again inside the same call, so the keys
 * for the retry must be queued before it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime_error.h"
#include "tests/console/keyboard/dialogue_rig.h"

namespace radview {
namespace {

using testing::DialogueRig;

constexpr const char* kThetaPrompt = "Cantidad de valores de Theta computados:";

// A row as TextScreen::rowText gives it: without trailing blanks.
std::string row(std::string text) {
  // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(PromptLine, WritesThePromptAndGivesTheAnswerUnchanged) {
  struct Case {
    const char* keys;
    std::string answer;
  };
  // Blanks, commas and quotes stay in the answer; moving right past the 5 takes the blank there
  // into it.
  const Case cases[] = {
      {"<enter>", ""},
      {"  antena, \"dipolo\"  <enter>", "  antena, \"dipolo\"  "},
      {"5<right><enter>", "5 "},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.type(c.keys);
    EXPECT_EQ(rig.keyboard.promptLine("Archivo de entrada:"), c.answer) << c.keys;
    EXPECT_EQ(rig.textScreen.rowText(1), row("Archivo de entrada:" + c.answer));
    EXPECT_EQ(rig.textScreen.cursorRow(), 2);
    EXPECT_EQ(rig.textScreen.cursorColumn(), 1);
  }
}

TEST(PromptLine, TheAnswerStartsRightAfterThePrompt) {
  DialogueRig rig;
  rig.type("d");
  EXPECT_THROW(rig.keyboard.promptLine("Archivo de entrada:"), testing::OutOfKeys);
  // The prompt has 19 characters, so the answer begins in column 20 with no "? " between.
  EXPECT_EQ(rig.textScreen.cellAt(1, 20), 'd');
  EXPECT_EQ(rig.textScreen.cursorColumn(), 21);
}

TEST(PromptInteger, ConvertsTheAnswer) {
  struct Case {
    const char* answer;
    std::int16_t value;
  };
  // Blanks are dropped even between digits, halves round to the even neighbour (2.5 to 2, 3.5 to
  // 4), and &HFFFF is read as a 16-bit pattern, hence -1.
  const Case cases[] = {
      {"", 0},    {"   ", 0},         {"  42  ", 42},   {"12 34", 1234}, {"2.6", 3},    {"2.5", 2},
      {"3.5", 4}, {"-32768", -32768}, {"32767", 32767}, {"&HFFFF", -1},  {"1e3", 1000}, {"+7", 7},
  };
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.type(std::string(c.answer) + "<enter>");
    EXPECT_EQ(rig.keyboard.promptInteger(kThetaPrompt), c.value) << c.answer;
    EXPECT_EQ(rig.textScreen.rowText(1), row(std::string(kThetaPrompt) + "? " + c.answer))
        << c.answer;
    EXPECT_EQ(rig.textScreen.rowText(2), "") << c.answer;
    EXPECT_EQ(rig.textScreen.cursorRow(), 2) << c.answer;
    EXPECT_EQ(rig.textScreen.cursorColumn(), 1) << c.answer;
  }
}

TEST(PromptInteger, RejectsAnswersThatDoNotConvertAndAsksAgain) {
  struct Case {
    const char* answer;
    std::optional<std::string> message;
  };
  // Answers with a message fail in conversion; those with nullopt show only "Redo from start".
  const Case cases[] = {
      {"32768", "Overflow"},     {"1E10", "Overflow"},    {"-32769", "Overflow"},
      {"1.5%", "Type mismatch"}, {"abc", std::nullopt},   {"12abc", std::nullopt},
      {"12,5", std::nullopt},    {"1 2,3", std::nullopt}, {"1.2.3", std::nullopt},
      {"5-", std::nullopt},
  };
  const std::string prompt = std::string(kThetaPrompt) + "? ";
  for (const Case& c : cases) {
    DialogueRig rig;
    rig.type(std::string(c.answer) + "<enter>19<enter>");
    EXPECT_EQ(rig.keyboard.promptInteger(kThetaPrompt), 19) << c.answer;
    // An answer leaves an empty row below it before the rejection text. "abc" thus fills five rows
    // and "32768" six, and the cursor ends on the last, empty one.
    std::vector<std::string> rows = {row(prompt + c.answer), ""};
    if (c.message) rows.push_back(*c.message);
    rows.push_back("Redo from start");
    rows.push_back(prompt + "19");
    rows.push_back("");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rig.textScreen.rowText(static_cast<int>(i) + 1), rows[i]) << c.answer;
    }
    EXPECT_EQ(rig.textScreen.cursorRow(), static_cast<int>(rows.size())) << c.answer;
  }
}

TEST(PromptInteger, AsksAsOftenAsNeeded) {
  DialogueRig rig;
  rig.type("x<enter>99999<enter>y<enter>2<enter>");
  EXPECT_EQ(rig.keyboard.promptInteger("Diagrama (1)-Horizontal (2)-Vertical:"), 2);
  // "x" takes rows 1 to 3, "99999" rows 4 to 7 because of its extra message, "y" rows 8 to 10, so
  // the accepted answer is on row 11.
  EXPECT_EQ(rig.textScreen.rowText(6), "Overflow");
  EXPECT_EQ(rig.textScreen.rowText(11), "Diagrama (1)-Horizontal (2)-Vertical:? 2");
}

TEST(PromptInteger, OtherErrorsAreNotCaught) {
  DialogueRig rig;
  // Input ends before an Enter; this error must leave the call instead of causing another
  // question.
  rig.terminal.inputConsole = false;
  rig.terminal.type("12");
  rig.terminal.inputEnds = true;
  try {
    rig.keyboard.promptInteger(kThetaPrompt);
    ADD_FAILURE() << "returned";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), static_cast<std::int16_t>(ErrorCode::InputPastEndOfFile));
  }
}

TEST(PromptInteger, RejectionRowsScrollTheTextArea) {
  DialogueRig rig;
  // Five rows starting at row 24 need four scrolls, which move the first answer up to row 20; row
  // 25 stays empty.
  rig.textScreen.setCursor(24, 1);
  rig.type("abc<enter>3<enter>");
  EXPECT_EQ(rig.keyboard.promptInteger(kThetaPrompt), 3);
  const std::string prompt = std::string(kThetaPrompt) + "? ";
  EXPECT_EQ(rig.textScreen.rowText(20), prompt + "abc");
  EXPECT_EQ(rig.textScreen.rowText(21), "");
  EXPECT_EQ(rig.textScreen.rowText(22), "Redo from start");
  EXPECT_EQ(rig.textScreen.rowText(23), prompt + "3");
  EXPECT_EQ(rig.textScreen.rowText(24), "");
  EXPECT_EQ(rig.textScreen.rowText(25), "");
}

}  // namespace
}  // namespace radview
