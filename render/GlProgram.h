#pragma once
// A linked GLSL program; compile and link errors throw with the driver's log.
#include "engine/core/Math.h"

#include <epoxy/gl.h>

#include <string>

namespace render {

class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    // A vec3 uniform from a colour's red, green and blue (the program in use).
    void setRgb(const char* name, engine::Color c) const {
        glUniform3f(uniform(name), c.r, c.g, c.b);
    }

private:
    GLuint id_ = 0;
};

} // namespace render
