// A sniper level can be played to its completion panel with the mouse alone: drags on the view
// aim, clicks press the screen's buttons. The test plays as a player would, looking at where the
// animal shows on screen and dragging until it sits under the crosshair.
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/sniper/BulletScript.h"
#include "kits/touchinput/TouchInput.h"
#include "render/WindowInput.h"
#include "tests/render/SniperWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kWindow{1280, 720};

class MousePlayer {
public:
    explicit MousePlayer(testing_support::TestWorld& t) : t_(t), input_(t.world()) {
        t->system<kits::TouchInput>();
        input_.setWindowSize(kWindow);
    }

    // Drags the view from an empty spot by `by` window pixels, a frame per step of the move.
    void drag(Vec2 by) {
        Vec2 from{kWindow.x * 0.35f, kWindow.y * 0.3f};
        send(SDL_MOUSEMOTION, from);
        send(SDL_MOUSEBUTTONDOWN, from);
        t_.step();
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            send(SDL_MOUSEMOTION, from + by * (float(i) / kSteps));
            t_.step();
        }
        send(SDL_MOUSEBUTTONUP, from + by);
        t_.step();
    }

    // Clicks the centre of a UI object, as the player sees it on screen.
    void click(const engine::SceneObject& element) {
        Vec2 canvas = element.get<engine::RectTransform>()->rect().center();
        Vec2 window = canvas * (kWindow.y / 1080.0f);
        Vec2 at{window.x, kWindow.y - window.y};
        send(SDL_MOUSEMOTION, at);
        send(SDL_MOUSEBUTTONDOWN, at);
        t_.step();
        send(SDL_MOUSEBUTTONUP, at);
        t_.step();
    }

    // Where a world point shows, in viewport units from the crosshair at the centre.
    Vec2 offCentre(Vec3 point) {
        Vec3 v = engine::Camera::active(t_.world())->worldToViewport(point);
        return Vec2(v) - Vec2(0.5f);
    }

    // Drags until the point is under the crosshair; how many pixels a viewport unit takes (and
    // which way) is learnt from a first small drag, as a player learns the feel of the mouse.
    bool aimAt(const std::function<Vec3()>& point) {
        for (int axis = 0; axis < 2; ++axis) {
            if (pixelsPerUnit_[axis] != 0) continue;
            Vec2 before = offCentre(point());
            Vec2 probe(0);
            probe[axis] = 20;
            drag(probe);
            float moved = offCentre(point())[axis] - before[axis];
            if (std::abs(moved) < 1e-5f) return false;
            pixelsPerUnit_[axis] = 20 / moved;
        }
        for (int tries = 0; tries < 20; ++tries) {
            Vec2 off = offCentre(point());
            if (glm::length(off) < 0.002f) return true;
            drag(glm::clamp(-off * pixelsPerUnit_, Vec2(-300), Vec2(300)));
        }
        return false;
    }

private:
    void send(Uint32 type, Vec2 window) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = int(window.x);
            e.motion.y = int(window.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(window.x);
            e.button.y = int(window.y);
        }
        input_.handle(e);
    }

    testing_support::TestWorld& t_;
    render::WindowInput input_;
    Vec2 pixelsPerUnit_{0};
};

// The centre of the animal's largest hit zone, where a body shot lands.
Vec3 bodyOf(const game::DeerEnemyAI& animal) {
    std::vector<engine::Collider*> zones;
    animal.object().getAllInChildren(zones);
    const engine::Collider* best = nullptr;
    auto volume = [](const engine::Bounds& b) {
        Vec3 s = b.max - b.min;
        return s.x * s.y * s.z;
    };
    for (const engine::Collider* c : zones)
        if (c->isTrigger && c->isActiveAndEnabled() &&
            (!best || volume(c->bounds()) > volume(best->bounds())))
            best = c;
    return best ? best->bounds().center() : animal.object().position();
}

TEST(MousePlay, ASniperLevelIsPlayedToItsCompletionPanelWithTheMouseAlone) {
    testing_support::TestWorld t;
    render_test::loadSniperScene(t);
    MousePlayer player(t);
    t.runFor(1.5);
    auto& rifle = *t->findFirst<game::SniperControllerScrip>();
    auto& director = *t->findFirst<game::DeerGameManager>();
    engine::SceneObject* fire = t->findByPath("Canvas/Hud/Fire");
    engine::SceneObject* reload = t->findByPath("Canvas/Hud/Reload");
    ASSERT_TRUE(fire && reload && director.CompletePanel);

    int shots = 0;
    for (; shots < 40 && !director.CompletePanel->activeInHierarchy(); ++shots) {
        game::DeerEnemyAI* animal = render_test::liveAnimal(t.world());
        if (!animal) break;
        if (rifle.Ammo_Current <= 0) player.click(*reload);
        ASSERT_TRUE(t.runUntil([&] { return !rifle.ReloadingGun && !rifle.firingGun; }, 10));
        engine::Ref<engine::SceneObject> target(&animal->object());
        ASSERT_TRUE(player.aimAt([&] { return target ? bodyOf(*animal) : Vec3(0); }))
            << "could not bring the animal under the crosshair";
        player.click(*fire);
        t.runUntil([&] { return !rifle.firingGun && !t->findFirst<game::BulletScript>(); }, 30);
    }
    EXPECT_TRUE(t.runUntil([&] { return director.CompletePanel->activeInHierarchy(); }, 15))
        << "the completion panel never showed";
    EXPECT_EQ(render_test::liveAnimal(t.world()), nullptr);
    EXPECT_GT(shots, 0);
}

} // namespace
