/*
 * Checks which camera gets to render, that rays, viewport positions and matrices describe one and
 * the same view, how a model splits into pieces, and that components can be found and copied
 * through reflection. The camera tests rely on default settings, so several expected numbers
 * follow from the default near plane, field of view and aspect. The registration test needs no
 * world and reads only the registry.
 */
#include "engine/graphics/Camera.h"
#include "engine/graphics/Model.h"

#include "engine/core/Reflection.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

void expectVec(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(CameraSelection, TheHighestDepthEnabledCameraOnAnActiveObjectRenders) {
    // The defaults keep the table short: {2, false} is a disabled camera, and {2, true, false} an
    // enabled one on an inactive object.
    struct Cam {
        float depth;
        bool enabled = true, active = true;
    };
    const struct {
        const char* name;
        std::vector<Cam> cameras;
        int expected; // index, -1 for none
    } cases[] = {
        {"highest depth", {{0}, {2}, {1}}, 1},
        {"disabled camera skipped", {{0}, {2, false}, {1}}, 2},
        {"inactive object skipped", {{0}, {2, true, false}}, 0},
        {"equal depths: the later one", {{1}, {1}}, 1},
        {"negative depths", {{-3}, {-1}}, 1},
        {"none enabled", {{0, false}}, -1},
        {"no camera", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        std::vector<Camera*> made;
        for (const Cam& cam : c.cameras) {
            SceneObject& o = w->create("Cam");
            Camera& camera = o.add<Camera>();
            camera.depth = cam.depth;
            camera.setEnabled(cam.enabled);
            o.setActive(cam.active);
            made.push_back(&camera);
        }
        // Cameras are created in table order, so for equal depths the expected index 1 is the one
        // made last. The index is used only when it is not negative.
        EXPECT_EQ(Camera::active(w.world()), c.expected < 0 ? nullptr : made[c.expected]);
    }
}

TEST(CameraRays, ViewportRaysLeaveTheNearPlaneWithinTheFieldOfView) {
    testing_support::TestWorld w;
    SceneObject& o = w->create("Eye");
    o.setPosition({0, 1, 0});
    Camera& cam = o.add<Camera>();

    Ray centre = cam.viewportRay({0.5f, 0.5f});
    // Rays start on the near plane and not at the eye, here 0.3 in front of it.
    expectVec(centre.origin, {0, 1, 0.3f});
    expectVec(centre.direction, {0, 0, 1});
    Ray top = cam.viewportRay({0.5f, 1});
    // The top edge lies 30 degrees above the centre, half of a vertical field of view of 60.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30, 1e-3f);
    Ray right = cam.viewportRay({1, 0.5f});
    // Aspect widens the tangent and not the angle: tan(30) * 16 / 9 is about 0.577 * 1.778 =
    // 1.026.
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(30.0f)) * 16 / 9,
                1e-4f);

    o.setEuler({0, 90, 0});
    expectVec(cam.viewportRay({0.5f, 0.5f}).direction, {1, 0, 0});
    o.setEuler({30, 0, 0});
    // A pitch of 30 gives y = -sin(30) = -0.5, and the bound leaves a little room for rounding.
    EXPECT_LT(cam.viewportRay({0.5f, 0.5f}).direction.y, -0.49f) << "positive pitch looks down";
}

TEST(CameraRays, ViewportProjectionAndMatricesAgreeWithTheRays) {
    testing_support::TestWorld w;
    SceneObject& o = w->create("Eye");
    o.setPosition({3, 2, -5});
    o.setEuler({10, 40, 0});
    Camera& cam = o.add<Camera>();
    cam.setAspect(4.0f / 3.0f);
    // The view matrix stands on the right so that it applies first, taking world points into
    // camera space before projection.
    Mat4 viewProjection = cam.projectionMatrix() * cam.viewMatrix();
    for (Vec2 p : {Vec2(0.5f, 0.5f), Vec2(1, 0.5f), Vec2(0.1f, 0.9f)}) {
        // Follows the ray 20 units out and projects the point back, which must return the viewport
        // position it came from.
        Vec3 point = cam.viewportRay(p).at(20);
        Vec3 back = cam.worldToViewport(point);
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
        Vec4 clip = viewProjection * Vec4(point, 1);
        // Viewport coordinates run from 0 to 1 and clip coordinates from -1 to 1, so 0.1 becomes
        // -0.8 and 0.5 becomes 0.
        EXPECT_NEAR(clip.x / clip.w, p.x * 2 - 1, 1e-3f);
        EXPECT_NEAR(clip.y / clip.w, p.y * 2 - 1, 1e-3f);
        // Depth strictly between -1 and 1 means the point lies between the near and far planes.
        EXPECT_GT(clip.z / clip.w, -1);
        EXPECT_LT(clip.z / clip.w, 1);
    }
    EXPECT_LT(cam.worldToViewport(o.position() - o.forward()).z, 0) << "behind the camera";
}

TEST(Models, PiecesAreTheMainShapeThenTheParts) {
    Model m;
    m.shape = ModelShape::Capsule;
    m.color = {0.5f, 0.3f, 0.1f, 1};
    m.parts = {{ModelShape::Sphere, Vec3(0.4f), {0, 1, 0.5f}, fromEuler({0, 0, 0}), {}}};
    auto pieces = m.pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].shape, ModelShape::Capsule);
    EXPECT_EQ(pieces[0].color, m.color);
    EXPECT_EQ(pieces[1].shape, ModelShape::Sphere);
    // Without a main shape only the parts remain, so one piece is left of the two.
    m.shape = ModelShape::None;
    EXPECT_EQ(m.pieces().size(), 1u);
}

TEST(Registration, ServiceComponentsAreRegisteredCopyableWithTheirFields) {
    // The strings have to match the registered names exactly, so renaming a class or field in the
    // registry means changing it here too. Further registered fields go unnoticed.
    const struct {
        const char* cls;
        std::vector<const char*> fields;
    } cases[] = {
        {"Camera", {"fieldOfView", "nearClip", "farClip", "depth", "clearColor"}},
        {"Model", {"shape", "size", "offset", "color", "parts"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Canvas", {"sortOrder"}},
        {"Text", {"text", "color", "fontSize", "alignment"}},
        {"Image", {"color", "sprite", "fillAmount", "fillMethod", "raycastTarget"}},
        {"Button",
         {"interactable", "onClick", "normalColor", "highlightedColor", "pressedColor",
          "disabledColor", "swapSprite"}},
        {"Slider", {"minValue", "maxValue", "value", "wholeNumbers", "onValueChanged"}},
        {"PanelGroup", {"alpha", "interactable", "blocksRaycasts"}},
        {"Animator", {"states", "transitions", "speed"}},
        {"ClipAnimation", {"clips", "clip", "playAutomatically", "loop"}},
        {"AudioSource", {"clip", "volume", "loop", "mute", "playOnAwake"}},
        {"AudioListener", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const ClassInfo* info = Registry::instance().find(c.cls);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isComponent);
        // A registered component needs both functions: one makes a new instance, the other copies
        // an existing one.
        EXPECT_TRUE(info->create && info->clone);
        for (const char* f : c.fields)
            EXPECT_NE(info->field(f), nullptr) << f;
    }
    // These are looked up by name only, without asking that they be components.
    for (const char* record : {"ButtonBinding", "ModelPart", "AnimatorTransition"})
        EXPECT_NE(Registry::instance().find(record), nullptr) << record;
}

} // namespace
} // namespace engine
