/*
 * Turns the user's choice of graphics into a PictureDisplay that owns an optional window and
 * refers to the caller's terminal, and can open it at once.
 */
#include "platform/picture_displays.h"

#include <cstdlib>

#include "console/graphics_query_terminal.h"
#include "platform/window_display.h"

namespace radview {

std::optional<GraphicsRequest> graphicsRequestFromEnvironment() {
  const char* value = std::getenv("RADVIEW_GRAPHICS");
  return parseGraphicsRequest(value != nullptr ? value : "");
}

std::unique_ptr<PictureDisplay> makePictureDisplay(GraphicsRequest request,
                                                   GraphicsQueryTerminal& terminal) {
  // A request that rules out the window never calls makeWindowDisplay; the PictureDisplay then
  // gets a null window.
  std::unique_ptr<Display> window = triesWindow(request) ? makeWindowDisplay() : nullptr;
  return std::make_unique<PictureDisplay>(std::move(window), terminal, request);
}

std::unique_ptr<PictureDisplay> openPictureDisplay(GraphicsRequest request,
                                                   GraphicsQueryTerminal& terminal,
                                                   PictureRefusal& refusal) {
  std::unique_ptr<PictureDisplay> display = makePictureDisplay(request, terminal);
  if (display->open()) {
    refusal = PictureRefusal::None;
    return display;
  }
  // The reason is copied out here because the display is destroyed on return.
  refusal = display->refusal();
  return nullptr;
}

}  // namespace radview
