#pragma once
// A state machine without bones: named parameters (bool, int, float, trigger), a current state
// per layer with its normalised time, and transitions from scene data. The renderer shows the
// state (pose or colour); game code and tests read it. Parameters exist on first set. While
// disabled (or on an inactive object) the animator holds its state: time stands, no transition
// fires, play() is ignored; parameters can still be set.
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

enum class TransitionCondition { If, IfNot, Greater, Less, Equals };

// "from" empty means any state. If/IfNot test a bool or a trigger (a trigger is consumed when
// its transition fires); Greater/Less/Equals compare an int or float with the threshold.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    TransitionCondition condition = TransitionCondition::If;
    float threshold = 0;
    int layer = 0;
};

template <>
struct IsRecord<AnimatorTransition> : std::true_type {};

class Animator : public Component {
public:
    std::vector<std::string> states; // the first is the entry state of layer 0
    std::vector<AnimatorTransition> transitions;
    float speed = 1;
    float stateLength = 1; // seconds of one pass through any state at speed 1

    Animator() = default;
    Animator(const Animator& other);

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInt(const std::string& name, int value);
    int getInt(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getTrigger(const std::string& name) const;

    // Enters `state` on `layer` at the normalised time (0 start, 1 end of the first pass).
    void play(std::string state, int layer = 0, float normalizedTime = 0);
    // Empty for a layer that has never had a state.
    const std::string& currentState(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    int layerCount() const { return int(layers_.size()); }

    // One step of game time: time advances, then the first matching transition per layer fires.
    void advance(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    enum class ParamKind { Bool, Int, Float, Trigger };
    struct Param {
        ParamKind kind;
        float value;
    };
    struct Layer {
        std::string state;
        float normalizedTime = 0;
    };
    void set(const std::string& name, ParamKind kind, float value);
    float read(const std::string& name, ParamKind kind) const;
    bool holds(const AnimatorTransition& t) const;
    void fireTransitions(int layer);

    std::map<std::string, Param, std::less<>> params_;
    std::vector<Layer> layers_;
};

} // namespace engine
