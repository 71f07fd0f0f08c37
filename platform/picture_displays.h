// The displays for the picture on this system: the SDL window and the terminal itself, and the
// user's choice between them (RADVIEW_GRAPHICS).
#pragma once

#include <memory>
#include <optional>

#include "console/picture_display.h"
#include "console/terminal_graphics_probe.h"

namespace radview {

class GraphicsQueryTerminal;

// Returns the request of RADVIEW_GRAPHICS: Automatic when unset or empty; for "window",
// "terminal", "kitty" or "sixel" (in any case) that request; nothing for any other value.
std::optional<GraphicsRequest> graphicsRequestFromEnvironment();

// Returns the display for the picture, not yet open: the SDL window when `request` may try one,
// and the terminal. Opening it (at the switch to graphics) decides which one shows the picture.
std::unique_ptr<PictureDisplay> makePictureDisplay(GraphicsRequest request,
                                                   GraphicsQueryTerminal& terminal);

// The same, opened now; null when nothing can show the picture, with the reason in `refusal`
// (the command line puts it in words).
std::unique_ptr<PictureDisplay> openPictureDisplay(GraphicsRequest request,
                                                   GraphicsQueryTerminal& terminal,
                                                   PictureRefusal& refusal);

}  // namespace radview
