// A display that shows nothing: the picture is drawn in memory only, for pictures written to
// files, where no window system is asked for anything.
#pragma once

#include "raster/display.h"

namespace radview {

class OffscreenDisplay final : public Display {
 public:
  bool open() override { return open_ = true; }
  bool isOpen() const override { return open_; }
  void present(const Picture&) override {}
  void close() override { open_ = false; }
  std::optional<WindowEvent> pollEvent() override { return std::nullopt; }
  void waitForEvent(std::chrono::milliseconds) override {}

 private:
  bool open_ = false;
};

}  // namespace radview
