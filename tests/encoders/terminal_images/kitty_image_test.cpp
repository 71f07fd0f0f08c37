/*
 * Reads the kitty encoder's output back and compares it with what went in. Base64 is tested alone
 * first. After that a PNG or plain bytes go through encodeKitty, transmits checks the chunks and
 * joins their payloads, and the result has to equal the input. Pictures are also decoded from that
 * PNG and compared pixel by pixel through the palette. The last test reads the command that
 * deletes an image.
 */
#include "encoders/kitty_image.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "encoders/png_image.h"
#include "tests/support/full_sphere_picture.h"
#include "tests/support/indexed_png.h"
#include "tests/support/kitty_decoder.h"
#include "tests/support/picture_png.h"

namespace radview::testing {
namespace {

// Checks the chunks as the protocol has them and gives back the bytes they carry.
::testing::AssertionResult transmits(const std::string& stream, std::uint32_t imageId,
                                     std::string& carried) {
  std::string fault;
  const std::vector<Chunk> chunks = parseChunks(stream, fault);
  if (!fault.empty()) return ::testing::AssertionFailure() << fault;
  if (chunks.empty()) return ::testing::AssertionFailure() << "no chunk";
  // The image's description belongs to the first chunk alone; later ones carry just q and m, where
  // m=1 says that more follows.
  const std::map<std::string, std::string> firstKeys{
      {"a", "T"}, {"f", "100"}, {"i", std::to_string(imageId)}, {"p", "1"}, {"q", "2"},
      {"C", "1"}, {"z", "0"}};
  std::string payload;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const Chunk& chunk = chunks[i];
    const bool last = i + 1 == chunks.size();
    std::map<std::string, std::string> want =
        i == 0 ? firstKeys : std::map<std::string, std::string>{{"q", "2"}};
    want["m"] = last ? "0" : "1";
    // The whole maps are compared, so an extra key fails as a missing one does.
    if (chunk.keys != want) {
      std::ostringstream keys;
      for (const auto& [key, value] : chunk.keys) keys << key << "=" << value << " ";
      return ::testing::AssertionFailure() << "chunk " << i << " has the keys " << keys.str();
    }
    // Every chunk but the last has to hold whole groups of four base64 characters.
    if (chunk.payload.size() > kKittyChunkBytes || (!last && chunk.payload.size() % 4 != 0)) {
      return ::testing::AssertionFailure()
             << "chunk " << i << " carries " << chunk.payload.size() << " bytes";
    }
    payload += chunk.payload;
  }
  const std::optional<std::string> bytes = decodeBase64(payload);
  if (!bytes) return ::testing::AssertionFailure() << "the payload is no base64";
  // Set only on success, so callers assert the result before they use the bytes.
  carried = *bytes;
  return ::testing::AssertionSuccess();
}

// Two opposite corners show a shifted or cropped image. Row 200 runs through all 16 colours, and
// its neighbouring pixels differ, so swapped pixels show too.
Picture edges() {
  Picture p;
  p.set(0, 0, 15);
  p.set(639, 479, 9);
  for (int x = 0; x < 640; ++x) p.set(x, 200, static_cast<std::uint8_t>(x % 16));
  return p;
}

TEST(Base64Test, EncodesTheStandardVectors) {
  // One, two and three bytes cover both paddings and none. The last case needs its explicit length
  // because of the leading zero byte; it reaches the alphabet's last two characters, "+" and "/".
  const struct {
    std::string_view bytes, text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string_view("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeBase64(c.bytes), c.text) << c.text;
}

TEST(Base64Test, EveryByteValueComesBack) {
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    // 7 is odd, so b * 7 takes each value modulo 256 once a round.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b * 7 + round);
  }
  // 37 leaves 1 when divided by 3, so the sizes 0, 37, 74 and so on up to 740 go through every
  // padding.
  for (std::size_t size = 0; size <= bytes.size(); size += 37) {
    const std::string part = bytes.substr(0, size);
    EXPECT_EQ(decodeBase64(encodeBase64(part)), part) << size;
  }
}

// The picture at its pixels: base64 → PNG → palette colours → indices.
TEST(KittyImageTest, PicturesComeBackThroughThePng) {
  const struct {
    const char* name;
    Picture picture;
    int scale;
  } cases[] = {
      {"black", Picture(), 1},
      {"edges", edges(), 1},
      {"edges", edges(), 3},
      {"full_sphere", fullSpherePicture(1), 1},
      {"full_sphere", fullSpherePicture(1), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(c.scale));
    const std::string png = encodePng(c.picture, c.scale, PngPixels::Nibbles);
    std::string carried;
    ASSERT_TRUE(transmits(encodeKitty(png, 42), 42, carried));
    EXPECT_EQ(carried, png);
    const std::optional<RgbImage> image = decodePng(carried);
    ASSERT_TRUE(image);
    // The size has to be right first, as the loops below turn image positions into picture
    // positions.
    ASSERT_EQ(image->width, 640 * c.scale);
    ASSERT_EQ(image->height, 480 * c.scale);
    int differences = 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        // Each picture pixel covers a square of scale × scale: at scale 3, x = 1919 reads column
        // 639.
        differences += image->at(x, y) != kPalette[c.picture.at(x / c.scale, y / c.scale)];
      }
    }
    EXPECT_EQ(differences, 0);
    if (differences) writePicturePng(c.picture, failurePicturePath(std::string("kitty_") + c.name));
  }
}

// 3 bytes make 4 of base64: 3072 bytes fill one chunk exactly, one more starts a second (4100
// bytes of base64; padded base64 comes in fours, so 4097 cannot occur).
TEST(KittyImageTest, ChunksSplitAt4096BytesOfBase64) {
  // Empty data still takes one chunk. 10000 bytes make 3334 groups, 13336 characters: three full
  // chunks and 1048.
  const struct {
    std::size_t bytes;
    std::vector<std::size_t> chunkSizes;
  } cases[] = {
      {0, {0}},
      {1, {4}},
      {3071, {4096}},
      {3072, {4096}},
      {3073, {4096, 4}},
      {6144, {4096, 4096}},
      {6145, {4096, 4096, 4}},
      {10000, {4096, 4096, 4096, 1048}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
    std::string data;
    // The pattern repeats after 251 bytes, which does not divide 3072, so swapped chunks would
    // show.
    for (std::size_t i = 0; i < c.bytes; ++i) data += static_cast<char>(i * 31 % 251);
    const std::string stream = encodeKitty(data, 7);
    std::string carried;
    ASSERT_TRUE(transmits(stream, 7, carried));
    EXPECT_EQ(carried, data);
    std::string fault;
    std::vector<std::size_t> sizes;
    for (const Chunk& chunk : parseChunks(stream, fault)) sizes.push_back(chunk.payload.size());
    EXPECT_EQ(sizes, c.chunkSizes);
  }
}

TEST(KittyImageTest, DeletingNamesTheImageAndFreesItsData) {
  std::string fault;
  const std::vector<Chunk> chunks = parseChunks(deleteKittyImage(42), fault);
  ASSERT_EQ(fault, "");
  ASSERT_EQ(chunks.size(), 1u);
  const std::map<std::string, std::string> want{{"a", "d"}, {"d", "I"}, {"i", "42"}, {"q", "2"}};
  EXPECT_EQ(chunks[0].keys, want);
  EXPECT_EQ(chunks[0].payload, "");
}

}  // namespace
}  // namespace radview::testing
