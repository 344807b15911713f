/*
 * Builds poses from sines and short curves of the phase or the time, and turns them into bone
 * matrices. The constructor works out once what each bone is for; pose() reads only that and its
 * input, so the same input gives the same pose and the caller has to keep phase, time and fades.
 * Poses hold rotations about each bone's own head, and skin() then chains them from parent to
 * child. Bones must therefore be listed with parents before children.
 */
#include "render/models/ModelPose.h"

#include <algorithm>
#include <cmath>

namespace render::models {

using engine::BoneRole;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A positive angle tips what points forward downwards and swings a hanging leg backwards; the
// signs in the poses below rely on this.
Quat pitch(float degrees) {
    return engine::angleAxis(degrees, engine::kRight);
}
Quat yaw(float degrees) {
    return engine::angleAxis(degrees, engine::kUp);
}
Quat roll(float degrees) {
    return engine::angleAxis(degrees, engine::kForward);
}

// Eases in and out with no jolt at either end, and holds 0 or 1 outside the range: 0.25 gives
// 0.156, 0.5 gives 0.5.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct Stride {
    float swing, bend, bob, rock; // degrees, degrees, share of the body's height, degrees
};
constexpr Stride kWalk{22, 32, 0.012f, 1.5f};
constexpr Stride kRun{40, 75, 0.05f, 6};

} // namespace

SkeletonPose SkeletonPose::rest(std::size_t boneCount) {
    SkeletonPose p;
    p.bones.assign(boneCount, Quat(1, 0, 0, 0));
    return p;
}

// At either end the pose is returned whole. In between, the result has the bones of `a`, and those
// that `b` lacks keep their rotation from `a`.
SkeletonPose SkeletonPose::blend(const SkeletonPose& a, const SkeletonPose& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    SkeletonPose out = a;
    for (std::size_t i = 0; i < out.bones.size() && i < b.bones.size(); ++i)
        out.bones[i] = glm::slerp(a.bones[i], b.bones[i], t);
    out.offset = glm::mix(a.offset, b.offset, t);
    out.turn = glm::slerp(a.turn, b.turn, t);
    return out;
}

// Needs at least one bone, as the first is taken as the root, and a parent must come before its
// children because its entry is read while the list is still being filled.
Skeleton::Skeleton(const engine::ModelDescription& d) {
    const Vec3 root = d.bones.front().head;
    for (const engine::Bone& b : d.bones) {
        BoneInfo info{
            b.role, b.parent, b.head, true, b.head.z > root.z, b.head.x < 0 ? -1.0f : 1.0f, 0};
        // A bone with the same role as its parent continues that chain. Three Leg bones in a row
        // get chainIndex 0, 1 and 2, and only the first is `upper`. Bones without a role form no
        // chain.
        if (b.parent >= 0 && bones_[std::size_t(b.parent)].role == b.role &&
            b.role != BoneRole::None) {
            info.upper = false;
            info.chainIndex = bones_[std::size_t(b.parent)].chainIndex + 1;
        }
        // One leg that starts ahead of the root is enough to make the model four-legged.
        if (b.role == BoneRole::Leg && info.upper && info.front) quadruped_ = true;
        bones_.push_back(info);
    }
    // Lying on its side, the body rests on the flank of the parts of the root bone.
    float halfWidth = 0;
    for (const engine::Primitive& p : d.parts) {
        if (p.bone != 0) continue;
        bool segment =
            p.shape != engine::PrimitiveShape::Ellipsoid && p.shape != engine::PrimitiveShape::Box;
        halfWidth = std::max(halfWidth, segment ? std::abs(p.from.x) + p.radiusFrom
                                                : std::abs(p.at.x) + p.radii.x);
    }
    // A root 0.9 high with a half width of 0.25 sinks by 0.65, which leaves the flank on the
    // ground. The drop is never negative, so a wide body is not lifted.
    lieDrop_ = std::max(root.y - halfWidth, 0.0f);
}

// Writes the Leg bones only and leaves the rest of `out` alone. A runAmount of 0 is a pure walk, 1
// a pure run.
void Skeleton::addLegs(const PoseInput& in, SkeletonPose& out, float runAmount) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneInfo& b = bones_[i];
        if (b.role != BoneRole::Leg) continue;
        // A walk steps the four feet one after the other (left hind, left fore, right hind,
        // right fore); a four-legged run bounds, fore feet together, then hind; two legs
        // alternate at any speed.
        float walkOffset = (b.side < 0 ? 0.0f : 0.5f) + (b.front ? 0.25f : 0.0f);
        // The 0.08 keeps the two feet of a bounding pair from moving at exactly the same moment.
        float runOffset =
            quadruped_ ? (b.front ? 0.0f : 0.5f) + (b.side > 0 ? 0.08f : 0.0f) : walkOffset;
        float swing = kWalk.swing + (kRun.swing - kWalk.swing) * runAmount;
        float bend = kWalk.bend + (kRun.bend - kWalk.bend) * runAmount;
        auto angleAt = [&](float offset) { return kTwoPi * (in.phase + offset); };
        float a = angleAt(walkOffset), r = angleAt(runOffset);
        // The sine places the leg in its swing. The cosine is positive just while the leg moves
        // forward, so `lift` bends the leg on the way forward and leaves it straight on the way
        // back.
        float s = std::sin(a) * (1 - runAmount) + std::sin(r) * runAmount;
        float lift =
            std::max(std::cos(a), 0.0f) * (1 - runAmount) + std::max(std::cos(r), 0.0f) * runAmount;
        // The upper segment swings the whole leg, the next one folds by `lift`, and those further
        // down turn back by half as much.
        if (b.upper)
            out.bones[i] = pitch(-swing * s);
        else if (b.chainIndex == 1)
            out.bones[i] = pitch(bend * lift); // the foot folds back as the leg swings forward
        else
            out.bones[i] = pitch(-bend * 0.5f * lift);
    }
}

SkeletonPose Skeleton::gait(const PoseInput& in, bool run) const {
    SkeletonPose out = SkeletonPose::rest(bones_.size());
    const Stride& k = run ? kRun : kWalk;
    float a = kTwoPi * in.phase;
    float height = bones_.empty() ? 1 : bones_.front().head.y;
    // A run rises once in a cycle, a walk twice, once for each half. With the root 0.9 high that
    // is 0.045 up and down for a run and about 0.011 for a walk.
    out.offset.y = run ? k.bob * height * std::sin(a) : k.bob * height * std::cos(2 * a);
    // Two-legged bodies also twist by up to 3 degrees to either side; four-legged ones only rock.
    out.turn =
        pitch(k.rock * std::sin(a + 0.6f)) * (quadruped_ ? Quat(1, 0, 0, 0) : yaw(3 * std::sin(a)));
    addLegs(in, out, run ? 1.0f : 0.0f);
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneInfo& b = bones_[i];
        switch (b.role) {
        case BoneRole::Neck:
            // Only the first neck bone turns; the others follow through their parent in skin().
            if (b.chainIndex == 0)
                out.bones[i] = pitch(run ? -8 + 5 * std::sin(a) : 4 * std::sin(2 * a));
            break;
        case BoneRole::Tail:
            // Each bone of the tail is 0.7 radians further on than the one before, so the sway
            // travels along it. In a run the first three are also pitched by -12, -6 and -4
            // degrees.
            out.bones[i] = yaw((run ? 6.0f : 10.0f) * std::sin(a + b.chainIndex * 0.7f)) *
                           pitch(run ? -12.0f / float(b.chainIndex + 1) : 0.0f);
            break;
        case BoneRole::Arm:
            // The two arms are half a cycle apart, and each swings against the leg on its own
            // side.
            out.bones[i] = pitch(12 * std::sin(a + (b.side < 0 ? 0 : 3.14159f)));
            break;
        case BoneRole::Spine: // the chest sways against the hips
            out.bones[i] = yaw(-4 * std::sin(a));
            break;
        default:
            break;
        }
    }
    return out;
}

SkeletonPose Skeleton::pose(const PoseInput& in) const {
    const std::size_t n = bones_.size();
    switch (in.kind) {
    case PoseKind::Walk:
    case PoseKind::Run:
        // Both gaits are built at the same phase, so the blend mixes matching moments of the
        // cycle.
        return SkeletonPose::blend(gait(in, false), gait(in, true), in.runBlend);
    case PoseKind::Idle:
    // Both poses are filled in one pass, because an idle four-legged animal blends between them.
    case PoseKind::Graze: {
        SkeletonPose idle = SkeletonPose::rest(n);
        SkeletonPose graze = idle;
        float t = in.time;
        idle.offset.y = 0.004f * std::sin(t * 2.1f);
        for (std::size_t i = 0; i < n; ++i) {
            const BoneInfo& b = bones_[i];
            if (b.role == BoneRole::Neck && b.chainIndex == 0) {
                // The two sines have unlike rates, so the look about does not soon repeat itself.
                idle.bones[i] = yaw(12 * std::sin(t * 0.37f)) * pitch(-4 + 3 * std::sin(t * 0.23f));
                graze.bones[i] = pitch(quadruped_ ? 95 : 40);
            } else if (b.role == BoneRole::Head) {
                graze.bones[i] = pitch((quadruped_ ? 35 : 20) + 4 * std::sin(t * 9));
            } else if (b.role == BoneRole::Ear) {
                // The ear moves only in the positive half of its sine and rests in the other. The
                // side mirrors the roll and shifts the timing, so the ears do not twitch together.
                idle.bones[i] = roll(b.side * 10 * std::max(std::sin(t * 1.3f + b.side), 0.0f));
                graze.bones[i] = idle.bones[i];
            } else if (b.role == BoneRole::Tail) {
                idle.bones[i] = yaw(8 * std::sin(t * 1.1f + b.chainIndex * 0.6f));
                graze.bones[i] = idle.bones[i];
            } else if (b.role == BoneRole::Leg && b.front && b.upper) {
                graze.bones[i] = pitch(-6); // fore legs reach forward as the head goes down
            }
        }
        graze.turn = pitch(quadruped_ ? 4 : 10);
        if (in.kind == PoseKind::Graze) return graze;
        // Standing four-legged animals look about and now and then lower their heads to the
        // grass; two-legged hunters only look about.
        if (!quadruped_) return idle;
        // The head stays up while the sine is below 0.35 and is fully down from about 0.68. A sine
        // of 0.5 gives 0.45, eased to about 0.43. The whole round takes about 30 seconds.
        float grazing = smooth((std::sin(t * 0.21f + 1.3f) - 0.35f) * 3);
        return SkeletonPose::blend(idle, graze, grazing);
    }
    case PoseKind::Attack: {
        SkeletonPose out = SkeletonPose::rest(n);
        // The strike repeats every second for as long as the pose lasts. The squared sine is 0 at
        // both ends, so the rounds join smoothly: 1.25 seconds gives a cycle of 0.25 and half a
        // strike.
        float cycle = in.seconds - std::floor(in.seconds);
        float strike = std::pow(std::sin(3.14159f * cycle), 2.0f);
        float height = bones_.empty() ? 1 : bones_.front().head.y;
        out.offset.z = 0.12f * height * strike;
        out.turn = pitch((quadruped_ ? 4 : 12) * strike);
        for (std::size_t i = 0; i < n; ++i) {
            const BoneInfo& b = bones_[i];
            if (b.role == BoneRole::Spine)
                out.bones[i] = pitch(8 * strike); // hunch into the strike
            else if (b.role == BoneRole::Neck && b.chainIndex == 0)
                out.bones[i] = pitch(25 * strike);
            else if (b.role == BoneRole::Head)
                out.bones[i] = pitch(-12 * strike);
            else if (b.role == BoneRole::Jaw)
                out.bones[i] = pitch(35 * strike);
            else if (b.role == BoneRole::Arm)
                out.bones[i] = pitch(-30 * strike);
            else if (b.role == BoneRole::Leg && b.upper)
                out.bones[i] = pitch((b.front ? -14.0f : 8.0f) * strike);
        }
        return out;
    }
    case PoseKind::Dead: {
        SkeletonPose out = SkeletonPose::rest(n);
        // After 0.6 seconds the fall stays at 1 and the body lies still. The roll and the drop
        // share this value, so the body reaches the ground just as it lies flat; at 0.3 seconds it
        // has rolled 45 degrees.
        float fall = smooth(in.seconds / 0.6f);
        out.turn = roll(90 * fall);
        out.offset.y = -lieDrop_ * fall;
        for (std::size_t i = 0; i < n; ++i) {
            const BoneInfo& b = bones_[i];
            if (b.role == BoneRole::Neck && b.chainIndex == 0)
                out.bones[i] = pitch(25 * fall);
            else if (b.role == BoneRole::Jaw)
                out.bones[i] = pitch(12 * fall);
            else if (b.role == BoneRole::Leg && b.upper)
                out.bones[i] = pitch((b.front ? -12.0f : 14.0f) * fall);
            else if (b.role == BoneRole::Leg)
                out.bones[i] = pitch(18 * fall);
        }
        return out;
    }
    case PoseKind::Fire: {
        // Recoil: the weapon kicks back and its muzzle rises, then settles.
        SkeletonPose out = SkeletonPose::rest(n);
        // The kick is strongest at once, about 0.37 after 0.1 seconds and under 0.01 at half a
        // second, where cutting it to 0 does not show.
        float kick = in.seconds < 0.5f ? std::exp(-in.seconds * 10) : 0;
        out.offset.z = -0.05f * kick;
        out.turn = pitch(-7 * kick);
        return out;
    }
    case PoseKind::Reload: {
        SkeletonPose out = SkeletonPose::rest(n);
        // Half a sine over 1.5 seconds: the tilt is greatest at 0.75, and the clamp keeps the
        // model level once it is over.
        float tilt = std::sin(3.14159f * std::clamp(in.seconds / 1.5f, 0.0f, 1.0f));
        out.turn = roll(28 * tilt) * pitch(12 * tilt);
        out.offset.y = -0.03f * tilt;
        return out;
    }
    }
    return SkeletonPose::rest(n);
}

void Skeleton::skin(const SkeletonPose& pose, std::vector<Mat4>& out) const {
    out.resize(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneInfo& b = bones_[i];
        // A pose with fewer bones than the skeleton leaves the remaining ones unturned.
        Quat r = i < pose.bones.size() ? pose.bones[i] : Quat(1, 0, 0, 0);
        // Read from right to left: move the head to the origin, turn, move it back. The head
        // itself therefore stays where it was.
        Mat4 local =
            glm::translate(Mat4(1), b.head) * glm::mat4_cast(r) * glm::translate(Mat4(1), -b.head);
        // Only a bone without a parent takes the shift and turn of the whole model; the rest
        // inherit them through the parent's matrix, which is already finished by then.
        if (b.parent < 0)
            out[i] = glm::translate(Mat4(1), pose.offset) * glm::translate(Mat4(1), b.head) *
                     glm::mat4_cast(pose.turn) * glm::translate(Mat4(1), -b.head) * local;
        else
            out[i] = out[std::size_t(b.parent)] * local;
    }
}

} // namespace render::models
