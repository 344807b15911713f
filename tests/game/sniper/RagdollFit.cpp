/*
 * Compares an animal's ragdoll boxes with the mesh it is drawn with and returns the mismatches as
 * text. ragdollFaults pairs rigid bodies with bones by name, works out which body carries each
 * bone, and passes each pair to checkBody. There the vertices are brought into the body's own
 * space and tested two ways: the box must hold nearly all that move with its limb, and must not
 * stick out past those it carries. Faults are collected rather than ending the check at the first,
 * and get the animal's name in front at the end.
 */
#include "tests/game/sniper/RagdollFit.h"
#include "tests/game/sniper/HitZoneFit.h"

#include "engine/graphics/ModelLibrary.h"
#include "engine/graphics/ModelMesher.h"
#include "engine/graphics/SkinnedModel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

#include <cstdio>

namespace sniper_test {

using namespace engine;

namespace {

constexpr float kBoxSlack = 0.03f;  // metres a box may miss its vertices by
constexpr float kHeld = 0.9f;       // share of its bone's vertices a box must hold
constexpr float kBoneShare = 0.75f; // of a vertex's weight on one bone: it moves with it

// Whether `bone` is `body` or a segment below it of the same limb or chain (a shin below its
// thigh), which the body's box must hold too.
bool sameLimb(const ModelDescription& d, int bone, int body) {
    // Climbs from `bone` towards the root. A shin asked about its thigh differs from it but shares
    // its role, so the climb goes on and finds the thigh. A bone of another role is refused at
    // once, even when it hangs somewhere below `body`.
    for (; bone >= 0; bone = d.bones[std::size_t(bone)].parent) {
        if (bone == body) return true;
        if (d.bones[std::size_t(bone)].role != d.bones[std::size_t(body)].role) return false;
    }
    return false;
}

void checkBody(const RigidBody& body, const SkinnedModel& model, const ModelDescription& d,
               const MeshedModel& mesh, const std::vector<int>& carried, int bone,
               std::vector<std::string>& faults) {
    const std::string name = body.object().name();
    const auto* box = body.object().get<BoxCollider>();
    if (!box) {
        faults.push_back("body " + name + " has no box collider");
        return;
    }
    // Takes a vertex from model space, with the model's scale applied, to the world and from there
    // into the body's space, where the box is aligned with the axes and can be tested by plain
    // comparison.
    const Mat4 toBody = glm::inverse(body.object().localToWorld()) *
                        glm::scale(model.object().localToWorld(), Vec3(model.scale));
    const Vec3 half = box->size * 0.5f;
    int own = 0, held = 0;
    // The extremes start inside out, so the first vertex counted replaces both.
    Vec3 low(1e9f), high(-1e9f), missed(0);
    for (const ModelVertex& v : mesh.lods.front().vertices) {
        float share = 0, carriedShare = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            float w = v.weights[k] / 255.0f;
            // The two sums differ where a limb has several bodies. A shin with its own body still
            // counts towards the thigh's `share`, so the thigh's box must hold it, but not towards
            // the thigh's `carriedShare`.
            if (sameLimb(d, v.bones[k], bone)) share += w;
            if (carried[v.bones[k]] == bone) carriedShare += w;
        }
        Vec3 p = Vec3(toBody * Vec4(v.position, 1)) - box->center;
        // Half the weight is enough here, less than kBoneShare, so vertices around a joint widen
        // the allowed extent without having to be held. Vertices below the ground count too, as
        // they are skipped only afterwards.
        if (carriedShare >= 0.5f) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // Hooves sink a little into the ground, which the boxes stand on.
        if (share < kBoneShare || v.position.y < 0) continue;
        ++own;
        if (glm::all(glm::lessThanEqual(glm::abs(p), half + kBoxSlack)))
            ++held;
        else
            missed = p;
    }
    // With no vertices the share test below would compare 0 with 0 and pass, so this case is
    // reported by itself.
    if (own == 0) {
        faults.push_back("no vertices move with the bone " + name + " of " + d.name);
        return;
    }
    // Of 100 vertices, 90 held will do and 89 will not. The spot named is the last one missed, not
    // the farthest.
    if (float(held) < kHeld * float(own))
        faults.push_back("body " + name + " holds " + std::to_string(held) + " of the " +
                         std::to_string(own) + " vertices of its bone, missing e.g. " +
                         spot(missed) + " from its centre");
    // If the model reaches to -0.45 on an axis, a box side at -0.47 is within the slack and one at
    // -0.50 is a fault. The loop stops at the first such axis, so a body gets at most one line of
    // this kind.
    for (int axis = 0; axis < 3; ++axis)
        if (-half[axis] < low[axis] - kBoxSlack || half[axis] > high[axis] + kBoxSlack) {
            faults.push_back("body " + name + " reaches beyond the model along " +
                             std::string(1, "xyz"[axis]) + ": box " + spot(-half) + " to " +
                             spot(half) + ", model " + spot(low) + " to " + spot(high));
            break;
        }
}

} // namespace

std::vector<std::string> ragdollFaults(World& world, const SceneObject& animal) {
    static ModelMeshCache meshes; // one per test run, so each model is read once
    std::vector<std::string> faults;
    std::vector<SkinnedModel*> models;
    animal.getAllInChildren(models);
    if (models.size() != 1) faults.push_back("not one model made from data");
    for (const SkinnedModel* model : models) {
        ModelHandle d = world.system<ModelLibrary>().find(model->modelName());
        std::vector<RigidBody*> bodies;
        model->object().getAllInChildren(bodies);
        if (bodies.empty()) faults.push_back("no ragdoll bodies under the model");
        // Which body each bone moves with: its own, else its parent's.
        std::vector<int> carried(d->bones.size(), -1);
        std::vector<const RigidBody*> ofBone(d->bones.size(), nullptr);
        for (const RigidBody* body : bodies) {
            int bone = -1;
            for (std::size_t b = 0; b < d->bones.size(); ++b)
                if (d->bones[b].name == body->object().name()) bone = int(b);
            if (bone < 0)
                faults.push_back("body " + body->object().name() + " is named after no bone of " +
                                 d->name);
            else
                ofBone[std::size_t(bone)] = body;
        }
        // A single pass is enough as long as parents come before their children in the bone list,
        // because the parent's entry is read here as already filled. With a body on the thigh
        // alone, the shin takes the thigh's index and a bone below the shin takes it from there.
        // Bones with no body above them stay at -1.
        for (std::size_t b = 0; b < d->bones.size(); ++b)
            carried[b] = ofBone[b]                 ? int(b)
                         : d->bones[b].parent >= 0 ? carried[std::size_t(d->bones[b].parent)]
                                                   : -1;
        const MeshedModel& mesh = *meshes.get(*d);
        for (std::size_t b = 0; b < d->bones.size(); ++b)
            if (ofBone[b]) checkBody(*ofBone[b], *model, *d, mesh, carried, int(b), faults);
    }
    for (std::string& fault : faults)
        fault = animal.name() + ": " + fault;
    return faults;
}

} // namespace sniper_test
