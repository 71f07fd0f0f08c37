/*
 * Turns a typed name into a rooted directory plus a list of 8.3 components. mapFileName settles
 * the base first (empty for a rooted name, otherwise the split current directory), then checks
 * characters and length, then walks the components from left to right. Only typed components pass
 * through shortForm; those of the current directory keep their spelling.
 */
#include "listing/text_file_name.h"

#include <string>
#include <vector>

#include "runtime/runtime_error.h"

namespace radview {

namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// Takes an unsigned char so that bytes from 128 up pass; as negative chars they would count as
// below 32.
bool isForbidden(unsigned char c) {
  if (c < 32) return true;
  switch (c) {
    case '"':
    case '*':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

char upperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// One component in 8.3 form, upper-cased.
std::string shortForm(std::string_view component) {
  std::string name;
  std::string extension;
  bool inExtension = false;
  for (const char c : component) {
    if (c == '.') {
      if (inExtension) raiseError(ErrorCode::BadFileName);
      inExtension = true;
      continue;
    }
    // Waits for the ninth character, so a point right after eight still starts the extension:
    // "abcdefgh.txt" gives ABCDEFGH.TXT. "longfilename" gives LONGFILE.NAM, but "longfilename.txt"
    // throws at its point, the extension having begun already.
    if (!inExtension && name.size() == kNameLength) inExtension = true;
    if (inExtension) {
      if (extension.size() < kExtensionLength) extension.push_back(upperCase(c));
    } else {
      name.push_back(upperCase(c));
    }
  }
  if (!extension.empty()) {
    name.push_back('.');
    name.append(extension);
  }
  return name;
}

std::vector<std::string> splitDirectory(std::string_view directory) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < directory.size()) {
    const std::size_t slash = directory.find('/', i);
    const std::size_t end = slash == std::string_view::npos ? directory.size() : slash;
    if (end > i) parts.emplace_back(directory.substr(i, end - i));
    i = end + 1;
  }
  return parts;
}

}  // namespace

FileName mapFileName(std::string_view given, FileSystem& files) {
  // Must come before the isForbidden loop, which would report the same colon as BadFileName.
  if (given.size() >= 2 && given[1] == ':') raiseError(ErrorCode::DeviceUnavailable);
  const bool rooted = !given.empty() && isSeparator(given.front());
  std::vector<std::string> base;
  if (!rooted) {
    const auto current = files.currentDirectory();
    if (!current) raiseError(ErrorCode::DeviceUnavailable);
    base = splitDirectory(*current);
  }
  for (const char c : given) {
    if (isForbidden(static_cast<unsigned char>(c))) raiseError(ErrorCode::BadFileName);
  }
  if (given.size() > kLongestFileName) raiseError(ErrorCode::BadFileName);

  std::vector<std::string> components;
  std::size_t i = rooted ? 1 : 0;
  // A trailing separator brings one more pass with an empty component, so "DIR/" is refused.
  for (;;) {
    std::size_t end = i;
    while (end < given.size() && !isSeparator(given[end])) ++end;
    const std::string_view component = given.substr(i, end - i);
    if (component.empty()) raiseError(ErrorCode::BadFileName);
    if (component == "..") {
      // Typed components go before those of the base: below /home/u, "A/../../B" drops A, then u,
      // leaving directory /home and component B.
      if (!components.empty()) {
        components.pop_back();
      } else if (!base.empty()) {
        base.pop_back();
      } else {
        raiseError(ErrorCode::BadFileName);
      }
    } else if (component != ".") {
      if (component.front() == '.') raiseError(ErrorCode::BadFileName);
      components.push_back(shortForm(component));
    }
    if (end == given.size()) break;
    i = end + 1;
  }

  std::string directory;
  for (const auto& part : base) {
    directory.push_back('/');
    directory.append(part);
  }
  if (base.empty()) directory.push_back('/');
  return FileName{std::move(directory), std::move(components)};
}

}  // namespace radview
