// A screen over in-memory devices, for drawing tests.
#pragma once

#include "raster/screen.h"
#include "services/text_screen.h"
#include "tests/support/fake_display.h"

namespace radview::testing {

struct ScreenFixture {
  TextScreen textScreen;
  FakeDisplay display;
  Screen screen{textScreen, display};
};

}  // namespace radview::testing
