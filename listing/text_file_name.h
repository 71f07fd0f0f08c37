// The name rules of TextFile.open: DOS-style 8.3 names, mapped onto the FileName handed to
// the file system.
#pragma once

#include <string_view>

#include "listing/file_system.h"

namespace radview {

// The longest name accepted, counted as typed (the current directory put in front of a
// relative name does not count: it is the machine's, not the user's).
inline constexpr std::size_t kLongestFileName = 129;

// Applies the rules to a non-empty name:
// - "X:" in front names a drive; there are none here, so it throws DeviceUnavailable (68).
// - A relative name goes below the current directory, taken as it is; when there is none,
//   DeviceUnavailable (68).
// - Components are separated by "/" or "\"; "." and ".." are resolved by name, and ".." above
//   the root throws BadFileName (64).
// - Each component keeps 8 characters of name and 3 of extension: from the 9th character on,
//   the name continues as the extension; a second point throws 64, as does an empty
//   component, one that begins with a point (other than "." and ".."), a byte below 32, one
//   of " * + , : ; < = > ? [ ] | and a name longer than kLongestFileName. A trailing point
//   (an empty extension) is dropped.
// - Letters a-z become upper case; nothing else changes.
// A name that resolves to a directory itself has no components.
FileName mapFileName(std::string_view given, FileSystem& files);

}  // namespace radview
