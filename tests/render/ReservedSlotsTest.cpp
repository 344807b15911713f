// The banner strip and the medium rectangle's slot are the ads' own: on every scene's loading
// covers, pause and completion panels no button, readout or loading bar lies under them, so an
// ad never hides what the player must read or press.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPosition.h"
#include "render/AdOverlay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using namespace engine;

// The panels shown with an ad up: the covers of a scene change and the end and pause panels.
const std::set<std::string> kPanelsWithAds = {
    "LoadingCover", "MenuCover",     "SniperLoading",     "LoadingSplash", "LoadingPanel",
    "PausePanel",   "GameOverPanel", "LevelCompletPanel", "CompletePanel"};

bool onAPanelWithAds(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (kPanelsWithAds.count(p->name())) return true;
    return false;
}

// What the player reads or presses: buttons, texts that say something, filled bars.
bool mustStayClear(const SceneObject& o) {
    if (o.get<Button>()) return true;
    if (const auto* text = o.get<Text>()) return !text->text().empty() && !o.getInParent<Button>();
    if (const auto* image = o.get<Image>()) return image->fillAmount < 1;
    return false;
}

TEST(ReservedSlots, NoButtonReadoutOrBarOfACoverOrPanelLiesUnderTheBannerOrTheRectangle) {
    const Vec2 canvas{1920, 1080};
    const std::pair<const char*, Rect> slots[] = {
        {"the banner", render::adSlot("admob", int(game::AdPosition::Bottom), false, canvas)},
        {"the rectangle",
         render::adSlot("admob", int(game::AdPosition::BottomLeft), true, canvas)}};
    testing_support::TestWorld probe;
    const auto& entries = probe->system<Scenes>().list().entries();
    int checked = 0;
    for (const SceneEntry& entry : entries) {
        if (!std::filesystem::exists(entry.file)) continue;
        testing_support::TestWorld t;
        t->setPrefs(std::shared_ptr<PreferenceStore>(PreferenceStore::inMemory()));
        t->system<Scenes>().load(entry.name);
        t.step();
        for (auto& object : t->objects()) {
            const auto* rt = object->get<RectTransform>();
            if (!rt || !onAPanelWithAds(*object) || !mustStayClear(*object)) continue;
            ++checked;
            for (const auto& [slot, r] : slots)
                EXPECT_FALSE(rt->rect().overlaps(r))
                    << entry.name << ": " << object->path() << " lies under " << slot;
        }
    }
    EXPECT_GT(checked, 50) << "the covers and panels of every scene were looked at";
}

} // namespace
