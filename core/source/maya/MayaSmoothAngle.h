// The smoothing angle of the Maya rebuild: edges between faces whose normals
// differ by at most this angle are written smooth.
#pragma once

constexpr float mayaDefaultSmoothAngle = 30.0f;

// The angle in degrees from the "SMOOTH_ANGLE" setting as the settings
// reader returns it (null when the key is absent). One more pair of
// surrounding double quotes is removed, the text is read as a number the way
// "%f" reads it, and the angle is folded into [0, 180]: -30 gives 30, 200
// gives 160, 540 gives 180, 720 gives 0. An absent key, a text that is not a
// number, infinity and NaN give the default 30.
float mayaSmoothAngle(const char* setting);

// The cosine that a normal's dot product must reach for a smooth edge.
float mayaSmoothThreshold(float angle);
