#pragma once
// A linked GLSL program; compile and link errors throw with the driver's log.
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

private:
    GLuint id_ = 0;
};

} // namespace render
