/*
 * Builds a GLSL program from two sources: each stage is compiled, both are linked, and the shader
 * objects are let go once the program holds them. A failure at any step throws with the driver's
 * log, after deleting what had been created up to then. A GL context must be current from
 * construction to destruction.
 */
#include "render/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace render {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminating zero and is 0 when there is no log, so one byte
    // is kept at least and the result reads as an empty string.
    std::vector<char> log(std::size_t(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader does not compile: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    // The vertex shader is a bare GL name that nothing else would delete if the second compile
    // throws.
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL keeps it until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(id_, true);
        // The destructor does not run for an object whose constructor throws, so the program is
        // deleted by hand.
        glDeleteProgram(id_);
        throw std::runtime_error("shader program does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

} // namespace render
