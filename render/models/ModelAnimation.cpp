/*
 * Turns what an animator asks for into a pose that runs on smoothly from frame to frame. skin()
 * lets the ragdoll answer first and otherwise goes through poseOf(), which picks the pose kind,
 * updates the model's entry, has the Skeleton build the pose and fades it in from the one last
 * shown. Entries are keyed by the model's address, so prune() has to drop those whose model is
 * gone.
 */
#include "render/models/ModelAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace render::models {

namespace {

// Finds the words anywhere inside the text. Only the text is lowered, so the words must be given
// in lower case.
bool has(std::string text, std::initializer_list<std::string_view> words) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (std::string_view w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

// Metres per second the model's ground moves under it, or the cycle's own speed.
float groundSpeed(const engine::SkinnedModel& model, PoseKind kind, const engine::Gait& gait) {
    const auto* agent = model.object().getInParent<engine::NavAgent>();
    if (agent && agent->enabled() && agent->hasPath() && !agent->isStopped && agent->speed > 0)
        return agent->speed;
    return kind == PoseKind::Run ? gait.runSpeed : gait.walkSpeed;
}

} // namespace

std::optional<PoseKind> poseKindOf(const engine::Animator& a) {
    // The first bool that is set wins, so an animal with both Die and Run set is Dead.
    static const std::pair<const char*, PoseKind> kBools[] = {
        {"Die", PoseKind::Dead},  {"Attack", PoseKind::Attack}, {"Run", PoseKind::Run},
        {"Walk", PoseKind::Walk}, {"Graze", PoseKind::Graze},   {"Idle", PoseKind::Idle}};
    for (auto [name, kind] : kBools)
        if (a.getBool(name)) return kind;
    const std::string& state = a.currentState();
    // The order matters here too: "Death" also contains "eat", so Dead has to be tested before
    // Graze.
    if (has(state, {"die", "dead", "death"})) return PoseKind::Dead;
    if (has(state, {"attack", "bite", "strike"})) return PoseKind::Attack;
    if (has(state, {"run", "flee", "charge"})) return PoseKind::Run;
    if (has(state, {"walk", "patrol"})) return PoseKind::Walk;
    if (has(state, {"graz", "eat"})) return PoseKind::Graze;
    if (has(state, {"idle"})) return PoseKind::Idle;
    if (has(state, {"fire", "shoot"})) return PoseKind::Fire;
    if (has(state, {"reload"})) return PoseKind::Reload;
    return std::nullopt;
}

SkeletonPose ModelAnimation::poseOf(const engine::SkinnedModel& model,
                                    const engine::ModelDescription& d, const Skeleton& skeleton,
                                    double gameTime) {
    const auto* animator = model.object().getInParent<engine::Animator>();
    std::optional<PoseKind> kind = animator ? poseKindOf(*animator) : std::nullopt;
    if (!kind) return SkeletonPose::rest(skeleton.boneCount());
    auto [it, fresh] = entries_.try_emplace(&model);
    Entry& e = it->second;
    // The key is only an address, which a new model may take over from a dead one. The entry's Ref
    // tells them apart, and the entry then starts afresh.
    if (fresh || e.model.get() != &model) {
        e = Entry{};
        e.model = engine::Ref<engine::SkinnedModel>(const_cast<engine::SkinnedModel*>(&model));
        e.kind = *kind;
        e.since = e.last = gameTime;
        // Spread the strides of a herd, so that it does not walk in step.
        e.phase = float(animator->slot() % 7) / 7.0f;
    }
    // A state played again from its start (a second shot) begins its pose again.
    float played = animator->normalizedTime();
    bool replayed = !fresh && played < e.played;
    e.played = played;
    // The fade starts from the pose last shown, even one that was itself half faded, so quick
    // changes of state make no jump.
    if (e.kind != *kind) {
        e.from = e.shown;
        e.fadeSince = gameTime;
        e.kind = *kind;
        e.since = gameTime;
    } else if (replayed) {
        e.since = gameTime;
    }
    float dt = float(std::max(gameTime - e.last, 0.0));
    e.last = gameTime;
    PoseInput in;
    in.kind = e.kind;
    in.seconds = float(gameTime - e.since);
    in.time = float(gameTime) + e.phase * 11;
    if (e.kind == PoseKind::Walk || e.kind == PoseKind::Run) {
        const engine::Gait& g = d.gait;
        float speed = groundSpeed(model, e.kind, g);
        // With a walk of 1 m/s, a run of 5 and a speed of 3, toRun is 0.5, which gives a runBlend
        // of 0.25 for Walk and 0.75 for Run. The two kinds meet at 0.5.
        float toRun = std::clamp((speed - g.walkSpeed) / std::max(g.runSpeed - g.walkSpeed, 0.01f),
                                 0.0f, 1.0f);
        in.runBlend = e.kind == PoseKind::Run ? 0.5f + 0.5f * toRun : 0.5f * toRun;
        // A stride of 1.2 m at runBlend 0.25 and scale 1 becomes 1.5 m, so 0.3 m of ground moves
        // the phase on by 0.2 of a cycle.
        float stride = g.stride * (1 + in.runBlend) * std::max(model.scale, 0.01f);
        e.phase = std::fmod(e.phase + dt * speed / stride, 1.0f);
    }
    in.phase = e.phase;
    SkeletonPose pose = skeleton.pose(in);
    // A negative fadeSince means that no fade is running.
    if (e.fadeSince >= 0) {
        float t = float(gameTime - e.fadeSince) / kFadeSeconds;
        if (t >= 1)
            e.fadeSince = -1;
        else
            pose = SkeletonPose::blend(e.from, pose, t);
    }
    e.shown = pose;
    return pose;
}

void ModelAnimation::skin(const engine::SkinnedModel& model, const engine::ModelDescription& d,
                          const Skeleton& skeleton, double gameTime,
                          const engine::Mat4& modelToWorld, std::vector<engine::Mat4>& out) {
    // While the ragdoll supplies the matrices, poseOf() is not called and the model's entry stays
    // as it was.
    if (ragdolls_.skin(model, d, modelToWorld, out)) return;
    skeleton.skin(poseOf(model, d, skeleton, gameTime), out);
}

void ModelAnimation::prune() {
    ragdolls_.prune();
    std::erase_if(entries_, [](const auto& kv) { return kv.second.model.get() != kv.first; });
}

} // namespace render::models
