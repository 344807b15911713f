/*
 * Works out the pose of an animal and the matrices that show it. AnimalFigure sorts a model's
 * pieces into body, head and legs once, when built. AnimalPoses::poseOf turns an Animator and the
 * game time into an AnimalPose, from which pieceTransform moves single pieces and bodyTransform
 * the whole figure. Only the times of death are remembered between calls.
 */
#include "render/AnimalPose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Gait {
    float frequency; // strides per second
    float legSwing;  // degrees
    float bob;       // of the body's height above the ground
};
constexpr Gait kWalk{1.6f, 22, 0.025f};
constexpr Gait kRun{3.2f, 38, 0.07f};
constexpr float kGrazeDegrees = 50;
constexpr Color kDeadTint{0.33f, 0.1f, 0.08f, 1};
constexpr float kDeadTintAmount = 0.45f;

// Takes the text by value to lower its case; the word must already be in lower case.
bool contains(std::string text, std::string_view word) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}

const Gait* gaitOf(AnimalState state) {
    if (state == AnimalState::Walk) return &kWalk;
    if (state == AnimalState::Run) return &kRun;
    return nullptr;
}

// The matrices apply right to left: the pivot moves to the origin, the turn happens there, and the
// pivot moves back, so that point stays still.
Mat4 about(Vec3 pivot, float pitchDegrees, float rollDegrees = 0) {
    Mat4 r = glm::mat4_cast(engine::fromEuler({pitchDegrees, 0, rollDegrees}));
    return glm::translate(Mat4(1), pivot) * r * glm::translate(Mat4(1), -pivot);
}

} // namespace

AnimalState animalState(const engine::Animator& a) {
    if (a.getBool("Die")) return AnimalState::Dead;
    if (a.getBool("Run")) return AnimalState::Run;
    if (a.getBool("Walk")) return AnimalState::Walk;
    if (a.getBool("Idle")) return AnimalState::Idle;
    const std::string& state = a.currentState();
    // Tested before the others because "death" contains "eat" and would otherwise pass for idle.
    if (contains(state, "die") || contains(state, "dead") || contains(state, "death"))
        return AnimalState::Dead;
    if (contains(state, "run")) return AnimalState::Run;
    if (contains(state, "walk")) return AnimalState::Walk;
    if (contains(state, "idle") || contains(state, "graz") || contains(state, "eat"))
        return AnimalState::Idle;
    return AnimalState::None;
}

AnimalFigure::AnimalFigure(const std::vector<FigurePiece>& pieces)
    : roles_(pieces.size(), Role::Body) {
    // With no pieces, roles_ stays empty and pieceTransform returns the identity for any index.
    if (pieces.empty()) return;
    auto volume = [](const FigurePiece& p) { return p.size.x * p.size.y * p.size.z; };
    auto body = std::max_element(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
        return volume(a) < volume(b);
    });
    Vec3 centre = body->centre, size = body->size;
    bodyHeight_ = std::max(centre.y, 0.1f);
    bodyHalfWidth_ = size.x * 0.5f;
    neckPivot_ = {0, centre.y + size.y * 0.25f, centre.z + size.z * 0.4f};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const FigurePiece& p = pieces[i];
        // Stored before the body is skipped, so that pivots_ and roles_ share the pieces' indices.
        pivots_.push_back(p.centre + Vec3(0, p.size.y * 0.5f, 0)); // a leg swings from its top
        if (&p == &*body) continue;
        // For a body centred at y 1, z 0 and 2 long, a piece centred beyond z 0.6 and above y 1 is
        // a head; failing that, one whose top is at or below y 1 is a leg. The rest stay Body and
        // get no motion of their own.
        if (p.centre.z > centre.z + size.z * 0.3f && p.centre.y > centre.y)
            roles_[i] = Role::Head;
        else if (p.centre.y + p.size.y * 0.5f <= centre.y)
            roles_[i] = Role::Leg;
    }
}

Mat4 AnimalFigure::bodyTransform(const AnimalPose& pose) const {
    Mat4 m(1);
    if (const Gait* g = gaitOf(pose.state)) {
        // The absolute value gives two bobs per stride, one for each diagonal pair of legs: 3.2 a
        // second at a walk.
        float bob = std::abs(std::sin(kTwoPi * g->frequency * pose.phase));
        m = glm::translate(m, Vec3(0, bob * g->bob * bodyHeight_, 0));
    }
    // The roll is applied first, then the lift. At fallen 1 a body centred over the origin has
    // half its width below the ground line, and the lift brings it back up.
    if (pose.fallen > 0) {
        m = glm::translate(m, Vec3(0, bodyHalfWidth_ * pose.fallen, 0));
        m *= about(Vec3(0), 0, 90 * pose.fallen);
    }
    return m;
}

Mat4 AnimalFigure::pieceTransform(const AnimalPose& pose, std::size_t piece) const {
    if (piece >= roles_.size()) return Mat4(1);
    Role role = roles_[piece];
    if (role == Role::Head && pose.headLower > 0)
        return about(neckPivot_, kGrazeDegrees * pose.headLower);
    const Gait* g = gaitOf(pose.state);
    if (role == Role::Leg && g) {
        Vec3 top = pivots_[piece];
        bool opposite = (top.x > 0) != (top.z > 0); // diagonal pairs step together
        float swing =
            g->legSwing * std::sin(kTwoPi * g->frequency * pose.phase + (opposite ? 3.14159f : 0));
        return about(top, swing);
    }
    return Mat4(1);
}

// Moves the colour 45% of the way to the dead tint and keeps alpha: a red of 1 becomes about 0.70.
Color AnimalFigure::tint(const AnimalPose& pose, Color c) {
    if (pose.state != AnimalState::Dead) return c;
    auto mix = [](float a, float b) { return a + (b - a) * kDeadTintAmount; };
    return {mix(c.r, kDeadTint.r), mix(c.g, kDeadTint.g), mix(c.b, kDeadTint.b), c.a};
}

AnimalPose AnimalPoses::poseOf(const engine::Animator& animator, double gameTime, bool ragdoll) {
    AnimalPose pose;
    pose.state = animalState(animator);
    pose.ragdoll = ragdoll;
    // Spread the animals' strides so that a herd does not bob in step.
    pose.phase = float(gameTime + (animator.slot() % 7) * 0.37);
    // Swings between 0.7 and 1, which pieceTransform turns into 35 to 50 degrees.
    if (pose.state == AnimalState::Idle)
        pose.headLower = 0.85f + 0.15f * std::sin(kTwoPi * 0.3f * pose.phase);
    if (pose.state != AnimalState::Dead) return pose;
    auto* self = const_cast<engine::Animator*>(&animator);
    auto it = std::find_if(deaths_.begin(), deaths_.end(),
                           [&](const Death& d) { return d.animator.get() == self; });
    // The fall starts when the animal is first seen dead. The time is recorded for a ragdoll too,
    // though its fallen stays 0. After 0.3 s, half of kFallSeconds, fallen is 0.5, a roll of 45
    // degrees.
    if (it == deaths_.end()) it = deaths_.insert(deaths_.end(), {self, gameTime});
    if (!ragdoll) pose.fallen = std::clamp(float(gameTime - it->since) / kFallSeconds, 0.0f, 1.0f);
    return pose;
}

// Dropping an animal that lives again lets its next death play the fall from the start.
void AnimalPoses::prune() {
    std::erase_if(deaths_, [](const Death& d) {
        return !d.animator || animalState(*d.animator) != AnimalState::Dead;
    });
}

} // namespace render
