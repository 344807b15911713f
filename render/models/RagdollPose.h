#pragma once
// Poses a dead animal's model from its ragdoll. Each bone follows the rigid body named as the
// bone, else the body its parent bone follows, among the bodies under the model's object; once
// one of them is simulated, the whole model moves with its bodies, each bone kept where it lay
// on its body in the standing animal, so the carcass slumps, rolls and comes to rest with them.
#include "engine/graphics/ModelDescription.h"
#include "engine/graphics/SkinnedModel.h"
#include "engine/physics/RigidBody.h"

#include <unordered_map>
#include <vector>

namespace render::models {

class RagdollPose {
public:
    // Bone matrices (model space at rest -> posed) for a model drawn by `modelToWorld`; false,
    // with `out` untouched, while none of its bones lies on a simulated body.
    bool skin(const engine::SkinnedModel& model, const engine::ModelDescription& d,
              const engine::Mat4& modelToWorld, std::vector<engine::Mat4>& out);
    // Forgets models that are gone; call once a frame.
    void prune();

private:
    struct Entry {
        engine::Ref<engine::SkinnedModel> model;
        std::vector<engine::Ref<engine::RigidBody>> bodies;
        std::vector<int> bodyOfBone; // into bodies, -1 for a bone on none
    };
    Entry& entryOf(const engine::SkinnedModel& model, const engine::ModelDescription& d);

    std::unordered_map<const engine::SkinnedModel*, Entry> entries_;
};

} // namespace render::models
