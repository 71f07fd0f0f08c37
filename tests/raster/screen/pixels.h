// Pixel sets and whole-picture comparisons for the screen's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "raster/display.h"
#include "raster/picture.h"
#include "raster/screen.h"
#include "runtime/runtime_error.h"
#include "tests/support/fake_display.h"
#include "tests/support/picture_png.h"

namespace radview::testing {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

inline bool onScreen(int x, int y) {
  return x >= 0 && x < Picture::kWidth && y >= 0 && y < Picture::kHeight;
}

// Every pixel that is not background.
inline PixelSet inkOf(const Picture& picture) {
  PixelSet ink;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      if (picture.at(x, y) != 0) ink.insert({x, y});
    }
  }
  return ink;
}

// Checks every pixel of the picture: those in `expected` hold `colour`, all others 0. On a
// mismatch the picture is written as a PNG named after the case.
inline ::testing::AssertionResult pictureShows(const Picture& picture, const PixelSet& expected,
                                               std::uint8_t colour, const std::string& name) {
  std::ostringstream differences;
  int count = 0;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      const std::uint8_t want = expected.count({x, y}) ? colour : 0;
      if (picture.at(x, y) == want) continue;
      if (++count <= 12) {
        differences << " (" << x << "," << y << ") is " << int{picture.at(x, y)} << " not "
                    << int{want} << ";";
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  const std::string path = failurePicturePath(name);
  writePicturePng(picture, path);
  return ::testing::AssertionFailure()
         << name << ": " << count << " pixels differ:" << differences.str() << " picture in "
         << path;
}

// A screen in mode 12 over an in-memory window, as the viewer leaves it before drawing.
struct GraphicsScreen {
  TextScreen text;
  FakeDisplay display;
  Screen screen{text, display};
  GraphicsScreen() {
    screen.clear();
    screen.setMode();
  }
};

// Runs `request`, which must be refused with `code`, and returns whether it was.
template <typename Request>
::testing::AssertionResult refusedWith(std::int16_t code, Request&& request) {
  try {
    request();
  } catch (const RuntimeError& error) {
    if (error.code() == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "refused with " << error.code() << " not " << code;
  }
  return ::testing::AssertionFailure() << "accepted, not refused with " << code;
}

}  // namespace radview::testing

namespace radview::testing {

// Compares two whole pictures; on a mismatch both are written as PNGs named after the case.
inline ::testing::AssertionResult samePicture(const Picture& actual, const Picture& expected,
                                              const std::string& name) {
  std::ostringstream differences;
  int count = 0;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      if (actual.at(x, y) == expected.at(x, y)) continue;
      if (++count <= 12) {
        differences << " (" << x << "," << y << ") is " << int{actual.at(x, y)} << " not "
                    << int{expected.at(x, y)} << ";";
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  writePicturePng(actual, failurePicturePath(name));
  writePicturePng(expected, failurePicturePath(name + "_expected"));
  return ::testing::AssertionFailure()
         << name << ": " << count << " pixels differ:" << differences.str() << " pictures in "
         << failurePicturePath(name);
}

}  // namespace radview::testing
