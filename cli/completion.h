// The bash completion script of radview, made from the option table: the build writes it and
// the package installs it.
#pragma once

#include <string>

namespace radview {

std::string bashCompletion();

}  // namespace radview
