/*
 * Decodes UTF-8 one sequence at a time to replace what a terminal should not be sent, and counts,
 * cuts and reduces text to ASCII by character. printableText checks each sequence in full through
 * sequenceAt and printable. The other three functions only tell continuation bytes from the rest,
 * so they need valid input, such as printableText returns.
 */
#include "runtime/printable_text.h"

#include <cstdint>

namespace radview {

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Returns the length of the well-formed UTF-8 sequence at text[i], setting its code point; 0
// when the bytes there are not one.
std::size_t sequenceAt(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  // The least code point that needs this length: C0 AF decodes to 0x2F, below 0x80, and is refused
  // as overlong.
  std::uint32_t smallest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    smallest = 0x80;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    smallest = 0x800;
    codePoint = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    smallest = 0x10000;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; without this check the loop would read
  // past the end.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (!isContinuation(byte)) return 0;
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF) return 0;  // overlong or too large
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;    // surrogates
  return length;
}

bool printable(std::uint32_t codePoint) {
  if (codePoint < 0x20 || codePoint == 0x7F) return false;
  if (codePoint >= 0x80 && codePoint < 0xA0) return false;  // C1 controls, CSI among them
  return true;
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = sequenceAt(text, i, codePoint);
    if (length == 0 || !printable(codePoint)) {
      shown += '?';
      // After a malformed sequence only one byte is passed, so that a good character right behind
      // a stray lead byte is kept: E2 41 gives "?A". A well-formed control is passed whole and
      // gives a single '?'.
      i += length == 0 ? 1 : length;
      continue;
    }
    shown.append(text.substr(i, length));
    i += length;
  }
  return shown;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (unsigned char byte : utf8) count += isContinuation(byte) ? 0 : 1;
  return count;
}

std::string_view firstCharacters(std::string_view utf8, std::size_t characters) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < utf8.size(); ++i) {
    if (isContinuation(static_cast<unsigned char>(utf8[i]))) continue;
    // Stops at the lead byte of the first character not wanted, so no sequence is split: one
    // character of C3 A9 41 ends at i = 2.
    if (seen++ == characters) break;
  }
  return utf8.substr(0, i);
}

std::string asciiText(std::string_view utf8, char replacement) {
  std::string ascii;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      ascii += c;
    } else if (!isContinuation(byte)) {
      ascii += replacement;  // the lead byte stands for the whole character
    }
  }
  return ascii;
}

}  // namespace radview
