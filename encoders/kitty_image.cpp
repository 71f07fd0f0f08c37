/*
 * Turns PNG bytes into the escape sequences that show them on a terminal, and builds the one that
 * deletes an image. encodeKitty converts the whole file to base64 first and then cuts that text
 * into chunks, so padding can occur only in the last one.
 */
#include "encoders/kitty_image.h"

#include <algorithm>

namespace radview {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string encodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned triple = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
    out += kAlphabet[triple >> 18];
    out += kAlphabet[triple >> 12 & 63];
    out += kAlphabet[triple >> 6 & 63];
    out += kAlphabet[triple & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits, and "=" fills the group to four characters: the single
    // byte 77 gives indices 19 and 16, hence "TQ==".
    const unsigned triple = data[i] << 16 | (rest == 2 ? data[i + 1] << 8 : 0);
    out += kAlphabet[triple >> 18];
    out += kAlphabet[triple >> 12 & 63];
    out += rest == 2 ? kAlphabet[triple >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string encodeKitty(std::string_view png, std::uint32_t imageId) {
  const std::string payload = encodeBase64(png);
  std::string out;
  out.reserve(payload.size() + (payload.size() / kKittyChunkBytes + 1) * 20 + 40);
  std::size_t start = 0;
  // The body runs once even for an empty payload, which gives one complete sequence with m=0.
  do {
    // The limit is a multiple of 4, so no cut splits a base64 group.
    const std::size_t size = std::min(kKittyChunkBytes, payload.size() - start);
    const bool last = start + size == payload.size();
    out += "\x1b_G";
    if (start == 0) {
      out += "a=T,f=100,i=";
      out += std::to_string(imageId);
      out += ",p=1,q=2,C=1,z=0,";
    }
    out += last ? "m=0" : "m=1";
    if (start != 0) out += ",q=2";
    out += ';';
    out.append(payload, start, size);
    out += "\x1b\\";
    start += size;
  } while (start < payload.size());
  return out;
}

std::string deleteKittyImage(std::uint32_t imageId) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(imageId) + ",q=2\x1b\\";
}

}  // namespace radview
