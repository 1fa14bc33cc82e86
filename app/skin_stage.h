#pragma once
// A skin's model alone in front of a camera, as its preview picture shows it: in its rest
// pose, seen from in front at a three-quarter angle and a little from above, filling the
// picture, on a clear background.

#include <string>

/// Stages the skin `name` in the running game's world; false (with `why`) when there is no
/// skin of that name to show.
bool stageSkinPreview(const std::string& name, std::string& why);
