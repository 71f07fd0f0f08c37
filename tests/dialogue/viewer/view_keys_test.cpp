// The draw loop's key rule: arrows turn the side view 5° a key with the wrap at 0 and 360,
// other extended keys redraw it, plain keys end it; any key ends the top view.
#include "dialogue/view_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace radview {
namespace {

const KeyPress kLeft = extendedKey(scan::kLeft);
const KeyPress kRight = extendedKey(scan::kRight);
const KeyPress kUp = extendedKey(scan::kUp);

std::vector<KeyPress> repeated(const KeyPress& key, int times) {
  return std::vector<KeyPress>(static_cast<std::size_t>(times), key);
}

TEST(ViewKeys, SequencesFromTheStart) {
  constexpr Projection kSide = Projection::Vertical, kTop = Projection::Horizontal;
  struct Row {
    const char* name;
    Projection projection;
    std::vector<KeyPress> keys;
    float azimuth;     // after the last key
    bool lastRedraws;  // what the last key does; every key before it redraws
  };
  const Row rows[] = {
      {"twelve lefts", kSide, repeated(kLeft, 12), 60, true},
      {"one right wraps to 360", kSide, {kRight}, 360, true},
      {"two rights", kSide, {kRight, kRight}, 355, true},
      {"360 turned left gives 0", kSide, {kRight, kLeft}, 0, true},
      {"72 lefts reach 360", kSide, repeated(kLeft, 72), 360, true},
      {"a 73rd left gives 0", kSide, repeated(kLeft, 73), 0, true},
      {"up redraws without turning", kSide, {kLeft, kUp}, 5, true},
      {"an extended key above 127 redraws", kSide, {kLeft, extendedKey(134)}, 5, true},
      {"a plain key ends", kSide, {kLeft, plainKey('q')}, 5, false},
      {"Enter ends", kSide, {plainKey(13)}, 0, false},
      {"Ctrl-C is a plain key", kSide, {plainKey(3)}, 0, false},
      // In the top view every key ends at once.
      {"left ends the top view", kTop, {kLeft}, 5, false},
      {"right ends the top view", kTop, {kRight}, 360, false},
      {"up ends the top view", kTop, {kUp}, 0, false},
      {"a letter ends the top view", kTop, {plainKey('a')}, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ViewerState state;
    state.projection = row.projection;
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      state.key = row.keys[i];
      const bool redraw = applyViewKey(state);
      if (i + 1 < row.keys.size()) {
        ASSERT_TRUE(redraw) << "key " << i;
      } else {
        EXPECT_EQ(redraw, row.lastRedraws);
      }
    }
    EXPECT_EQ(state.viewAzimuth, row.azimuth);
  }
}

TEST(ViewKeys, ScanCodeIsTheLastCharacterOfAnExtendedKey) {
  struct Row {
    KeyPress key;
    std::int16_t scanCode;
  };
  const Row rows[] = {{kLeft, 75}, {kRight, 77}, {extendedKey(134), 134}, {extendedKey(15), 15}};
  for (const Row& row : rows) {
    ViewerState state;
    state.key = row.key;
    applyViewKey(state);
    EXPECT_EQ(state.scanCode, row.scanCode);
  }
  ViewerState plain;
  plain.key = plainKey('x');
  plain.scanCode = 99;
  applyViewKey(plain);
  EXPECT_EQ(plain.scanCode, 99);  // a plain key leaves it
}

// The third answer: 1 is the view from above, every other number the side view.
TEST(ViewKeys, TheAnswerOneIsTheHorizontalProjectionAndEveryOtherTheVertical) {
  const struct {
    std::int16_t answer;
    Projection projection;
  } rows[] = {
      {1, Projection::Horizontal},   {2, Projection::Vertical},  {0, Projection::Vertical},
      {3, Projection::Vertical},     {-1, Projection::Vertical}, {-32768, Projection::Vertical},
      {32767, Projection::Vertical},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(projectionOfAnswer(row.answer), row.projection) << row.answer;
  }
}

}  // namespace
}  // namespace radview
