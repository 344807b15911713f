/*
 * Builds the sniper tests' worlds by hand: small helpers create labels, inert templates and tagged
 * colliders, and the two rig structs wire the game's behaviours to them through public fields. The
 * rifle rig hangs pivot, camera, hands and muzzle in one chain below the body, so turning a parent
 * carries what hangs under it. Its constructor ends with one world step, which starts the rifle
 * with its references set; a test then poses or aims the rig before it steps again.
 */
#include "tests/game/sniper/SniperRig.h"

#include "engine/input/Input.h"

namespace sniper_test {

namespace {
Text& label(World& world, const std::string& name, bool shown = true) {
    SceneObject& o = world.create(name);
    o.setActive(shown);
    return o.add<Text>();
}

SceneObject& child(SceneObject& parent, const std::string& name, Vec3 local) {
    SceneObject& o = parent.world().create(name, &parent);
    o.setLocalPosition(local);
    return o;
}
} // namespace

SceneObject& makeTemplate(World& world, const std::string& name) {
    return world.createInert(name, nullptr, World::kTemplateScene);
}

SceneObject& makeBulletTemplate(World& world, float speed, float lerpTime) {
    SceneObject& root = makeTemplate(world, "Bullet");
    SceneObject& slug = world.createInert("Slug", &root);
    slug.setActive(false);
    SceneObject& camera = world.createInert("BulletCamera", &root);
    camera.setLocalPosition({0.5f, 0.2f, -1});
    camera.add<Camera>().depth = 1;
    auto& bullet = root.add<game::BulletScript>();
    bullet.BulletObj = &slug;
    bullet.Cameraa = &camera;
    bullet.Speed = speed;
    bullet.LerpTime = lerpTime;
    return root;
}

SceneObject& makeTargetBox(World& world, const std::string& name, Vec3 at, SceneObject* parent) {
    SceneObject& o = world.create(name, parent);
    // The position is in world space, so a box with a parent still lands at `at`, wherever the
    // parent stands.
    o.setPosition(at);
    o.setTag("NPC");
    o.add<BoxCollider>().size = Vec3(0.2f);
    return o;
}

// Members initialise in the order the struct declares them: the root has to come first, as the AI
// is added to it and the zone is created below it.
TargetAnimal::TargetAnimal(World& world, const std::string& animalName, Vec3 at, DeerParts part)
    : root(world.create(animalName)), ai(root.add<game::DeerEnemyAI>()),
      zone(makeTargetBox(world, "Zone", at, &root)) {
    ai.AnimalName = animalName;
    zone.get<BoxCollider>()->isTrigger = true;
    zone.add<game::DeerBodyPart>().Part = part;
}

// The initialisers lean on the members before them, so the order of the fields in the struct
// matters: body, pivot, camera, hands and muzzle are each the parent of the next.
RifleRig::RifleRig(TestWorld& t, Vec3 cameraOffset)
    : t(t), body(t->create("RifleBody")), pivot(child(body, "Pivot", Vec3(0))),
      cameraObject(child(pivot, "MainCamera", cameraOffset)), camera(cameraObject.add<Camera>()),
      hands(child(cameraObject, "Hands", kIdle)), handsAnim(hands.add<Animator>()),
      muzzle(child(hands, "Muzzle", {0, 0, 1})), ammo(label(t.world(), "Ammo")),
      hitInfo(label(t.world(), "HitInfo", false)), reloading(label(t.world(), "Reloading")),
      distance(label(t.world(), "Distance")), animalName(label(t.world(), "AnimalName")),
      crossHair(t->create("CrossHair").add<Image>()), scopePanel(t->create("ScopePanel")),
      zoom(t->create("Zoom").add<Slider>()), bulletTemplate(makeBulletTemplate(t.world())),
      rifle(body.add<game::SniperControllerScrip>()) {
    // The children keep their local offsets: with no cameraOffset the muzzle now stands at 0.3,
    // 1.7, 1.5, which is the body at 0, 2, 0 plus kIdle plus one unit ahead.
    body.setPosition(kBodyAt);
    handsAnim.states = {"Ready", "Fire", "Reload"};
    zoom.value = 1;
    rifle.HandsWitAnim = &hands;
    rifle.CameraAnimParent = &pivot;
    rifle.CameraMain = &cameraObject;
    rifle.IdlePosition = kIdle;
    rifle.ScopePosition = kScope;
    rifle.AmmoRemainingText = &ammo;
    rifle.ScopePanel = &scopePanel;
    rifle.CrossHair = &crossHair;
    rifle.HitInfo = &hitInfo;
    rifle.Reloading = &reloading;
    rifle.Distance = &distance;
    rifle.AnimalName = &animalName;
    rifle.Slider = &zoom;
    rifle.ClampValueY = {-30, 30};
    rifle.ClampValueX = {-90, 90};
    rifle.BulletFirePos = &muzzle;
    rifle.Bullet = &bulletTemplate;
    t.step(); // start
}

void RifleRig::restAtScope() {
    // Both the present place and the target are set; moving the hands alone would leave a
    // difference to blend away over later frames.
    hands.setLocalPosition(kScope);
    rifle.NewPosition = kScope;
}

void RifleRig::look(float mouseX, float mouseY) {
    auto& input = t->system<Input>();
    input.setAxis("Mouse X", mouseX);
    input.setAxis("Mouse Y", mouseY);
}

} // namespace sniper_test
