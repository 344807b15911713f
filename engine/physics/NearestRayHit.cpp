/*
 * Lets Bullet's broadphase propose bodies along the ray and measures the proposed shapes one at a
 * time, keeping the closest hit. The state lives in a callback built for a single cast, whose
 * reach shrinks with each nearer hit.
 */
#include "engine/physics/NearestRayHit.h"

#include "engine/physics/BulletMath.h"

namespace engine::physics_detail {
namespace {

class NearestAlongRay final : public btBroadphaseRayCallback {
public:
    NearestAlongRay(glm::vec3 origin, glm::vec3 direction, float length, std::uint32_t layerMask)
        : origin_(origin), direction_(direction), reach_(length), layerMask_(layerMask) {
        // What the broadphase's slab test against each node's bounds expects.
        for (int axis = 0; axis < 3; ++axis) {
            // A zero component gets a huge finite inverse, since infinity times zero in the slab
            // test would be NaN. Straight down, (0, -1, 0), gives inverses (large, -1, large) and
            // signs (0, 1, 0).
            m_rayDirectionInverse[axis] =
                direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A body on layer 3 has group 8 and passes only if the mask has that bit; returning true
        // skips the others without ending the search.
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask_) == 0)
            return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Each hit shortens the ray, so farther bodies cost a bounds check at most.
        if (const auto hit = raycastShape(*object, origin_, direction_, reach_)) {
            // The first hit counts even at full length; later ones must be strictly nearer, so of
            // two at distance 6 the first found stays.
            if (!nearest_ || hit->distance < reach_) {
                nearest_ = BodyRayHit{*hit, object};
                reach_ = hit->distance;
            }
        }
        return true;
    }

    const std::optional<BodyRayHit>& nearest() const { return nearest_; }

private:
    glm::vec3 origin_;
    glm::vec3 direction_;
    float reach_;
    std::uint32_t layerMask_;
    std::optional<BodyRayHit> nearest_;
};

} // namespace

std::optional<BodyRayHit> nearestRayHit(btBroadphaseInterface& broadphase, glm::vec3 origin,
                                        glm::vec3 direction, float length,
                                        std::uint32_t layerMask) {
    NearestAlongRay callback(origin, direction, length, layerMask);
    // The end point needs a finite length: infinity times a zero component would be NaN.
    broadphase.rayTest(bullet::toBt(origin), bullet::toBt(origin + direction * length), callback);
    return callback.nearest();
}

} // namespace engine::physics_detail
