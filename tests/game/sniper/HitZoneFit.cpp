/*
 * Compares an animal's box zones with its meshed model and returns the misfits as lines of text.
 * Zones are gathered and checked against the ground and each other first; then each model's
 * vertices are sorted by the bones that move them and measured against those zones. Everything is
 * brought into the animal's own space, so where it stands and faces in the world does not matter.
 * All steps append to one shared list, and the animal's name is put before each line at the end.
 */
#include "tests/game/sniper/HitZoneFit.h"

#include "engine/graphics/ModelLibrary.h"
#include "engine/graphics/ModelMesher.h"
#include "engine/graphics/SkinnedModel.h"
#include "engine/physics/BoxCollider.h"
#include "game/sniper/DeerBodyPart.h"

#include <array>
#include <cstdio>

namespace sniper_test {

using namespace engine;
using game::DeerParts;

namespace {

constexpr float kSlack = 0.02f;           // a shot this near a zone's face counts as aimed at it
constexpr float kGroundClearance = 0.03f; // zones end this high above the feet
constexpr float kZoneGap = 0.01f;         // and this far from one another
// This comes to 0.01 m. The lowest zone may end at 0.03 m and a vertex may lie 0.02 m from it, so
// anything below 0.01 m could fail even with correct zones.
constexpr float kInTheGrass = kGroundClearance - kSlack; // hooves below this are not aimed at
constexpr float kOwnShare = 0.75f; // of a vertex's weight on one group's bones: it moves with them

// The values index the name table, the part table and the tallies, so a new group needs an entry
// in each, at the same place and before kGroups, which is the count.
enum Group { Legs, Body, Neck, Head, kGroups };
constexpr const char* kGroupNames[kGroups] = {"legs", "body", "neck", "head"};
// The zone a shot at each group must strike: the neck counts as the body.
constexpr DeerParts kPartOf[kGroups] = {DeerParts::Legs, DeerParts::Body, DeerParts::Body,
                                        DeerParts::Head};

// The group of a bone is that of its nearest ancestor with a role.
Group groupOf(const ModelDescription& d, int bone) {
    for (; bone >= 0; bone = d.bones[std::size_t(bone)].parent) {
        switch (d.bones[std::size_t(bone)].role) {
        case BoneRole::Leg:
        case BoneRole::Arm:
            return Legs;
        case BoneRole::Neck:
            return Neck;
        case BoneRole::Head:
        case BoneRole::Jaw:
        case BoneRole::Ear:
            return Head;
        case BoneRole::Body:
        case BoneRole::Spine:
        case BoneRole::Tail:
            return Body;
        case BoneRole::None:
            break;
        }
    }
    // A negative parent index ends the walk; a chain with no role up to its root counts as body.
    return Body;
}

// A box zone in the animal's space.
struct Zone {
    const SceneObject* object;
    DeerParts part;
    // Both directions are kept because distance needs to go into the box and back. toAnimal must
    // stay declared before fromAnimal: members are initialised in order of declaration, and the
    // second is the inverse of the first.
    Mat4 toAnimal, fromAnimal;
    Vec3 center, half;
    // Starting inside out, with min above max, lets the first corner set both.
    Vec3 min{1e9f}, max{-1e9f}; // the box around it

    Zone(const SceneObject& o, DeerParts p, const BoxCollider& box, const Mat4& animalFromWorld)
        : object(&o), part(p), toAnimal(animalFromWorld * o.localToWorld()),
          fromAnimal(glm::inverse(toAnimal)), center(box.center), half(box.size * 0.5f) {
        for (int corner = 0; corner < 8; ++corner) {
            // Each of the three low bits picks a side on one axis: corner 5, binary 101, gives (1,
            // -1, 1).
            Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            Vec3 at = toAnimal * Vec4(center + sign * half, 1);
            min = glm::min(min, at);
            max = glm::max(max, at);
        }
    }
    // Clamping is simple in the box's own space, where its faces follow the axes. The nearest
    // point is then taken back so that the length is in the animal's units, whatever the scale of
    // the zone. A point inside gives zero, apart from rounding.
    float distance(Vec3 p) const {
        Vec3 local = Vec3(fromAnimal * Vec4(p, 1)) - center;
        Vec3 nearest = glm::clamp(local, -half, half) + center;
        return glm::distance(Vec3(toAnimal * Vec4(nearest, 1)), p);
    }
};

std::vector<Zone> zonesOf(const SceneObject& animal, const Mat4& animalFromWorld,
                          std::vector<std::string>& faults) {
    std::vector<game::DeerBodyPart*> parts;
    animal.getAllInChildren(parts);
    std::vector<Zone> zones;
    for (const game::DeerBodyPart* part : parts) {
        const auto* box = part->object().get<BoxCollider>();
        // A zone without a box is reported and left out, so the later checks only see zones that
        // have a shape.
        if (!box)
            faults.push_back("zone " + part->object().name() + " has no box collider");
        else
            zones.emplace_back(part->object(), part->Part, *box, animalFromWorld);
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const Zone& a = zones[i];
        if (a.min.y < kGroundClearance - 1e-4f)
            faults.push_back("zone " + a.object->name() + " reaches down to " +
                             std::to_string(a.min.y) + " m, nearer the ground than " +
                             std::to_string(kGroundClearance));
        for (std::size_t j = i + 1; j < zones.size(); ++j) {
            const Zone& b = zones[j];
            // On each axis the gap is positive when the boxes are apart and negative when they
            // overlap. One separating axis is enough, so the largest gap decides: gaps of -0.2,
            // 0.005 and -0.1 give 0.005, which is a fault. These are the boxes around the zones,
            // so two tilted zones can be reported although their own faces lie further apart.
            Vec3 gaps = glm::max(a.min - b.max, b.min - a.max);
            if (std::max({gaps.x, gaps.y, gaps.z}) < kZoneGap - 1e-4f)
                faults.push_back("zones " + a.object->name() + " and " + b.object->name() +
                                 " are closer than " + std::to_string(kZoneGap) + " m");
        }
    }
    if (zones.empty()) faults.push_back("no hit zones");
    return zones;
}

// Vertices of one group that miss every zone, or lie nearest a zone of another part.
struct GroupTally {
    // owned counts the vertices near a zone that clearly belong to their group, and wrong is a
    // part of those. The spots keep the first example of each fault.
    int vertices = 0, owned = 0, outside = 0, wrong = 0;
    Vec3 outsideAt{0}, wrongAt{0};
    DeerParts wrongPart{};
};

void checkModel(const SkinnedModel& model, const ModelDescription& description,
                const MeshedModel& mesh, const std::vector<Zone>& zones,
                const Mat4& animalFromWorld, std::vector<std::string>& faults) {
    // The model's scale is applied to a vertex first, then its place in the world, then the step
    // into the animal's space.
    const Mat4 toAnimal =
        animalFromWorld * glm::scale(model.object().localToWorld(), Vec3(model.scale));
    std::vector<Group> groups(description.bones.size());
    for (std::size_t b = 0; b < groups.size(); ++b)
        groups[b] = groupOf(description, int(b));

    std::array<GroupTally, kGroups> tally{};
    for (const ModelVertex& v : mesh.lods.front().vertices) {
        Vec3 p = toAnimal * Vec4(v.position, 1);
        if (p.y < kInTheGrass) continue;
        // Weights are bytes out of 255, summed by group because several bones can belong to one.
        // Weights of 128 and 64 on two leg bones and 63 on a body bone give the legs 192 / 255,
        // about 0.753, just enough to own the vertex.
        std::array<float, kGroups> share{};
        for (std::size_t k = 0; k < 4; ++k)
            share[groups[v.bones[k]]] += v.weights[k] / 255.0f;
        // On a tie the group that comes first in the enum wins.
        auto g = Group(std::max_element(share.begin(), share.end()) - share.begin());
        const Zone* nearest = nullptr;
        float distance = 1e9f;
        for (const Zone& zone : zones)
            if (float d = zone.distance(p); d < distance) {
                distance = d;
                nearest = &zone;
            }
        GroupTally& t = tally[g];
        ++t.vertices;
        // With no zones the distance stays at 1e9, so the vertex is counted as outside here and
        // the null nearest is never read below.
        if (distance > kSlack) {
            if (t.outside++ == 0) t.outsideAt = p;
            continue;
        }
        if (share[g] < kOwnShare) continue; // where two groups meet, either zone will do
        ++t.owned;
        // The count rises only when the part differs, since the right side is skipped otherwise;
        // the block then runs for the first such vertex alone.
        if (nearest->part != kPartOf[g] && t.wrong++ == 0) {
            t.wrongAt = p;
            t.wrongPart = nearest->part;
        }
    }
    for (int g = 0; g < kGroups; ++g) {
        const GroupTally& t = tally[g];
        const std::string group = std::string(kGroupNames[g]) + " of " + description.name;
        // A group without vertices would otherwise pass with nothing checked. The neck may be
        // empty.
        if (t.vertices == 0 && g != Neck)
            faults.push_back("no vertices of the " + group + " were found");
        if (t.outside)
            faults.push_back(std::to_string(t.outside) + " of " + std::to_string(t.vertices) +
                             " vertices of the " + group + " lie outside every zone, e.g. " +
                             spot(t.outsideAt));
        if (t.wrong)
            faults.push_back(std::to_string(t.wrong) + " of " + std::to_string(t.owned) +
                             " vertices that move with the " + group + " lie nearest a " +
                             enumName(t.wrongPart) + " zone, e.g. " + spot(t.wrongAt));
    }
}

} // namespace

std::vector<std::string> hitZoneFaults(World& world, const SceneObject& animal) {
    static ModelMeshCache meshes; // one per test run, so each model is read once
    const Mat4 animalFromWorld = glm::inverse(animal.localToWorld());
    std::vector<std::string> faults;
    // Zones come first because every model is measured against the same set, which points into the
    // animal and must not outlive it.
    std::vector<Zone> zones = zonesOf(animal, animalFromWorld, faults);
    std::vector<SkinnedModel*> models;
    animal.getAllInChildren(models);
    if (models.empty()) faults.push_back("no model made from data");
    for (const SkinnedModel* model : models) {
        ModelHandle description = world.system<ModelLibrary>().find(model->modelName());
        checkModel(*model, *description, *meshes.get(*description), zones, animalFromWorld, faults);
    }
    for (std::string& fault : faults)
        fault = animal.name() + ": " + fault;
    return faults;
}

std::string spot(Vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

} // namespace sniper_test
