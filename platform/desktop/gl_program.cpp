/*
 * Turns two shader sources into one linked program that a single object owns. Both stages must
 * compile before linking is tried, and a failure anywhere leaves the id at 0 with the driver's log
 * in the error string. An OpenGL context must be current whenever a program is made or deleted.
 */
#include "platform/desktop/gl_program.h"

#include <utility>

namespace platform::desktop {

namespace {

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    // The preamble goes first because GLSL wants the version line ahead of the code; null lengths
    // mean both strings end at their terminators.
    const char* parts[] = {kShaderPreamble, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    // Skipped after a failed vertex stage, so its message stays in `error`.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (vs && fs) {
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(id_);
            id_ = 0;
        }
    }
    // A linked program keeps its attached shaders alive; this only gives up our handles.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        // Leaving 0 behind keeps the other destructor from deleting the same program.
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

}  // namespace platform::desktop
