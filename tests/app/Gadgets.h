#pragma once
// Behaviours the runner tests play scenarios against, registered in Gadgets.cpp.
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace gadgets {

using namespace engine;

// Fields of several kinds, operations with each kind of argument, and a routine.
class Counter : public Behaviour {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    bool Died = false;
    Ref<SceneObject> panel;
    int ticks = 0;

    void Add(int n) { count += n; }
    void Scale(float f) { speed *= f; }
    void Rename(std::string name) { label = std::move(name); }
    void SetDied(bool dead) { Died = dead; }
    void Reset() { count = 0; }
    Routine Tick();
};

// Steers its object's view: AimAt turns it towards the target; it also keeps the look axis and
// touch count of the last frame.
class Looker : public Behaviour {
public:
    Ref<SceneObject> aimedAt;
    float lookX = 0;
    float lookSum = 0;
    int touches = 0;
    void AimAt(SceneObject* target);
    void update() override;
};

// Reaches the services a run records: the store, the log, links, scene loads, events, quitting
// and the seeded random numbers.
class Gadget : public Behaviour {
public:
    int rolled = 0;
    void Save(int value);
    void SaveName(std::string value);
    void Say(std::string text);
    void Open(std::string url);
    void Go(std::string scene);
    void Emit(std::string name);
    void Roll();
    void SayNetwork();
    void QuitNow();
    void Signal(int signal); // raised in this process, as a user's kill would be
};

} // namespace gadgets
