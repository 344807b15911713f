/*
 * Implements the behaviours that scenarios drive by name and registers them for reflection. A
 * scenario step gives a component and an operation or field as text, so the strings in the
 * registration at the end must match what the scenarios write. Gadget's methods, apart from
 * Signal, pass their work to a service of the world or to the log, where a test can look for the
 * effect afterwards.
 */
#include "tests/app/Gadgets.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/trace/Trace.h"

#include <csignal>

namespace gadgets {

// Has no end of its own. The first tick comes after the first wait, not at the call, so a scenario
// that calls it and then waits 1.0 second reads ticks as 2.
Routine Counter::Tick() {
    while (true) {
        co_await wait(0.5);
        ++ticks;
    }
}

void Looker::AimAt(SceneObject* target) {
    aimedAt = target;
    object().lookAt(target->position());
}

void Looker::update() {
    Input& input = world().system<Input>();
    lookX = input.axis("Mouse X");
    // lookX is overwritten on each update while this adds up: an axis held at 2.0 for 3 frames
    // leaves 6.
    lookSum += lookX;
    touches = input.touchCount();
}

void Gadget::Save(int value) {
    world().prefs().setInt("Score", value);
}

void Gadget::SaveName(std::string value) {
    world().prefs().setString("Name", value);
}

void Gadget::Say(std::string text) {
    log::info(text);
}

void Gadget::Open(std::string url) {
    world().app().openLink(url);
}

void Gadget::Go(std::string scene) {
    world().system<Scenes>().loadAsync(scene);
}

void Gadget::Emit(std::string name) {
    world().system<Trace>().record("event", {{"service", "test"}, {"name", name}});
}

void Gadget::Roll() {
    rolled = world().random().range(0, 1000000);
    log::info("rolled " + std::to_string(rolled));
}

void Gadget::SayNetwork() {
    log::info(world().app().internetReachable() ? "network on" : "network off");
}

void Gadget::QuitNow() {
    world().app().quit();
}

void Gadget::Signal(int signal) {
    // raise returns only after a handler has run, so the run has seen the signal by the time this
    // step ends.
    std::raise(signal);
}

namespace {
// The && chain stops at the first done() that yields false, which would leave the classes after it
// unregistered. A member not listed here cannot be reached by name.
const bool gadgetsRegistered = reflect<Counter>("Counter")
                                   .field("count", &Counter::count)
                                   .field("speed", &Counter::speed)
                                   .field("label", &Counter::label)
                                   .field("Died", &Counter::Died)
                                   .field("panel", &Counter::panel)
                                   .field("ticks", &Counter::ticks)
                                   .op("Add", &Counter::Add)
                                   .op("Scale", &Counter::Scale)
                                   .op("Rename", &Counter::Rename)
                                   .op("SetDied", &Counter::SetDied)
                                   .op("Reset", &Counter::Reset)
                                   .routine("Tick", &Counter::Tick)
                                   .done() &&
                               reflect<Looker>("Looker")
                                   .field("aimedAt", &Looker::aimedAt)
                                   .field("lookX", &Looker::lookX)
                                   .field("lookSum", &Looker::lookSum)
                                   .field("touches", &Looker::touches)
                                   .op("AimAt", &Looker::AimAt)
                                   .done() &&
                               reflect<Gadget>("Gadget")
                                   .field("rolled", &Gadget::rolled)
                                   .op("Save", &Gadget::Save)
                                   .op("SaveName", &Gadget::SaveName)
                                   .op("Say", &Gadget::Say)
                                   .op("Open", &Gadget::Open)
                                   .op("Go", &Gadget::Go)
                                   .op("Emit", &Gadget::Emit)
                                   .op("Roll", &Gadget::Roll)
                                   .op("SayNetwork", &Gadget::SayNetwork)
                                   .op("QuitNow", &Gadget::QuitNow)
                                   .op("Signal", &Gadget::Signal)
                                   .done();
} // namespace

} // namespace gadgets
