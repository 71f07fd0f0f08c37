// How a spherical view looks at the pattern: from above, down the Z axis, or from the side.
#pragma once

namespace radview {

enum class Projection { Horizontal, Vertical };

}  // namespace radview
