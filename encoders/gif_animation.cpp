#include "encoders/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

#include "encoders/image_scale.h"

namespace radview {
namespace {

// The smallest rectangle that holds every pixel in which two pictures differ.
struct Rectangle {
  int left, top, width, height;
};

std::optional<Rectangle> changedRectangle(const Picture& before, const Picture& after) {
  const std::uint8_t* a = before.data();
  const std::uint8_t* b = after.data();
  constexpr int kWidth = Picture::kWidth;
  int top = 0;
  while (top < Picture::kHeight &&
         std::equal(a + top * kWidth, a + (top + 1) * kWidth, b + top * kWidth)) {
    ++top;
  }
  if (top == Picture::kHeight) return std::nullopt;
  int bottom = Picture::kHeight - 1;
  while (std::equal(a + bottom * kWidth, a + (bottom + 1) * kWidth, b + bottom * kWidth)) {
    --bottom;
  }
  int left = kWidth;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* rowA = a + y * kWidth;
    const std::uint8_t* rowB = b + y * kWidth;
    int x = 0;
    while (x < left && rowA[x] == rowB[x]) ++x;
    left = std::min(left, x);
    x = kWidth - 1;
    while (x > right && rowA[x] == rowB[x]) --x;
    right = std::max(right, x);
  }
  return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

void GifAnimation::Closer::operator()(GifFileType* gif) const {
  int error = 0;
  EGifCloseFile(gif, &error);
}

GifAnimation::GifAnimation(int scale, int delayCentiseconds)
    : scale_(scale), delay_(delayCentiseconds) {
  checkImageScale(scale);
  if (delayCentiseconds < 1 || delayCentiseconds > 65535) {
    throw std::invalid_argument("a frame's delay must be 1 to 65535 centiseconds");
  }
}

GifAnimation::~GifAnimation() = default;

int GifAnimation::writeBytes(GifFileType* gif, const unsigned char* data, int size) {
  auto* output = static_cast<Output*>(gif->UserData);
  // Nothing may be thrown through giflib's C frames: a short count makes it report a failed
  // write, and the flag distinguishes that case.
  try {
    output->bytes.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    output->outOfMemory = true;
    return 0;
  }
  return size;
}

void GifAnimation::check(int result) {
  if (result == GIF_OK) return;
  if (output_.outOfMemory) throw std::bad_alloc();
  const char* message = GifErrorString(gif_->Error);
  throw std::runtime_error(std::string("GIF encoding failed: ") +
                           (message ? message : "unknown error"));
}

void GifAnimation::writeHeader() {
  int error = 0;
  gif_.reset(EGifOpen(&output_, writeBytes, &error));
  if (!gif_) {
    if (error == E_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
    const char* message = GifErrorString(error);
    throw std::runtime_error(std::string("GIF encoding failed: ") +
                             (message ? message : "unknown error"));
  }
  // The delays and the loop are GIF89 extensions.
  EGifSetGifVersion(gif_.get(), true);

  std::array<GifColorType, 16> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  if (!map) throw std::bad_alloc();
  // giflib keeps a copy of the map.
  const int result =
      EGifPutScreenDesc(gif_.get(), Picture::kWidth * scale_, Picture::kHeight * scale_, 8, 0, map);
  GifFreeMapObject(map);
  check(result);

  // NETSCAPE2.0 application extension: loop count 0, for ever.
  static constexpr unsigned char kApplication[] = "NETSCAPE2.0";
  static constexpr unsigned char kLoop[] = {1, 0, 0};
  check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE));
  check(EGifPutExtensionBlock(gif_.get(), 11, kApplication));
  check(EGifPutExtensionBlock(gif_.get(), sizeof kLoop, kLoop));
  check(EGifPutExtensionTrailer(gif_.get()));
}

void GifAnimation::addFrame(const Picture& picture) {
  if (finished_) throw std::logic_error("the animation is finished");
  if (failed_) throw std::logic_error("a frame of the animation failed");
  // A frame that fails half-way leaves part of itself in the file: nothing can follow it.
  failed_ = true;
  Rectangle changed{0, 0, Picture::kWidth, Picture::kHeight};
  if (!gif_) {
    writeHeader();
  } else if (const std::optional<Rectangle> rectangle = changedRectangle(*previous_, picture)) {
    changed = *rectangle;
  } else {
    // Nothing changed: one pixel, drawn as it was, keeps the frame and its delay.
    changed = {0, 0, 1, 1};
  }

  // The frame stays for the next one to be drawn over: disposal "do not dispose".
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delay_;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto length = EGifGCBToExtension(&control, extension);
  check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));

  const int width = changed.width * scale_;
  const int height = changed.height * scale_;
  check(EGifPutImageDesc(gif_.get(), changed.left * scale_, changed.top * scale_, width, height,
                         false, nullptr));
  // The whole rectangle in one call: giflib takes any number of pixels at a time.
  rectangle_.resize(static_cast<std::size_t>(width) * height);
  unsigned char* out = rectangle_.data();
  for (int y = changed.top; y < changed.top + changed.height; ++y) {
    const std::uint8_t* source = picture.data() + y * Picture::kWidth + changed.left;
    unsigned char* const row = out;
    for (int x = 0; x < changed.width; ++x) {
      const auto colour = static_cast<unsigned char>(source[x] & 15);
      for (int k = 0; k < scale_; ++k) *out++ = colour;
    }
    for (int k = 1; k < scale_; ++k) out = std::copy(row, row + width, out);
  }
  check(EGifPutLine(gif_.get(), rectangle_.data(), static_cast<int>(rectangle_.size())));

  previous_ = picture;
  ++frames_;
  failed_ = false;
}

std::string GifAnimation::finish() {
  if (finished_) throw std::logic_error("the animation is finished");
  if (failed_) throw std::logic_error("a frame of the animation failed");
  if (!gif_) throw std::logic_error("an animation needs a frame");
  finished_ = true;
  int error = 0;
  // Writes the trailer and frees the encoder, whatever it reports.
  const int result = EGifCloseFile(gif_.release(), &error);
  if (result != GIF_OK) {
    if (output_.outOfMemory) throw std::bad_alloc();
    const char* message = GifErrorString(error);
    throw std::runtime_error(std::string("GIF encoding failed: ") +
                             (message ? message : "unknown error"));
  }
  rectangle_ = {};
  previous_.reset();
  return std::move(output_.bytes);
}

}  // namespace radview
