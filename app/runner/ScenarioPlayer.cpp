/*
 * Runs a list of scenario steps against a world, one after another, on the caller's thread. Each
 * step passes through run, which counts it and dispatches on its variant type; steps that take
 * time call frame_ until the world's clock or a frame count says they are done. Outcomes leave by
 * three routes: a failed expect sets failed_ and goes on, stop records the failure and throws
 * Stopped, which play turns into false, and a step that cannot be carried out throws RunError past
 * play to the caller. Nested repeats go through run again, so the same counters and exceptions
 * cover them.
 */
#include "app/runner/ScenarioPlayer.h"

#include "app/controls/Shortcuts.h"
#include "app/runner/Conditions.h"
#include "app/runner/Lookup.h"
#include "app/runner/NamedTargets.h"
#include "app/runner/RunError.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/WorldSettings.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

#include <cmath>

namespace runner {

using namespace engine;

namespace {

// The argument of a call step as the operation's kind; nullopt when it does not fit. Numbers
// out of their kind's range throw FieldError.
std::optional<OpArg> toArg(const OperationInfo& op, const std::optional<Json>& arg,
                           const Lookup& lookup) {
    // A missing argument fits only an operation that takes none, and then the result is an engaged
    // optional holding an empty OpArg, which the caller can tell from nullopt.
    if (!arg) return op.arg == ArgKind::None ? std::optional<OpArg>(OpArg{}) : std::nullopt;
    const Json& v = *arg;
    switch (op.arg) {
    case ArgKind::None:
        return std::nullopt;
    case ArgKind::Int:
        if (v.is_number_integer()) return OpArg{codec::integer(v)};
        return std::nullopt;
    // Whole numbers are accepted here too: 3 fits a Float, while 3.5 does not fit an Int.
    case ArgKind::Float:
        if (v.is_number()) return OpArg{codec::number(v)};
        return std::nullopt;
    case ArgKind::Bool:
        if (v.is_boolean()) return OpArg{v.get<bool>()};
        return std::nullopt;
    case ArgKind::String:
        if (v.is_string()) return OpArg{v.get<std::string>()};
        return std::nullopt;
    case ArgKind::Object:
        // The string is looked up as an object path and doubles as the target's text. A path that
        // finds no object counts as an argument that does not fit.
        if (v.is_string())
            if (SceneObject* o =
                    lookup
                        .resolve(Target{v.get<std::string>(), {}, {}, v.get<std::string>(), {}, {}})
                        .object)
                return OpArg{o};
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The caller's frame is wrapped so that every frame run from here resets stepsSinceFrame_, once
// the frame has returned. The lambda captures this, so the player must stay at the address it was
// built at.
ScenarioPlayer::ScenarioPlayer(World& world, std::function<void()> frame,
                               std::function<void()> betweenSteps)
    : world_(world), trace_(world.system<Trace>()), frame_([this, frame = std::move(frame)] {
          frame();
          stepsSinceFrame_ = 0;
      }),
      betweenSteps_(std::move(betweenSteps)) {}

// True means only that the steps ran to the end; a failed expect on the way shows in failed()
// alone. RunError is not caught here.
bool ScenarioPlayer::play(const Steps& steps) {
    try {
        for (const Step& s : steps)
            run(s);
        return true;
    } catch (const Stopped&) {
        return false;
    }
}

// The count goes up before the comparison, so step 100,000 without a frame still runs and step
// 100,001 throws.
void ScenarioPlayer::countStep(const std::string& label) {
    // started_ is not reset by play, so a second play on the same player calls betweenSteps_
    // before its first step as well.
    if (started_) betweenSteps_();
    started_ = true;
    // Repeats of steps that take no time would otherwise spin (and record) without end.
    if (++stepsSinceFrame_ > kMostStepsWithoutFrame)
        throw RunError(label + ": " + std::to_string(kMostStepsWithoutFrame) +
                       " steps ran without a frame passing; a repeat of steps that take no " +
                       "time never ends");
}

void ScenarioPlayer::run(const Step& step) {
    countStep(step.label);
    std::visit(
        [&](const auto& action) {
            using A = std::decay_t<decltype(action)>;
            // Exactly one of these branches is compiled in for each alternative. A new kind of
            // step needs its own line here: without one it would compile, be counted and do
            // nothing.
            if constexpr (std::is_same_v<A, Wait>) wait(action, step.label);
            if constexpr (std::is_same_v<A, WaitUntil>) waitUntil(action, step.label);
            if constexpr (std::is_same_v<A, Press>) press(action, step.label);
            if constexpr (std::is_same_v<A, Hold>) hold(action, step.label);
            if constexpr (std::is_same_v<A, KeyHold>) keyHold(action, step.label);
            if constexpr (std::is_same_v<A, Call>) call(action, step.label);
            if constexpr (std::is_same_v<A, Set>) set(action, step.label);
            if constexpr (std::is_same_v<A, Aim>) aim(action, step.label);
            if constexpr (std::is_same_v<A, Axis>) axis(action, step.label);
            if constexpr (std::is_same_v<A, Touches>) touches(action, step.label);
            if constexpr (std::is_same_v<A, ChangeWorld>) changeWorld(action, step.label);
            if constexpr (std::is_same_v<A, Repeat>) repeat(action, step.label);
            if constexpr (std::is_same_v<A, Expect>) expect(action.condition, step.label);
        },
        step.action);
}

void ScenarioPlayer::namesNothing(const std::string& label, const std::string& problem) const {
    throw RunError(label + ": " + problem);
}

void ScenarioPlayer::stop(const std::string& label, const std::string& what, Json expected,
                          Json actual) {
    // Set before the throw, so failed() is already true when play returns false.
    failed_ = true;
    trace_.record("expect", {{"what", what},
                             {"expected", std::move(expected)},
                             {"actual", std::move(actual)},
                             {"ok", false},
                             {"step", label}});
    throw Stopped{};
}

void ScenarioPlayer::runFor(double seconds) {
    // The end is fixed once from the world's real clock: 0.5 s begun at 10.0 runs frames until the
    // clock reads 10.5 less kClockEpsilon. The loop relies on frame_ to advance that clock or to
    // throw.
    double end = world_.clock().real + seconds - kClockEpsilon;
    while (world_.clock().real < end)
        frame_();
}

void ScenarioPlayer::wait(const Wait& w, const std::string&) {
    runFor(w.seconds);
}

void ScenarioPlayer::waitUntil(const WaitUntil& w, const std::string& label) {
    double end = world_.clock().real + w.timeout - kClockEpsilon;
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // that comes true in the very frame that reaches the deadline still passes.
    while (!holds(w.until, world_)) {
        if (world_.clock().real >= end) {
            Json failing = Json::array();
            // Evaluated again check by check, so that the record lists only the parts that did not
            // hold.
            for (const Check& c : evaluate(w.until, world_))
                if (!c.ok) failing.push_back({{"what", c.what}, {"actual", c.actual}});
            stop(label, "wait_until", "holds within " + Json(w.timeout).dump() + " s",
                 {{"timed out", failing}});
        }
        frame_();
    }
}

void ScenarioPlayer::expect(const Condition& condition, const std::string& label) {
    for (const Check& c : evaluate(condition, world_)) {
        // Once true it stays true, and the remaining checks are still evaluated and recorded.
        failed_ = failed_ || !c.ok;
        trace_.record("expect", {{"what", c.what},
                                 {"expected", c.expected},
                                 {"actual", c.actual},
                                 {"ok", c.ok},
                                 {"step", label}});
    }
}

Button* ScenarioPlayer::pressable(const Target& target, const std::string& label,
                                  const char* step) {
    Found found = Lookup(world_).resolve(target);
    // An absent tag or name makes the caller skip the step; any other absent target throws. Past
    // these two lines found.object is not null.
    if (!found.object && nothingNamed(target, label, step)) return nullptr;
    if (!found.object) namesNothing(label, "no object " + target.text);
    // A target that resolved to a component must itself be the button; one that resolved to an
    // object is searched for its Button.
    auto* button =
        found.component ? dynamic_cast<Button*>(found.component) : found.object->get<Button>();
    if (!button) namesNothing(label, target.text + " is no button");
    std::string what = step + (" " + target.text);
    if (!button->isActiveAndEnabled() || !PanelGroup::receivesPresses(*found.object))
        stop(label, what, "a visible button", "hidden");
    if (!button->isInteractable()) stop(label, what, "an interactable button", "not interactable");
    return button;
}

void ScenarioPlayer::press(const Press& p, const std::string& label) {
    if (Button* button = pressable(p.target, label, "press")) button->click();
}

void ScenarioPlayer::hold(const Hold& h, const std::string& label) {
    Button* button = pressable(h.target, label, "hold");
    if (!button) return;
    // Held as a finger would hold it: at its centre, so a button drawn over it takes the press.
    const auto* rt = button->object().get<RectTransform>();
    if (!rt) namesNothing(label, h.target.text + " has no RectTransform to hold it by");
    Vec2 centre = rt->rect().center();
    Ui& ui = world_.system<Ui>();
    // This looks up what the press at that point would reach, before anything is pressed, so
    // stopping here leaves no press to release.
    if (ui.buttonAt(centre) != button)
        stop(label, "hold " + h.target.text, "a button on top", "covered by another");
    ui.pressDown(centre);
    holdFor(h.seconds);
    // The centre was computed before the hold, so the release goes to the point that was pressed
    // even if the button has moved since.
    ui.release(centre);
}

void ScenarioPlayer::keyHold(const KeyHold& k, const std::string&) {
    Key key = keyFromName(k.key);
    Input& input = world_.system<Input>();
    input.feedKey(key, true);
    // The window presses a key's shortcut button as the key goes down; so does the runner.
    if (auto action = controls::actionForKey(key)) controls::trigger(world_, *action);
    holdFor(k.seconds);
    // Released only after holdFor has run at least one frame with the key down.
    input.feedKey(key, false);
}

void ScenarioPlayer::holdFor(double seconds) {
    if (seconds > 0)
        runFor(seconds);
    else
        frame_(); // held for one frame at least
}

bool ScenarioPlayer::nothingNamed(const Target& t, const std::string& label,
                                  const char* step) const {
    // A tag or name may name nothing for a while (a wave between its enemies): not a fault.
    if (!isNamedTarget(t)) return false;
    log::info(label + ": nothing to " + step + " at, no active object " + t.text);
    return true;
}

void ScenarioPlayer::call(const Call& c, const std::string& label) {
    Lookup lookup(world_);
    Component* comp = lookup.first(c.on);
    if (!comp) namesNothing(label, "no live " + c.on.cls->name + " matches");
    // A method found as an operation is called directly with a converted argument; any other name
    // is started as a routine on the component.
    if (const ClassInfo* owner = operationOwner(*c.on.cls, c.method)) {
        const OperationInfo& op = *owner->operation(c.method);
        std::optional<OpArg> arg;
        try {
            arg = toArg(op, c.arg, lookup);
        } catch (const FieldError& e) {
            namesNothing(label, c.on.cls->name + "." + c.method + ": " + e.what());
        }
        // A wrong kind of argument ends here, while a number out of range arrives as a FieldError
        // above; both name the class and method.
        if (!arg)
            namesNothing(label, c.on.cls->name + "." + c.method + " takes " + argKindName(op.arg) +
                                    ", not " + (c.arg ? c.arg->dump() : std::string("nothing")));
        op.call(owner->fromComponent(comp), *arg);
        return;
    }
    auto* behaviour = dynamic_cast<Behaviour*>(comp);
    if (!behaviour || c.arg) namesNothing(label, "the routine " + c.method + " takes no argument");
    behaviour->startRoutine(c.method);
}

void ScenarioPlayer::set(const Set& s, const std::string& label) {
    Lookup lookup(world_);
    Component* comp = lookup.first(s.on);
    if (!comp) namesNothing(label, "no live " + s.on.cls->name + " matches");
    try {
        // Whatever the lookup or the write throws as a std::exception is reported as a RunError
        // with the class and field in front.
        lookup.writeField(*s.on.cls, *comp, s.field, s.value);
    } catch (const std::exception& e) {
        namesNothing(label, s.on.cls->name + "." + s.field + ": " + e.what());
    }
}

void ScenarioPlayer::aim(const Aim& a, const std::string& label) {
    Found found = Lookup(world_).resolve(a.target);
    if (!found.object && nothingNamed(a.target, label, "aim")) return;
    if (!found.object) namesNothing(label, "no object " + a.target.text);
    // The behaviour that steers the view is the first live one that knows how to aim.
    for (auto& object : world_.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (auto& comp : object->components()) {
            const ClassInfo* cls = comp->classInfo();
            const ClassInfo* owner = cls ? operationOwner(*cls, "AimAt") : nullptr;
            if (!owner || !comp->isActiveAndEnabled()) continue;
            const OperationInfo& op = *owner->operation("AimAt");
            // An AimAt that takes something other than an object is passed over, and the search
            // goes on.
            if (op.arg != ArgKind::Object) continue;
            op.call(owner->fromComponent(comp.get()), OpArg{found.object});
            // Returning at once means the loops never continue over the object and component lists
            // after the operation has run.
            return;
        }
    }
    namesNothing(label, "no active behaviour has an AimAt operation to steer the view");
}

void ScenarioPlayer::axis(const Axis& a, const std::string&) {
    Input& input = world_.system<Input>();
    for (int i = 0; i < a.frames; ++i) {
        // The values are set again before each frame, not once for the whole step. With 0 frames
        // nothing is set.
        for (auto& [name, value] : a.values)
            input.setAxis(name, value);
        frame_();
    }
}

void ScenarioPlayer::touches(const Touches& t, const std::string&) {
    Input& input = world_.system<Input>();
    input.holdTouches(t.count);
    holdFor(t.seconds);
    input.holdTouches(0);
}

void ScenarioPlayer::changeWorld(const ChangeWorld& w, const std::string& label) {
    try {
        world_.system<WorldSettings>().overlay(w.patch, label);
    } catch (const SceneError& e) {
        // The label was handed to overlay, so the message is passed on without the prefix that
        // other steps add.
        throw RunError(e.what());
    }
}

void ScenarioPlayer::repeat(const Repeat& r, const std::string& label) {
    // With times 0 neither the steps nor the until condition is looked at. Running out of rounds
    // before until holds is not a failure.
    for (int i = 0; i < r.times; ++i) {
        // A round counts even when it has no steps, or an empty repeat would spin for ever.
        if (i > 0) countStep(label);
        // Tested before each round, the first included, so a condition that already holds skips
        // the steps altogether.
        if (r.until && holds(*r.until, world_)) return;
        for (const Step& s : r.steps)
            run(s);
    }
}

} // namespace runner
