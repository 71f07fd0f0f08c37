// A screen over in-memory devices, for drawing tests.
#pragma once

#include "console/text_screen.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"

namespace radview::testing {

struct ScreenFixture {
  TextScreen textScreen;
  FakeDisplay display;
  Screen screen{textScreen, display};
};

}  // namespace radview::testing
