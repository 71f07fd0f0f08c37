// The 640 × 480 picture of colour indices that the screen draws into and the window shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace radview {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The standard 16-colour palette, six-bit intensities widened as value × 255 / 63.
inline constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

class Picture {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Picture() : pixels_(kWidth * kHeight, 0) {}

  std::uint8_t at(int x, int y) const { return pixels_[y * kWidth + x]; }
  void set(int x, int y, std::uint8_t colour) { pixels_[y * kWidth + x] = colour; }
  void fill(std::uint8_t colour) { pixels_.assign(pixels_.size(), colour); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::uint8_t* data() { return pixels_.data(); }

  friend bool operator==(const Picture&, const Picture&) = default;

 private:
  std::vector<std::uint8_t> pixels_;
};

// The largest enlargement of the picture anything makes: 10240 × 7680, more than any screen
// has, so that the size a terminal reports cannot make a picture without bounds.
inline constexpr int kMaxPictureScale = 16;

}  // namespace radview
