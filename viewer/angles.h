// Angles in degrees brought round the circle, the same way wherever the program turns a view or
// reads a direction.
#pragma once

namespace radview {

// Returns the angle brought into 0 … 360, 360 itself excluded.
double degreesInCircle(double degrees);

// The same as a 32-bit float, a value that rounds to 360 taken as 0.
float azimuthInCircle(double degrees);

// Returns the angle brought into -180 … 180, -180 itself excluded.
double signedDegrees(double degrees);

}  // namespace radview
