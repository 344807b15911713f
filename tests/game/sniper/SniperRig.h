#pragma once
// Small worlds for the sniper tests, built in code: the rifle rig with its labels, a bullet
// template, and targets made of colliders.
#include "engine/animation/Animator.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/sniper/BulletScript.h"
#include "game/sniper/DeerBodyPart.h"
#include "game/sniper/DeerEnemyAI.h"
#include "game/sniper/SniperControllerScrip.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace sniper_test {

using namespace engine;
using game::DeerParts;
using testing_support::TestWorld;

// An object that belongs to no scene and never wakes: copy it with World::instantiate.
SceneObject& makeTemplate(World& world, const std::string& name);

// A bullet template: the slug and a bullet camera that outranks the main camera.
SceneObject& makeBulletTemplate(World& world, float speed = 2, float lerpTime = 300);

// A box collider tagged "NPC" at `at`; with `part` set it is also a hit zone.
SceneObject& makeTargetBox(World& world, const std::string& name, Vec3 at,
                           SceneObject* parent = nullptr);

// An animal root with one hit zone below it: enough for the rifle to name and strike it.
struct TargetAnimal {
    TargetAnimal(World& world, const std::string& animalName, Vec3 at, DeerParts part);
    SceneObject& root;
    game::DeerEnemyAI& ai;
    SceneObject& zone;
};

// The rifle on a body 2 units above the origin looking along +Z; the camera sits at the pivot
// unless `cameraOffset` moves it.
struct RifleRig {
    explicit RifleRig(TestWorld& t, Vec3 cameraOffset = Vec3(0));

    static constexpr Vec3 kBodyAt{0, 2, 0};
    static constexpr Vec3 kIdle{0.3f, -0.3f, 0.5f};
    static constexpr Vec3 kScope{0, -0.1f, 0.3f};

    // Puts the rifle model at the scope with nothing left to blend.
    void restAtScope();
    // Sets the look axes for the next frame.
    void look(float mouseX, float mouseY);
    const std::string& ammoLabel() const { return ammo.text(); }

    TestWorld& t;
    SceneObject& body;
    SceneObject& pivot;
    SceneObject& cameraObject;
    Camera& camera;
    SceneObject& hands;
    Animator& handsAnim;
    SceneObject& muzzle;
    Text& ammo;
    Text& hitInfo;
    Text& reloading;
    Text& distance;
    Text& animalName;
    Image& crossHair;
    SceneObject& scopePanel;
    Slider& zoom;
    SceneObject& bulletTemplate;
    game::SniperControllerScrip& rifle;
};

} // namespace sniper_test
