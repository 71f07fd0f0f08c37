/*
 * keys turns a transcript into key presses and keyName turns one press back into text, both by the
 * one table that namedKeys builds at its first call. Characters outside brackets and decimal codes
 * inside them become plain keys without the table; other bracketed names are looked up in lower
 * case. Several names can stand for one key, and keyName then gives the first in byte order.
 */
#include "tests/support/key_notation.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace radview::testing {
namespace {

std::string lower(std::string_view text) {
  std::string result(text);
  // The cast comes first because std::tolower is undefined for a negative char.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

const std::map<std::string, KeyPress>& namedKeys() {
  static const std::map<std::string, KeyPress> table = [] {
    std::map<std::string, KeyPress> names{
        {"enter", plainKey(13)},       {"esc", plainKey(27)},        {"bs", plainKey(8)},
        {"tab", plainKey(9)},          {"c-enter", plainKey(10)},    {"lt", plainKey('<')},
        {"home", extendedKey(71)},     {"up", extendedKey(72)},      {"pgup", extendedKey(73)},
        {"left", extendedKey(75)},     {"right", extendedKey(77)},   {"end", extendedKey(79)},
        {"down", extendedKey(80)},     {"pgdn", extendedKey(81)},    {"ins", extendedKey(82)},
        {"del", extendedKey(83)},      {"s-tab", extendedKey(15)},   {"c-2", extendedKey(3)},
        {"c-prtsc", extendedKey(114)}, {"c-left", extendedKey(115)}, {"c-right", extendedKey(116)},
        {"c-end", extendedKey(117)},   {"c-pgdn", extendedKey(118)}, {"c-home", extendedKey(119)},
        {"c-pgup", extendedKey(132)},  {"c-up", extendedKey(141)},   {"none", KeyPress{}},
    };
    // Codes run on from base + 1: f1 is 59, s-f1 84, c-f1 94 and a-f1 104.
    for (int n = 1; n <= 10; ++n) {
      const auto code = [&](int base) { return extendedKey(static_cast<unsigned char>(base + n)); };
      names["f" + std::to_string(n)] = code(58);
      names["s-f" + std::to_string(n)] = code(83);
      names["c-f" + std::to_string(n)] = code(93);
      names["a-f" + std::to_string(n)] = code(103);
    }
    // F11 and F12 do not continue those runs: f11 is 133 and f12 134, s-f11 135, c-f11 137, a-f11
    // 139.
    for (int n = 11; n <= 12; ++n) {
      const auto code = [&](int base) { return extendedKey(static_cast<unsigned char>(base + n)); };
      names["f" + std::to_string(n)] = code(122);
      names["s-f" + std::to_string(n)] = code(124);
      names["c-f" + std::to_string(n)] = code(126);
      names["a-f" + std::to_string(n)] = code(128);
    }
    // c-a is 1 and c-z 26, so some keys get a second name: c-h is bs, c-i is tab, c-j is c-enter
    // and c-m is enter.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      names[std::string("c-") + letter] = plainKey(static_cast<unsigned char>(letter - 'a' + 1));
    }
    const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int firstCodes[] = {16, 30, 44};
    // Codes follow the keyboard's rows, not the alphabet: a-q is 16, a-w 17, a-a 30, a-z 44.
    for (int row = 0; row < 3; ++row) {
      for (std::size_t i = 0; i < rows[row].size(); ++i) {
        names[std::string("a-") + rows[row][i]] =
            extendedKey(static_cast<unsigned char>(firstCodes[row] + i));
      }
    }
    const std::string digits = "1234567890-=";
    // a-1 is 120, a-0 is 129 and a-= is 131.
    for (std::size_t i = 0; i < digits.size(); ++i) {
      names[std::string("a-") + digits[i]] = extendedKey(static_cast<unsigned char>(120 + i));
    }
    return names;
  }();
  return table;
}

}  // namespace

std::vector<KeyPress> keys(std::string_view notation) {
  std::vector<KeyPress> result;
  std::size_t i = 0;
  while (i < notation.size()) {
    if (notation[i] != '<') {
      result.push_back(plainKey(static_cast<unsigned char>(notation[i])));
      ++i;
      continue;
    }
    const std::size_t close = notation.find('>', i);
    if (close == std::string_view::npos) {
      throw std::invalid_argument("unclosed key name in: " + std::string(notation));
    }
    const std::string name = lower(notation.substr(i + 1, close - i - 1));
    // Moved past the ">" before the cases part, so both the number and the name continue behind
    // it.
    i = close + 1;
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
      const int code = std::stoi(name);
      if (code < 0 || code > 255) throw std::invalid_argument("no such code: " + name);
      result.push_back(plainKey(static_cast<unsigned char>(code)));
      continue;
    }
    const auto found = namedKeys().find(name);
    if (found == namedKeys().end()) throw std::invalid_argument("no such key: <" + name + ">");
    result.push_back(found->second);
  }
  return result;
}

std::string keyName(const KeyPress& key) {
  if (key.size() == 1) {
    const auto code = static_cast<unsigned char>(key[0]);
    // "<" is left to the table, which gives "<lt>"; bare, it would open a name when read back.
    if (code >= 32 && code < 127 && code != '<') return key;
    // The map's order decides between names: 13 comes out as "<c-m>", not "<enter>".
    for (const auto& [name, named] : namedKeys()) {
      if (named == key && name.size() > 1) return "<" + name + ">";
    }
    // Plain codes without a name, such as 127, take the decimal form that keys accepts.
    return "<" + std::to_string(code) + ">";
  }
  for (const auto& [name, named] : namedKeys()) {
    if (named == key) return "<" + name + ">";
  }
  // Only for messages: keys has no such form and refuses it.
  std::string name = "<ext";
  for (unsigned char c : key) name += " " + std::to_string(c);
  return name + ">";
}

}  // namespace radview::testing
