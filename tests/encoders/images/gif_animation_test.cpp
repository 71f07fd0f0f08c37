/*
 * Encodes pictures as an animated GIF, decodes the bytes again and compares each frame's canvas,
 * the whole image as it stands after that frame, with the source picture enlarged to the same
 * scale. `animate` adds the pictures in order and finishes the animation, `scaled` builds the
 * expected canvas and `firstDifference` words a mismatch. Other tests check the stored rectangles,
 * the delay, the reduction of colour indices and the refusals. An animation needs at least one
 * frame before `finish`, and after it accepts neither a frame nor a second `finish`.
 */
#include "encoders/gif_animation.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "encoders/image_scale.h"
#include "tests/encoders/images/drawn_pictures.h"
#include "tests/support/gif_decoder.h"

namespace radview::testing {
namespace {

// Each picture pixel becomes a block of scale by scale equal pixels. At scale 2 a row is 1280
// wide, so index 1283 is canvas pixel (3,1), which integer division takes back to picture pixel
// (1,0).
std::vector<std::uint8_t> scaled(const Picture& picture, int scale) {
  const int width = Picture::kWidth * scale;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * Picture::kHeight * scale);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i % width) / scale;
    const int y = static_cast<int>(i / width) / scale;
    pixels[i] = picture.at(x, y) & 15;
  }
  return pixels;
}

// Where two canvases first differ, for the failure message.
std::string firstDifference(const std::vector<std::uint8_t>& got,
                            const std::vector<std::uint8_t>& want, int width) {
  // The loop indexes both vectors by the length of `got`, so unequal lengths have to leave here.
  if (got.size() != want.size()) return "sizes differ";
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) {
      // The coordinates are those of the enlarged canvas; divide them by the scale to find the
      // picture's pixel.
      return "first at (" + std::to_string(i % width) + "," + std::to_string(i / width) +
             "): " + std::to_string(got[i]) + " not " + std::to_string(want[i]);
    }
  }
  return "none";
}

std::string animate(const std::vector<Picture>& pictures, int scale,
                    int delay = GifAnimation::kDefaultDelay) {
  GifAnimation animation(scale, delay);
  for (const Picture& picture : pictures) animation.addFrame(picture);
  EXPECT_EQ(animation.frameCount(), static_cast<int>(pictures.size()));
  return animation.finish();
}

TEST(GifAnimationTest, EveryFrameDecodesToItsPictureAndTheAnimationLoops) {
  std::vector<Picture> pictures;
  // 72 pictures, from 0° to 355°. With the two added below there are 74, and the last one has to
  // undo everything that differs between 355° and 0°.
  for (int degrees = 0; degrees < 360; degrees += 5) pictures.push_back(turningPicture(degrees));
  // The same picture twice in a row, and a turn back to the start.
  pictures.push_back(pictures.back());
  pictures.push_back(pictures.front());
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const DecodedGif gif = decodeGif(animate(pictures, scale));
    EXPECT_EQ(gif.width, 640 * scale);
    EXPECT_EQ(gif.height, 480 * scale);
    EXPECT_EQ(gif.palette, std::vector<Rgb>(kPalette.begin(), kPalette.end()));
    // A loop count of 0 asks the player to repeat without end; an empty optional would not compare
    // equal to it.
    EXPECT_EQ(gif.loops, std::optional<int>(0));
    ASSERT_EQ(gif.frames.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const DecodedFrame& frame = gif.frames[i];
      // Later frames cover only a part of the canvas, so each frame has to stay in place for the
      // next one to be painted over it.
      EXPECT_EQ(frame.control.DisposalMode, DISPOSE_DO_NOT) << "frame " << i;
      EXPECT_EQ(frame.control.DelayTime, GifAnimation::kDefaultDelay) << "frame " << i;
      EXPECT_EQ(frame.control.TransparentColor, NO_TRANSPARENT_COLOR) << "frame " << i;
      EXPECT_FALSE(frame.hasLocalColours) << "frame " << i;
      const std::vector<std::uint8_t> want = scaled(pictures[i], scale);
      EXPECT_TRUE(frame.canvas == want)
          << "frame " << i << ": " << firstDifference(frame.canvas, want, gif.width);
    }
  }
}

// After the first frame, whose rectangle is the whole picture, each frame's rectangle is the
// smallest that holds every pixel that changed, at the scale; a frame that changes nothing is
// one pixel, so that it keeps its place and its delay.
TEST(GifAnimationTest, FramesAfterTheFirstHoldOnlyTheChangedRectangle) {
  struct Change {
    std::vector<std::pair<int, int>> pixels;  // set to colour 9 on top of the frame before
    int left, top, width, height;
    const char* name;
  };
  // Both edges count: the first row spans x from 100 to 300 and y from 50 to 200, so it is 300 -
  // 100 + 1 = 201 wide and 200 - 50 + 1 = 151 high. A pixel that already had colour 9 would not
  // count as changed, so a new row needs spots where the base picture has another colour.
  const Change kChanges[] = {
      {{{100, 50}, {300, 200}}, 100, 50, 201, 151, "two pixels span the rectangle"},
      {{{300, 200}, {100, 50}}, 100, 50, 201, 151, "in the other order"},
      {{{400, 30}, {200, 70}}, 200, 30, 201, 41, "the top one to the right"},
      {{{639, 479}}, 639, 479, 1, 1, "the last pixel"},
      {{{0, 0}}, 0, 0, 1, 1, "the first pixel"},
      {{{0, 479}, {639, 0}}, 0, 0, 640, 480, "opposite corners"},
      {{}, 0, 0, 1, 1, "nothing"},
  };
  for (const int scale : {1, 2}) {
    for (const Change& change : kChanges) {
      SCOPED_TRACE(std::string(change.name) + ", scale " + std::to_string(scale));
      const Picture before = everyColourPicture();
      Picture after = before;
      for (const auto& [x, y] : change.pixels) after.set(x, y, 9);
      const DecodedGif gif = decodeGif(animate({before, after}, scale));
      ASSERT_EQ(gif.frames.size(), 2u);
      const DecodedFrame& first = gif.frames[0];
      EXPECT_EQ(first.left, 0);
      EXPECT_EQ(first.top, 0);
      EXPECT_EQ(first.width, 640 * scale);
      EXPECT_EQ(first.height, 480 * scale);
      const DecodedFrame& second = gif.frames[1];
      // The rectangle is scaled as a whole: at scale 2 the last pixel gives a 2 by 2 rectangle at
      // (1278, 958), and the frame without changes is 2 by 2 as well.
      EXPECT_EQ(second.left, change.left * scale);
      EXPECT_EQ(second.top, change.top * scale);
      EXPECT_EQ(second.width, change.width * scale);
      EXPECT_EQ(second.height, change.height * scale);
      EXPECT_TRUE(second.canvas == scaled(after, scale))
          << firstDifference(second.canvas, scaled(after, scale), gif.width);
    }
  }
}

TEST(GifAnimationTest, OneFrameAndAChosenDelay) {
  const Picture picture = everyColourPicture();
  const DecodedGif gif = decodeGif(animate({picture}, 1, 100));
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.frames[0].control.DelayTime, 100);
  EXPECT_TRUE(gif.frames[0].canvas == scaled(picture, 1));
}

// Only the low four bits count: 0x13 gives 3 and 0xfe gives 14. Both are read from the second
// frame's canvas, so the first pixel also shows that what an earlier frame painted is kept.
TEST(GifAnimationTest, IndicesAboveFifteenAreTakenModuloSixteen) {
  Picture first;
  first.set(10, 10, 0x13);
  Picture second = first;
  second.set(20, 20, 0xfe);
  const DecodedGif gif = decodeGif(animate({first, second}, 1));
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[1].canvas[10 * 640 + 10], 3);
  EXPECT_EQ(gif.frames[1].canvas[20 * 640 + 20], 14);
}

TEST(GifAnimationTest, RefusesWhatItCannotDo) {
  for (const int scale : {0, -1, kMaxImageScale + 1}) {
    // The braces are needed: with parentheses the statement would declare a variable named `scale`
    // instead of constructing an animation from its value.
    EXPECT_THROW(GifAnimation{scale}, std::invalid_argument) << "scale " << scale;
  }
  // GIF stores the delay in 16 bits, so 65535 is the largest that fits and 65536 is the first to
  // be refused; 0 is refused as well.
  for (const int delay : {0, -1, 65536}) {
    EXPECT_THROW(GifAnimation(1, delay), std::invalid_argument) << "delay " << delay;
  }
  EXPECT_NO_THROW(GifAnimation(kMaxImageScale, 65535));

  GifAnimation empty(1);
  EXPECT_THROW(empty.finish(), std::logic_error);

  GifAnimation finished(1);
  finished.addFrame(Picture());
  EXPECT_FALSE(finished.finish().empty());
  EXPECT_THROW(finished.addFrame(Picture()), std::logic_error);
  EXPECT_THROW(finished.finish(), std::logic_error);
}

}  // namespace
}  // namespace radview::testing
