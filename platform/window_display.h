// The real window, for code that must not see SDL.
#pragma once

#include <memory>

#include "raster/display.h"

namespace radview {

// An SDL2 window, not yet open.
std::unique_ptr<Display> makeWindowDisplay();

}  // namespace radview
