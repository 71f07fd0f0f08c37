// Pictures as an animated GIF: the frames one after another at a fixed pace, looping for ever.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "raster/picture.h"

struct GifFileType;

namespace radview {

class GifAnimation {
 public:
  // 8 centiseconds a frame: 72 frames 5° apart turn a full circle in under 6 seconds, smoothly
  // enough for the eye, and well above the 2 centiseconds that browsers treat as "too fast".
  static constexpr int kDefaultDelay = 8;

  // Each pixel is enlarged to a scale × scale square. Throws std::invalid_argument for a scale
  // outside 1 … kMaxImageScale (encoders/image_scale.h) or a delay outside 1 … 65535
  // centiseconds.
  explicit GifAnimation(int scale, int delayCentiseconds = kDefaultDelay);
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // Adds the next frame. After the first, only the rectangle that changed since the frame
  // before is stored; the rest of the picture stays as it was. Colour indices are taken modulo
  // 16. Throws std::bad_alloc when memory runs out, std::runtime_error when the encoder fails
  // otherwise (after which the animation takes no more frames), std::logic_error after finish.
  void addFrame(const Picture& picture);
  // Returns the whole GIF file; at least one frame must have been added (std::logic_error
  // otherwise). The animation takes no more frames after it.
  std::string finish();

  int frameCount() const { return frames_; }

 private:
  struct Output {
    std::string bytes;
    bool outOfMemory = false;
  };
  struct Closer {
    void operator()(GifFileType* gif) const;
  };

  static int writeBytes(GifFileType* gif, const unsigned char* data, int size);
  void check(int result);
  void writeHeader();

  int scale_;
  int delay_;
  int frames_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  Output output_;
  std::unique_ptr<GifFileType, Closer> gif_;
  std::optional<Picture> previous_;
  std::vector<unsigned char> rectangle_;
};

}  // namespace radview
