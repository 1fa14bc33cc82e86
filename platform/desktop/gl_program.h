#pragma once
// A linked GLSL program and the lookup of its uniforms. Sources start after the version
// line, which the program puts before them (kShaderPreamble).

#include "platform/desktop/gl_api.h"

#include <string>

namespace platform::desktop {

class GlProgram {
public:
    GlProgram() = default;
    /// Compiles and links; on failure the program is empty and `error` says why.
    GlProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace platform::desktop
