/*
 * Copies a sentence byte by byte in one pass, putting arguments in place of the numbered places;
 * an inserted argument is not scanned again, so a "{0}" inside one stays as it is.
 */
#include "runtime/filled_text.h"

namespace radview {

std::string filledText(std::string_view words, std::initializer_list<std::string_view> arguments) {
  std::string text;
  text.reserve(words.size() + 32);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool place = words[i] == '{' && i + 2 < words.size() && words[i + 1] >= '0' &&
                       words[i + 1] <= '9' && words[i + 2] == '}';
    if (!place) {
      text += words[i];
      continue;
    }
    const auto k = static_cast<std::size_t>(words[i + 1] - '0');
    if (k < arguments.size()) text += *(arguments.begin() + k);
    // Stops on the closing brace, which the loop's own ++i then passes.
    i += 2;
  }
  return text;
}

}  // namespace radview
