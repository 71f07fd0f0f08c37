// Reads back kitty graphics commands: the APC strings of a stream that holds nothing else,
// their keys and payloads, and standard base64.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radview::testing {

// One APC sequence of the graphics protocol: ESC _ G keys ; payload ESC \ .
struct Chunk {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// The chunks of a stream that holds nothing else; a fault in `fault`.
std::vector<Chunk> parseChunks(std::string_view stream, std::string& fault);

// Standard base64 with padding; nothing for anything else.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace radview::testing
