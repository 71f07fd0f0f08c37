/*
 * giflib pulls the bytes from memory through readBytes and decodes the whole GIF in one go;
 * decodeGif then paints the frames in order on a single canvas of palette indices and stores a
 * copy after each. The loop count is picked out of the extension blocks on the way. What giflib
 * reports as an error is raised as std::runtime_error.
 */
#include "tests/support/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace radview::testing {

namespace {

struct Source {
  const std::string& bytes;
  std::size_t next = 0;
};

// The Source travels in UserData. Near the end fewer bytes than asked are given, then 0, which
// giflib treats as a failed read.
int readBytes(GifFileType* gif, GifByteType* into, int size) {
  auto* source = static_cast<Source*>(gif->UserData);
  const std::size_t count =
      std::min(static_cast<std::size_t>(size), source->bytes.size() - source->next);
  std::memcpy(into, source->bytes.data() + source->next, count);
  source->next += count;
  return static_cast<int>(count);
}

// The count takes two adjacent blocks: the application's name, then three bytes holding 1 and the
// count, low byte first. Bytes 1, 44, 1 give 44 + 256 = 300.
std::optional<int> loopCountIn(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
        std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 &&
        blocks[i + 1].Function == CONTINUE_EXT_FUNC_CODE && blocks[i + 1].ByteCount == 3 &&
        blocks[i + 1].Bytes[0] == 1) {
      return blocks[i + 1].Bytes[1] | (blocks[i + 1].Bytes[2] << 8);
    }
  }
  return std::nullopt;
}

}  // namespace

DecodedGif decodeGif(const std::string& bytes) {
  Source source{bytes};
  int error = 0;
  auto close = [](GifFileType* gif) {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  };
  // The deleter runs on the throwing paths below as well, and is skipped when DGifOpen gave null.
  std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpen(&source, readBytes, &error), close);
  if (!gif) throw std::runtime_error(std::string("DGifOpen: ") + GifErrorString(error));
  if (DGifSlurp(gif.get()) != GIF_OK) {
    throw std::runtime_error(std::string("DGifSlurp: ") + GifErrorString(gif->Error));
  }
  DecodedGif decoded;
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  // Null when the GIF has no global colour table; the palette then stays empty.
  if (gif->SColorMap) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      decoded.palette.push_back({c.Red, c.Green, c.Blue});
    }
  }
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight,
                                   static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    if (!decoded.loops)
      decoded.loops = loopCountIn(image.ExtensionBlocks, image.ExtensionBlockCount);
    DecodedFrame frame{image.ImageDesc.Left,
                       image.ImageDesc.Top,
                       image.ImageDesc.Width,
                       image.ImageDesc.Height,
                       {},
                       image.ImageDesc.ColorMap != nullptr,
                       {}};
    if (DGifSavedExtensionToGCB(gif.get(), i, &frame.control) != GIF_OK) {
      frame.control.DisposalMode = -1;  // no graphics control block
    }
    // Checked before painting, since the loops below write into the canvas by computed index.
    if (frame.left < 0 || frame.top < 0 || frame.left + frame.width > decoded.width ||
        frame.top + frame.height > decoded.height) {
      throw std::runtime_error("frame " + std::to_string(i) + " runs off the canvas");
    }
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const GifByteType pixel = image.RasterBits[y * frame.width + x];
        // Without a transparent colour giflib gives -1 here, which no pixel value from 0 to 255
        // equals.
        if (pixel == frame.control.TransparentColor) continue;
        canvas[(frame.top + y) * decoded.width + frame.left + x] = pixel;
      }
    }
    frame.canvas = canvas;
    decoded.frames.push_back(std::move(frame));
  }
  return decoded;
}

}  // namespace radview::testing
