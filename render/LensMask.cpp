#include "render/LensMask.h"

#include "render/GlProgram.h"

namespace render {

namespace {
constexpr int kSides = 64;

// A ring of quads from a polygon drawn about the lens out to twice its radius (the scissor box
// cuts it to the lens's square). The polygon's sides touch the lens from outside, so nothing of
// the lens is covered.
const char* const kMaskVertex = R"(#version 330 core
uniform vec2 uCentre;
uniform vec2 uRadius;
uniform vec2 uWindow;
uniform int uSides;
void main() {
    int corner = gl_VertexID % 6;
    int side = gl_VertexID / 6 + int(corner == 1 || corner == 2 || corner == 4);
    bool outer = corner == 2 || corner == 4 || corner == 5;
    float angle = float(side) * 6.2831853 / float(uSides);
    float reach = outer ? 2.0 : 1.0 / cos(3.14159265 / float(uSides));
    vec2 p = uCentre + vec2(cos(angle), sin(angle)) * uRadius * reach;
    gl_Position = vec4(p / uWindow * 2.0 - 1.0, -1.0, 1.0);
}
)";

const char* const kMaskFragment = R"(#version 330 core
out vec4 outColor;
void main() { outColor = vec4(0.0); }
)";
} // namespace

LensMask::LensMask() : program_(std::make_unique<GlProgram>(kMaskVertex, kMaskFragment)) {
    glGenVertexArrays(1, &vao_);
}

LensMask::~LensMask() {
    glDeleteVertexArrays(1, &vao_);
}

void LensMask::draw(const LensView& lens, int width, int height) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    program_->use();
    glUniform2f(program_->uniform("uCentre"), lens.centre.x, lens.centre.y);
    glUniform2f(program_->uniform("uRadius"), lens.radius.x, lens.radius.y);
    glUniform2f(program_->uniform("uWindow"), float(width), float(height));
    glUniform1i(program_->uniform("uSides"), kSides);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, kSides * 6);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

} // namespace render
