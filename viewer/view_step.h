// How far an arrow key turns the view from the side, in the dialogue and on the command line.
#pragma once

namespace radview {

inline constexpr float kViewStep = 5;  // degrees per arrow key

}  // namespace radview
