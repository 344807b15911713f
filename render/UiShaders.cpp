/*
 * Supplies the GLSL for drawing a UI item as one quad. The vertex stage stretches a unit square
 * over the item's rectangle and hands on two coordinates: vUv, 0 to 1 across the quad, and vLocal,
 * canvas pixels from its centre. The fragment body turns vLocal into a distance from the shape's
 * edge and that distance into alpha. The body has no version line and tests macros it does not
 * define, so it compiles only with the header that uiFragment puts before it.
 */
#include "render/UiShaders.h"

namespace render::shaders {

// Expects corners from 0 to 1 and a canvas size above zero, as it divides by uCanvas. On a canvas
// 1280 wide, x = 320 becomes 320 / 1280 * 2 - 1 = -0.5 in clip space. Y points up, so a vertical
// fill grows from the bottom edge.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;   // min x, min y, max x, max y in canvas pixels
uniform vec2 uCanvas; // canvas size
out vec2 vUv;
out vec2 vLocal;      // canvas pixels from the rectangle's centre
void main() {
    vec2 p = mix(uRect.xy, uRect.zw, aCorner);
    vUv = aCorner;
    vLocal = p - 0.5 * (uRect.xy + uRect.zw);
    gl_Position = vec4(p / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// KIND is a render::SpriteKind: 0 solid, 1 disc, 2 ring, 3 rounded, 4 scope, 5 crosshair,
// 6 text. Fill methods match engine::FillMethod: 0 horizontal, 1 vertical, 2 radial from the top,
// clockwise.
const char* const kUiFragmentBody = R"(
in vec2 vUv;
in vec2 vLocal;
out vec4 outColor;
uniform vec4 uColor;
uniform vec2 uSize;
uniform float uFill;
uniform int uFillMethod;
uniform sampler2D uText;

float inside(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0); }
float box(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float line(vec2 p, float halfWidth) { return abs(p.x) - halfWidth; }

void main() {
#if PARTIAL_FILL
    float t = uFillMethod == 0 ? vUv.x : uFillMethod == 1 ? vUv.y
            : fract(atan(vLocal.x, vLocal.y) / 6.2831853 + 1.0);
    if (t > uFill) discard;
#endif
    float r = 0.5 * min(uSize.x, uSize.y);
    float a = 1.0;
    vec3 rgb = uColor.rgb;
#if KIND == 1
    a = inside(length(vLocal) - r);
#elif KIND == 2
    a = inside(abs(length(vLocal) - r * 0.88) - r * 0.1);
#elif KIND == 3
    a = inside(box(vLocal, 0.5 * uSize, min(r * 0.5, 24.0)));
#elif KIND == 4
    // The scope: black around a round lens whose edge darkens softly, a thin reticle with
    // mil-dots every tenth of the lens radius, and thick posts towards the rim.
    float lens = r * SCOPE_LENS;
    float d = length(vLocal);
    float outside = smoothstep(lens - r * 0.015, lens, d);
    float rim = smoothstep(lens * 0.82, lens, d) * 0.7;
    float thin = max(lens * 0.0018, 0.6);
    float post = lens * 0.014;
    float w = max(abs(vLocal.x), abs(vLocal.y)) > lens * 0.6 ? post : thin;
    float cross = max(inside(line(vLocal.xy, w)), inside(line(vLocal.yx, w)));
    float mil = lens * 0.1;
    vec2 onAxis = abs(vLocal.x) < abs(vLocal.y) ? vLocal.yx : vLocal.xy;
    float nearest = floor(onAxis.x / mil + 0.5) * mil;
    float dots = abs(nearest) > 0.5 * mil && abs(nearest) < 5.5 * mil
                     ? inside(length(vec2(onAxis.x - nearest, onAxis.y)) - max(lens * 0.006, 1.5))
                     : 0.0;
    float centre = inside(d - thin * 2.5);
    a = max(max(outside, rim), max(max(cross, dots), centre));
    rgb = vec3(0.0);
#elif KIND == 5
    float w = max(r * 0.04, 1.0);
    float gap = r * 0.25;
    float arms = max(inside(line(vLocal.xy, w)), inside(line(vLocal.yx, w)));
    a = arms * (1.0 - inside(length(vLocal) - gap)) + inside(length(vLocal) - w * 1.5);
    a = min(a, 1.0);
#elif KIND == 6
    a = texture(uText, vec2(vUv.x, 1.0 - vUv.y)).a;
#endif
    outColor = vec4(rgb, uColor.a * a);
}
)";

// KIND is the enum's integer value, so reordering SpriteKind means renumbering the branches in the
// body. Kind 0 has no branch: its alpha stays 1 and the whole rectangle is painted.
std::string uiFragment(SpriteKind kind, bool partialFill) {
    // GLSL wants the version directive before everything else, hence the header goes first and the
    // defines ahead of the body that tests them.
    return "#version 330 core\n#define KIND " + std::to_string(int(kind)) +
           "\n#define PARTIAL_FILL " + (partialFill ? "1" : "0") + "\n#define SCOPE_LENS " +
           std::to_string(kScopeLens) + "\n" + kUiFragmentBody;
}

} // namespace render::shaders
