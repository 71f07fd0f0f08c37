#include "encoders/sixel_image.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "console/text_screen.h"
#include "raster/screen.h"
#include "tests/support/fake_display.h"
#include "tests/support/full_sphere_picture.h"
#include "tests/support/indexed_png.h"
#include "tests/support/picture_png.h"
#include "tests/support/sixel_decoder.h"

namespace radview::testing {
namespace {

// The colour index a decoded register stands for.
int indexOfRegister(const SixelImage& image, int reg) {
  const auto found = image.registers.find(reg);
  if (found == image.registers.end()) return -1;
  const Rgb percent = found->second;
  return nearestPaletteIndex({static_cast<std::uint8_t>(percentToIntensity(percent.r)),
                              static_cast<std::uint8_t>(percentToIntensity(percent.g)),
                              static_cast<std::uint8_t>(percentToIntensity(percent.b))});
}

// Compares every pixel of an image of 640·scale × 480·scale with the picture enlarged, through
// `indexAt` (−1: not painted).
::testing::AssertionResult showsPicture(int width, int height,
                                        const std::function<int(int, int)>& indexAt,
                                        const Picture& picture, int scale,
                                        const std::string& name) {
  if (width != Picture::kWidth * scale || height != Picture::kHeight * scale) {
    return ::testing::AssertionFailure() << name << ": the image is " << width << " × " << height;
  }
  std::ostringstream differences;
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int want = picture.at(x / scale, y / scale);
      const int got = indexAt(x, y);
      if (got == want) continue;
      if (++count <= 12)
        differences << " (" << x << "," << y << ") is " << got << " not " << want << ";";
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  const std::string path = failurePicturePath(name);
  writePicturePng(picture, path);
  return ::testing::AssertionFailure()
         << name << " at scale " << scale << ": " << count << " pixels differ:" << differences.str()
         << " (the picture in " << path << ")";
}

::testing::AssertionResult sixelShows(const std::string& sixel, const Picture& picture, int scale,
                                      const std::string& name) {
  const SixelImage image = decodeSixel(sixel);
  if (!image.faults.empty()) {
    std::ostringstream faults;
    for (const std::string& fault : image.faults) faults << " " << fault << ";";
    return ::testing::AssertionFailure() << name << ": the decoder found" << faults.str();
  }
  if (image.aspectNumerator != 1 || image.aspectDenominator != 1) {
    return ::testing::AssertionFailure() << name << ": pixels not square";
  }
  return showsPicture(
      image.width, image.height,
      [&](int x, int y) {
        const int reg = image.at(x, y);
        return reg < 0 ? -1 : indexOfRegister(image, reg);
      },
      picture, scale, name);
}

// Pictures drawn as the viewer draws, on the real screen.
struct Drawing {
  TextScreen text;
  FakeDisplay display;
  Screen screen{text, display};
  Drawing() {
    screen.clear();
    screen.setMode();
  }
};

Picture linesInEveryColour() {
  Drawing d;
  for (int colour = 1; colour < 16; ++colour) {
    d.screen.setColor(static_cast<std::int16_t>(colour));
    const auto x = static_cast<std::int16_t>(colour * 40);
    d.screen.drawLine(IntPoint{x, 0}, IntPoint{static_cast<std::int16_t>(639 - x), 479});
    d.screen.drawCircle(IntPoint{320, 240}, static_cast<float>(colour * 15));
    d.screen.locate(static_cast<std::int16_t>(colour + 1), static_cast<std::int16_t>(colour));
    d.screen.printText("Gain dB", false);
  }
  return d.screen.picture();
}

Picture framedText() {
  Drawing d;
  d.screen.setColor(14);
  d.screen.drawLine(IntPoint{0, 0}, IntPoint{639, 0});
  d.screen.drawLine(IntPoint{639, 0}, IntPoint{639, 479});
  d.screen.drawLine(IntPoint{639, 479}, IntPoint{0, 479});
  d.screen.drawLine(IntPoint{0, 479}, IntPoint{0, 0});
  d.screen.setColor(10);
  d.screen.locate(30, 1);
  d.screen.printText("Hit any key to continue", false);
  return d.screen.picture();
}

// Pixels where the encoding has its edges: the corners, the rows on both sides of a band's
// boundary, runs of 1 to 7 pixels on both sides of the shortest repeat, a full row and column,
// a band with no black at all, six colours stacked in one sixel, a colour that ends at the
// right edge.
Picture encodingEdges() {
  Picture p;
  p.set(0, 0, 15);
  p.set(639, 0, 1);
  p.set(0, 479, 2);
  p.set(639, 479, 3);
  p.set(100, 5, 4);
  p.set(100, 6, 5);
  for (int run = 1, x = 10; run <= 7; x += run + 2, ++run) {
    for (int i = 0; i < run; ++i) p.set(x + i, 20, 9);
  }
  for (int x = 0; x < 640; ++x) p.set(x, 100, 14);
  for (int y = 0; y < 480; ++y) p.set(320, y, 12);
  for (int y = 240; y < 246; ++y) {
    for (int x = 0; x < 640; ++x) p.set(x, y, static_cast<std::uint8_t>(1 + x % 15));
  }
  for (int i = 0; i < 6; ++i) p.set(50, 12 + i, static_cast<std::uint8_t>(i + 1));
  for (int x = 600; x < 640; ++x) p.set(x, 300, 13);
  return p;
}

// Every colour, at random: every band holds all 16 and runs of every short length.
Picture noise() {
  Picture p;
  std::mt19937 random(19);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Runs of 1 to 8 of one colour.
      p.set(x, y, static_cast<std::uint8_t>(random() % 16));
      const int run = static_cast<int>(random() % 8);
      for (int i = 1; i <= run && x + 1 < 640; ++i) {
        ++x;
        p.set(x, y, p.at(x - 1, y));
      }
    }
  }
  return p;
}

const Picture& fullSphere() {
  static const Picture picture = fullSpherePicture(1);
  return picture;
}

TEST(SixelImageTest, EveryRegisterHoldsItsPaletteColour) {
  const SixelImage image = decodeSixel(encodeSixel(Picture(), 1));
  ASSERT_EQ(image.registers.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(image.registers.count(i)) << "register " << i;
    const Rgb percent = image.registers.at(i);
    const int channels[3][2] = {
        {percent.r, kPalette[i].r}, {percent.g, kPalette[i].g}, {percent.b, kPalette[i].b}};
    for (const auto& [got, want] : channels) {
      EXPECT_LE(std::abs(percentToIntensity(got) - want), 1) << "register " << i;
    }
    EXPECT_EQ(indexOfRegister(image, i), i);
  }
}

TEST(SixelImageTest, DrawnPicturesDecodeToThemselves) {
  const struct {
    const char* name;
    Picture picture;
  } cases[] = {
      {"black", Picture()},
      {"lines_in_every_colour", linesInEveryColour()},
      {"framed_text", framedText()},
      {"encoding_edges", encodingEdges()},
  };
  for (const auto& c : cases) {
    for (int scale : {1, 2}) {
      EXPECT_TRUE(sixelShows(encodeSixel(c.picture, scale), c.picture, scale, c.name));
    }
  }
}

// Factors whose bands of 6 rows do not line up with the picture's rows (3: two rows a band,
// 4: a row and a half, 5) and a noise picture that puts every colour in every band.
TEST(SixelImageTest, NoiseDecodesToItselfAtEveryScale) {
  const Picture picture = noise();
  for (int scale : {1, 2, 3, 4, 5}) {
    EXPECT_TRUE(sixelShows(encodeSixel(picture, scale), picture, scale, "noise"));
  }
}

TEST(SixelImageTest, FullSpherePictureDecodesToItself) {
  for (int scale : {1, 2}) {
    EXPECT_TRUE(sixelShows(encodeSixel(fullSphere(), scale), fullSphere(), scale, "full_sphere"));
  }
}

TEST(SixelImageTest, ScalesOutsideTheRangeAreItsEnds) {
  Picture dot;
  dot.set(639, 479, 15);
  EXPECT_EQ(encodeSixel(dot, 0), encodeSixel(dot, 1));
  EXPECT_EQ(encodeSixel(dot, -3), encodeSixel(dot, 1));
  EXPECT_EQ(encodeSixel(dot, 1'000'000'000), encodeSixel(dot, kMaxPictureScale));
}

// A black band costs its one black run; the pattern's picture stays well under what a slow
// link carries in a moment.
TEST(SixelImageTest, MostlyBlackPicturesAreSmall) {
  const std::size_t header = encodeSixel(Picture(), 1).find("#0!");
  ASSERT_NE(header, std::string::npos);
  EXPECT_EQ(encodeSixel(Picture(), 1).size(), header + 80 * 8 - 1 + 2);  // "#0!640~" and "-"
  EXPECT_LE(encodeSixel(fullSphere(), 1).size(), 60'000u);
}

// libsixel's decoder, as an independent reader: its PNG, through the palette, is the picture.
TEST(SixelImageTest, Sixel2PngReadsThePicture) {
#ifdef _WIN32
  GTEST_SKIP() << "sixel2png is a program of the Linux side, which a Windows program cannot start";
#endif
  if (std::system("command -v sixel2png >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "sixel2png (Debian's libsixel-bin) is not installed";
  }
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("radview-sixel-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const struct {
    const char* name;
    Picture picture;
    int scale;
  } cases[] = {
      {"encoding_edges", encodingEdges(), 1},
      {"full_sphere", fullSphere(), 2},
  };
  for (const auto& c : cases) {
    const std::filesystem::path sixel = directory / (std::string(c.name) + ".six");
    const std::filesystem::path png = directory / (std::string(c.name) + ".png");
    std::ofstream(sixel, std::ios::binary) << encodeSixel(c.picture, c.scale);
    const std::string command = "sixel2png -i '" + sixel.string() + "' -o '" + png.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const std::optional<RgbImage> image = decodePng(bytes);
    ASSERT_TRUE(image) << c.name << ": sixel2png wrote no PNG";
    EXPECT_TRUE(showsPicture(
        image->width, image->height,
        [&](int x, int y) {
          const Rgb colour = image->at(x, y);
          const int index = nearestPaletteIndex(colour);
          const Rgb want = kPalette[index];
          // Within the rounding of a percent.
          const bool close = std::abs(colour.r - want.r) <= 2 && std::abs(colour.g - want.g) <= 2 &&
                             std::abs(colour.b - want.b) <= 2;
          return close ? index : -1;
        },
        c.picture, c.scale, std::string("sixel2png_") + c.name));
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace radview::testing
