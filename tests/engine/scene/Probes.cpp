/*
 * Gives the scene tests behaviours whose effects can be observed, and makes them known to
 * reflection so that scene files can name them. Probe's lifecycle methods append lines to one
 * shared journal, which tests read to check the order of events and the field values seen at that
 * moment. Registration happens while this file's static objects are initialised, with no call from
 * the tests. The codec at the end lets a field hold a shared, read-only asset.
 */
#include "tests/engine/scene/Probes.h"

#include "engine/scene/Scenes.h"

namespace probes {

// The list is created on first use and lives for the whole process, so lines from one test remain
// until another clears them.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

void Probe::awake() {
    // Recording count proves whether fields were set before waking: a field loaded as 7 must show
    // as "count=7", not the default 0.
    journal().push_back("awake " + object().name() + " count=" + std::to_string(count));
}

void Probe::start() {
    journal().push_back("start " + object().name());
}

void Probe::onDestroy() {
    journal().push_back("destroy " + object().name());
}

void Switcher::update() {
    // The exchange empties next as it passes the name on, so later updates do not load the scene
    // again.
    if (!next.empty()) world().system<Scenes>().load(std::exchange(next, ""));
}

namespace {
// The class is looked up first because the operation is searched for on it. Either failure is
// thrown as a FieldError, which the loader reports against the field that holds the binding.
void checkBinding(const Binding& b) {
    const ClassInfo* cls = Registry::instance().find(b.component);
    if (!cls) throw FieldError("no class '" + b.component + "'");
    if (!cls->operation(b.method))
        throw FieldError(b.component + " has no operation '" + b.method + "'");
}

// The && chain runs left to right and stops at the first registration that yields false, leaving
// those after it unregistered. The names in quotes are the ones scene files must use. A field
// missing from this list is refused in a scene as "no such field".
const bool probesRegistered = reflectEnum<Mood>("Mood", {{"Calm", 0}, {"Alert", 1}}) &&
                              reflect<Tuning>("Tuning")
                                  .field("speed", &Tuning::speed)
                                  .field("steps", &Tuning::steps)
                                  .done() &&
                              reflect<Binding>("Binding")
                                  .field("target", &Binding::target)
                                  .field("component", &Binding::component)
                                  .field("method", &Binding::method)
                                  .validate(&checkBinding)
                                  .done() &&
                              reflect<Probe>("Probe")
                                  .field("count", &Probe::count)
                                  .field("speed", &Probe::speed)
                                  .field("weight", &Probe::weight)
                                  .field("flag", &Probe::flag)
                                  .field("label", &Probe::label)
                                  .field("offset", &Probe::offset)
                                  .field("turn", &Probe::turn)
                                  .field("tint", &Probe::tint)
                                  .field("mood", &Probe::mood)
                                  .field("names", &Probe::names)
                                  .field("tuning", &Probe::tuning)
                                  .field("tunings", &Probe::tunings)
                                  .field("target", &Probe::target)
                                  .field("peer", &Probe::peer)
                                  .field("spawn", &Probe::spawn)
                                  .field("bindings", &Probe::bindings)
                                  .field("blob", &Probe::blob)
                                  .op("Ping", &Probe::Ping)
                                  .done() &&
                              reflect<Keeper>("Keeper").done() &&
                              reflect<Switcher>("Switcher").field("next", &Switcher::next).done();
} // namespace

} // namespace probes

// The wanted type goes along with the reference, such as "blob:hello", because the cast that
// follows checks nothing itself: an asset of another type has to be refused inside ctx.asset().
void engine::FieldCodec<std::shared_ptr<const probes::Blob>>::read(void* m, const Json& v,
                                                                   FieldContext& ctx) {
    codec::expect(v.is_string(), "an asset reference", v);
    *static_cast<std::shared_ptr<const probes::Blob>*>(m) =
        std::static_pointer_cast<const probes::Blob>(
            ctx.asset(v.get<std::string>(), typeid(probes::Blob)));
}

// Writes the blob's text rather than the reference it was loaded from, so "blob:hello" comes out
// as "hi there"; an empty pointer becomes JSON null.
engine::Json engine::FieldCodec<std::shared_ptr<const probes::Blob>>::write(const void* m) {
    auto& blob = *static_cast<const std::shared_ptr<const probes::Blob>*>(m);
    return blob ? Json(blob->text) : Json();
}
