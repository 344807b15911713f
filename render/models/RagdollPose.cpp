/*
 * Turns the present placement of a model's rigid bodies into one matrix per bone. skin() gets the
 * bone-to-body table from entryOf(), which builds it once per model and keeps it, then measures
 * how far each body has moved from its rest placement. prune() drops the tables whose model is
 * gone.
 */
#include "render/models/RagdollPose.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RagdollJoint.h"

namespace render::models {

using engine::Mat4;

RagdollPose::Entry& RagdollPose::entryOf(const engine::SkinnedModel& model,
                                         const engine::ModelDescription& d) {
    auto [it, fresh] = entries_.try_emplace(&model);
    Entry& e = it->second;
    // An address can be reused by another model, so the entry counts only if its reference still
    // yields this one and the bone count agrees.
    if (!fresh && e.model.get() == &model && e.bodyOfBone.size() == d.bones.size()) return e;
    e = Entry{};
    e.model = engine::Ref<engine::SkinnedModel>(const_cast<engine::SkinnedModel*>(&model));
    std::vector<engine::RigidBody*> bodies;
    model.object().getAllInChildren(bodies);
    for (const engine::Bone& bone : d.bones) {
        // Parents must come before their children in d.bones, as the parent's result is read here.
        // A tail bone without a body, under a hip on body 0, gets 0 too.
        int found = bone.parent >= 0 ? e.bodyOfBone[std::size_t(bone.parent)] : -1;
        for (engine::RigidBody* body : bodies)
            if (&body->object() != &model.object() && body->object().name() == bone.name) {
                found = int(e.bodies.size());
                e.bodies.emplace_back(body);
                break;
            }
        e.bodyOfBone.push_back(found);
    }
    return e;
}

bool RagdollPose::skin(const engine::SkinnedModel& model, const engine::ModelDescription& d,
                       const Mat4& modelToWorld, std::vector<Mat4>& out) {
    Entry& e = entryOf(model, d);
    // A living animal's bones are kinematic: most models leave here at once.
    bool falling = false;
    for (const auto& body : e.bodies)
        falling =
            falling || (body && !body->isKinematic && engine::simulatedCollider(body->object()));
    if (!falling) return false;
    // A body's move from where it lay in the standing animal, in the model's space.
    const Mat4 worldToModel = glm::inverse(modelToWorld);
    // A body that no longer exists keeps the identity, so its bones stay as in the standing
    // animal.
    std::vector<Mat4> moved(e.bodies.size(), Mat4(1));
    for (std::size_t i = 0; i < e.bodies.size(); ++i) {
        const engine::RigidBody* body = e.bodies[i].get();
        if (!body) continue;
        const engine::SceneObject& o = body->object();
        Mat4 parent = o.parent() ? o.parent()->localToWorld() : Mat4(1);
        Mat4 rest = parent * body->restInParent();
        // Read from the right: model to world, into the body's frame at rest, out by its present
        // placement, back to the model. A body still at rest gives the identity.
        moved[i] = worldToModel * o.localToWorld() * glm::inverse(rest) * modelToWorld;
    }
    out.resize(d.bones.size());
    for (std::size_t b = 0; b < d.bones.size(); ++b) {
        int body = e.bodyOfBone[b];
        out[b] = body >= 0 ? moved[std::size_t(body)] : Mat4(1);
    }
    return true;
}

void RagdollPose::prune() {
    std::erase_if(entries_, [](const auto& kv) { return kv.second.model.get() != kv.first; });
}

} // namespace render::models
