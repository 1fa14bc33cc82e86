#pragma once
// The OpenGL the renderer draws with: OpenGL 3.3 core through libepoxy on the desktop, and
// OpenGL ES 3.0 (WebGL2) in the browser. The renderer keeps to the calls both have, and its
// shaders to the GLSL both read once the preamble below stands before them.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::desktop {

/// The version line (and, for OpenGL ES, the default precisions) every shader starts with.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
#endif

}  // namespace platform::desktop
