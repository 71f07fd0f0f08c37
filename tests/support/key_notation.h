// A text notation for keys, so that editor tests read as transcripts: "ab<home>x<ins>y<enter>".
//
// Characters stand for themselves ("<lt>" for "<"). Names in angle brackets, case ignored:
//   <enter> <esc> <bs> <tab> <c-enter> <c-c> … (Ctrl with a letter), <c-2>, <c-prtsc>
//   <home> <end> <left> <right> <up> <down> <pgup> <pgdn> <ins> <del> <s-tab>
//   <c-left> <c-right> <c-end> <c-home> <c-pgup> <c-pgdn> <c-up> (not in the PC table)
//   <F1> … <F12>, <s-F1>, <c-F1>, <a-F1> …, <a-x> (Alt with a letter, digit, "-" or "=")
//   <127> (any plain code in decimal), <none> (a press that gives no key: the empty KeyPress)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "raster/key_press.h"

namespace radview::testing {

// Throws std::invalid_argument for a name it does not know.
std::vector<KeyPress> keys(std::string_view notation);
// The notation of one key, for readable failure messages.
std::string keyName(const KeyPress& key);

}  // namespace radview::testing
