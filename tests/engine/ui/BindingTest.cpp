/*
 * Tests the bindings that tie UI events to named operations on components, using a UiProbe that
 * notes what was called. A binding holds a target object, a component class, a method name and an
 * optional argument; the names are looked up through the reflection registry. The tests fire
 * bindings through presses, clicks and slider changes, check the validation messages, read and
 * write bindings as JSON, and copy a tree that contains them.
 */
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine::uitest {
namespace {

// The registration runs as this constant is initialised, so the operation names exist before a
// test looks them up.
const bool bindingTestRegistered = reflect<UiProbe>("UiProbe")
                                       .op("Add", &UiProbe::add)
                                       .op("SetScale", &UiProbe::setScale)
                                       .op("SetLabel", &UiProbe::setLabel)
                                       .op("Pick", &UiProbe::pick)
                                       .op("Ping", &UiProbe::ping)
                                       .done();

// Resolves object paths in the world, as the scene loader does.
class PathContext : public FieldContext {
public:
    explicit PathContext(World& w) : world_(w) {}
    SceneObject* object(std::string_view path) override { return world_.findByPath(path); }
    // Components and assets are not resolved: the bindings read here refer to scene objects only.
    Component* component(std::string_view, const ClassInfo&) override { return nullptr; }
    std::shared_ptr<const void> asset(std::string_view, std::type_index) override {
        return nullptr;
    }

private:
    World& world_;
};

// A UI world with a probe to call and a second object without one. The members are built in the
// order written, and probe needs target to exist.
struct Bound : UiWorld {
    SceneObject& target = w->create("Target");
    UiProbe& probe = target.add<UiProbe>();
    SceneObject& other = w->create("Other");

    // Leaving out arg makes a binding without an argument, which suits Ping or an event that
    // supplies a value itself.
    ButtonBinding bind(const char* method, BindingArg arg = {}) {
        return {Ref<SceneObject>(&target), "UiProbe", method, std::move(arg)};
    }
    // field must point to an object of the kind that type describes, since the void pointer
    // carries no type to check.
    void read(void* field, const FieldType* type, const Json& json) {
        PathContext context(w.world());
        type->read(field, json, context);
    }
};

TEST(ButtonBinding, APressCallsEveryBoundOperationWithItsArgument) {
    Bound b;
    Button& button = b.button("Fire", b.canvas, {100, 100});
    button.onClick = {b.bind("Add", {5}), b.bind("SetScale", {2}), b.bind("SetLabel", {"Jungle"}),
                      b.bind("Pick", {Ref<SceneObject>(&b.other)}), b.bind("Ping")};
    // The press goes through the Ui system at a screen position, so it also depends on the button
    // being found there. Two presses add 5 twice, which gives the total of 10.
    b.w->system<Ui>().press({960, 540});
    b.w->system<Ui>().press({960, 540});
    EXPECT_EQ(b.probe.total, 10);
    EXPECT_EQ(b.probe.scale, 2.0f) << "an int argument is widened for a float operation";
    EXPECT_EQ(b.probe.label, "Jungle");
    EXPECT_EQ(b.probe.picked, &b.other);
    EXPECT_EQ(b.probe.pings, 2);
}

TEST(ButtonBinding, ValidationNamesWhatIsMissingOrOfTheWrongKind) {
    Bound b;
    struct Case {
        ButtonBinding binding;
        // The kind of value the event itself passes on, as a slider does with its float. It stands
        // in for a missing argument, so SetScale without one is fine with Float.
        ArgKind supplied;
        const char* error; // a part of the message; null when the binding is fine
    };
    // Each of these starts as a valid Ping binding and has one part spoiled, so the message can
    // only concern that part.
    ButtonBinding noTarget = b.bind("Ping");
    noTarget.target.reset();
    ButtonBinding noComponent = b.bind("Ping");
    noComponent.target = Ref<SceneObject>(&b.other);
    ButtonBinding unknownClass = b.bind("Ping");
    unknownClass.component = "NoSuchClass";
    // Numbers are converted only when nothing is lost: 3.0 passes for an int, 2.5 does not, and
    // the string "3" is not parsed.
    const Case cases[] = {
        {b.bind("Ping"), ArgKind::None, nullptr},
        {b.bind("Add", {3.0f}), ArgKind::None, nullptr},
        {b.bind("SetScale"), ArgKind::Float, nullptr},
        {noTarget, ArgKind::None, "no target"},
        {unknownClass, ArgKind::None, "no class 'NoSuchClass'"},
        {b.bind("Fly"), ArgKind::None, "UiProbe has no operation 'Fly'"},
        {noComponent, ArgKind::None, "'Other' has no UiProbe component"},
        {b.bind("Add"), ArgKind::None, "UiProbe.Add takes int, the binding gives none"},
        {b.bind("Add", {"3"}), ArgKind::None, "UiProbe.Add takes int, the binding gives string"},
        {b.bind("Add", {2.5f}), ArgKind::None, "UiProbe.Add takes int, the binding gives 2.5"},
        {b.bind("Ping", {true}), ArgKind::None, "UiProbe.Ping takes no argument"},
        {b.bind("Pick", {"Other"}), ArgKind::None, "{\"object\": \"path\"}"},
    };
    for (const Case& c : cases) {
        // An empty string means that the binding is valid.
        std::string error = validateBinding(c.binding, c.supplied);
        if (!c.error)
            EXPECT_EQ(error, "") << c.binding.method;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ButtonBinding, ABrokenBindingIsLoggedAndSkippedAndTheOthersStillRun) {
    Bound b;
    std::vector<std::string> errors;
    // The sink writes to a local vector, so it has to be removed before the test returns.
    int sink = log::addSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    Button& button = b.button("B", b.canvas, {100, 100});
    // The broken binding comes first, so a total of 1 proves that the ones after it are still
    // called.
    button.onClick = {b.bind("Fly"), b.bind("Add", {1})};
    button.click();
    log::removeSink(sink);
    EXPECT_EQ(b.probe.total, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Fly"), std::string::npos);
}

TEST(ButtonBinding, ReadFromSceneDataAndWrittenBack) {
    Bound b;
    Button& button = b.button("B", b.canvas, {100, 100});
    // Takes the type from the registered field, so the JSON goes through the field's own reader
    // and writer.
    const FieldType* type = Registry::instance().find<Button>()->field("onClick")->type;
    b.read(&button.onClick, type, Json::parse(R"([
        {"target": "Target", "component": "UiProbe", "method": "Add", "arg": 2.0},
        {"target": "Target", "component": "UiProbe", "method": "Pick", "arg": {"object": "Other"}},
        {"target": "Target", "component": "UiProbe", "method": "Ping"}
    ])"));
    button.click();
    // The JSON number 2.0 is accepted for the int operation, as it is whole.
    EXPECT_EQ(b.probe.total, 2);
    EXPECT_EQ(b.probe.picked, &b.other);
    EXPECT_EQ(b.probe.pings, 1);
    Json written = type->write(&button.onClick);
    // An object argument is written back as its path in the same form it was read from, so it
    // stays distinct from a plain string.
    EXPECT_EQ(written[1]["arg"], Json::parse(R"({"object": "Other"})"));
    EXPECT_EQ(written[2]["arg"], nullptr);

    std::vector<ButtonBinding> refused;
    // All four are well-formed JSON and fail on content: an unknown operation, a string for an
    // int, a path that leads nowhere, and an array as argument.
    const Json bad[] = {
        Json::parse(R"([{"target": "Target", "component": "UiProbe", "method": "Fly"}])"),
        Json::parse(
            R"([{"target": "Target", "component": "UiProbe", "method": "Add", "arg": "x"}])"),
        Json::parse(R"([{"target": "Target", "component": "UiProbe", "method": "Pick",
                         "arg": {"object": "Nowhere"}}])"),
        Json::parse(R"([{"target": "Target", "component": "UiProbe", "method": "Ping",
                         "arg": [1, 2]}])"),
    };
    for (const Json& j : bad)
        EXPECT_THROW(b.read(&refused, type, j), FieldError) << j.dump();
}

TEST(ButtonBinding, ACopiedTreeBindsToTheCopiesOfItsOwnObjects) {
    Bound b;
    SceneObject& panel = b.w->create("Panel");
    SceneObject& label = b.w->create("Label", &panel);
    UiProbe& probe = label.add<UiProbe>();
    Button& button = panel.add<Button>();
    // Both the target and the argument lie inside the panel's tree, so both have to be redirected
    // when it is copied.
    button.onClick = {{Ref<SceneObject>(&label), "UiProbe", "Pick", {Ref<SceneObject>(&panel)}}};

    SceneObject& copy = b.w->instantiate(panel);
    copy.get<Button>()->click();
    UiProbe* copiedProbe = copy.child("Label")->get<UiProbe>();
    EXPECT_EQ(copiedProbe->picked, &copy);
    // The original probe was not called, so the copied button no longer points at the original
    // label.
    EXPECT_EQ(probe.picked, nullptr);
}

TEST(Slider, SetValueClampsRoundsAndReportsOnlyChanges) {
    Bound b;
    Slider& slider = b.target.add<Slider>();
    slider.maxValue = 10;
    // SetScale has no argument here and receives the slider's value; Ping takes none and simply
    // counts the calls.
    slider.onValueChanged = {b.bind("SetScale"), b.bind("Ping")};
    // 15 and -3 are clamped to the ends of the range, 4.5 is kept, and NaN, which compares false
    // with both ends, must come out as 0.
    const struct { float in, out; } cases[] = {{15, 10}, {-3, 0}, {4.5f, 4.5f}, {std::nanf(""), 0}};
    for (auto c : cases) {
        slider.setValue(c.in);
        EXPECT_EQ(slider.value, c.out) << c.in;
    }
    EXPECT_EQ(b.probe.scale, 0.0f);
    EXPECT_EQ(b.probe.pings, 4) << "10, 0, 4.5, 0: four changes";
    // The value is 0 already after the NaN case, so nothing is reported.
    slider.setValue(0);
    EXPECT_EQ(b.probe.pings, 4) << "no change, no call";

    // From here on values are rounded: 2.6 becomes 3.
    slider.wholeNumbers = true;
    slider.setValue(2.6f);
    EXPECT_EQ(slider.value, 3);
    EXPECT_EQ(b.probe.scale, 3.0f) << "bindings without an argument get the value";
    // Half of the range from 0 to 10 is 5, already whole, so rounding leaves it and it reads back
    // as 0.5.
    slider.setNormalizedValue(0.5f);
    EXPECT_EQ(slider.value, 5);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
}

} // namespace
} // namespace engine::uitest
