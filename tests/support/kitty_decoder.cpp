/*
 * parseChunks cuts a stream into its commands and each command into keys and payload, leaving the
 * payload encoded for decodeBase64. At the first fault it stops, describes it and returns the
 * chunks before it. The fault string is not cleared on success, so callers pass an empty one.
 */
#include "tests/support/kitty_decoder.h"

#include <algorithm>

namespace radview::testing {

std::vector<Chunk> parseChunks(std::string_view stream, std::string& fault) {
  std::vector<Chunk> chunks;
  std::size_t at = 0;
  while (at < stream.size()) {
    if (stream.substr(at, 3) != "\x1b_G") {
      fault = "no APC G at byte " + std::to_string(at);
      return chunks;
    }
    const std::size_t end = stream.find("\x1b\\", at);
    if (end == std::string_view::npos) {
      fault = "no ST after byte " + std::to_string(at);
      return chunks;
    }
    const std::string_view body = stream.substr(at + 3, end - at - 3);
    // The payload and its ";" may be left out.
    const std::size_t semicolon = std::min(body.find(';'), body.size());
    Chunk chunk;
    std::string_view keys = body.substr(0, semicolon);
    while (!keys.empty()) {
      const std::size_t comma = std::min(keys.find(','), keys.size());
      const std::string_view pair = keys.substr(0, comma);
      const std::size_t equals = pair.find('=');
      // emplace reports false for a key already there, which makes a repetition a fault;
      // "a=T,f=24" gives two keys.
      if (equals == std::string_view::npos ||
          !chunk.keys.emplace(pair.substr(0, equals), pair.substr(equals + 1)).second) {
        fault = "a broken or repeated key " + std::string(pair);
        return chunks;
      }
      // After the last pair comma equals keys.size(), and removing one more character would be
      // undefined.
      keys.remove_prefix(std::min(comma + 1, keys.size()));
    }
    if (semicolon < body.size()) chunk.payload = body.substr(semicolon + 1);
    chunks.push_back(std::move(chunk));
    at = end + 2;
  }
  return chunks;
}

// Standard base64 with padding; nothing for anything else.
std::optional<std::string> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts in the last group only; an "=" elsewhere has no value and fails the whole
    // text.
    const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    unsigned group = 0;
    for (int j = 0; j < 4; ++j) {
      // Padded places count as zero bits: "QQ==" is 16, 16, 0, 0, whose top byte is 65, "A", and
      // the other two bytes are left out.
      const int v = j >= 4 - padding ? 0 : value(text[i + j]);
      if (v < 0) return std::nullopt;
      group = group << 6 | static_cast<unsigned>(v);
    }
    bytes += static_cast<char>(group >> 16);
    if (padding < 2) bytes += static_cast<char>(group >> 8 & 255);
    if (padding < 1) bytes += static_cast<char>(group & 255);
  }
  return bytes;
}

}  // namespace radview::testing
