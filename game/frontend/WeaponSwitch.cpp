/*
 * Runs the shop around one index, current. The switchTo routine changes it and swaps the models
 * after a delay, while update derives the price, the camera target and the buy or play controls
 * from it every frame. Ownership is read from the preferences store each time, so a purchase shows
 * without further bookkeeping. The ways out to a hunt or the menu end in heldLoad, and leaving_
 * blocks a second exit unless that load cannot begin.
 */
#include "game/frontend/WeaponSwitch.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/AdRequests.h"
#include "game/frontend/Links.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneExits.h"
#include "game/frontend/SceneRefs.h"
#include "game/frontend/ScoreManager.h"
#include "kits/tween/TweenAnimation.h"

#include <cctype>

namespace game {

using namespace prefkeys;

namespace {
// switchTo restarts this animation on the arriving model; leaveShown restarts the other on the
// departing one.
constexpr std::string_view kComeIn = "1";
constexpr std::string_view kGoOut = "2";
} // namespace

// An index outside the name list gives an empty name; a negative one becomes a huge unsigned value
// and fails the same test.
std::string WeaponSwitch::displayName(int index) const {
    // The row shows names in capitals ("ASSAULT RIFLE"); a sentence reads them in title case,
    // short words as written ("SMG").
    std::string name = std::size_t(index) < gameObjectNames.size() ? gameObjectNames[index] : "";
    constexpr std::size_t kAbbreviation = 3;
    // In "ASSAULT RIFLE" the first word spans 0 to 7, so letters 1 to 6 are lowered; the next word
    // starts at 8. For the last word find returns npos, which the minimum turns into the length of
    // the name.
    for (std::size_t start = 0; start < name.size();) {
        std::size_t end = std::min(name.find(' ', start), name.size());
        if (end - start > kAbbreviation)
            for (std::size_t k = start + 1; k < end; ++k)
                name[k] = char(std::tolower(static_cast<unsigned char>(name[k])));
        start = end + 1;
    }
    return name;
}

bool WeaponSwitch::owned(int index) const {
    // Negative indices are answered first because numberedKey asserts a number from 0 up. The
    // key's existence decides, not its value.
    return index >= 0 && world().prefs().hasKey(numberedKey(kCurrentWeapon, index));
}

void WeaponSwitch::showLock(int index) {
    engine::Image* icon = refAt(LockIcon, std::size_t(index));
    // The icon list may be shorter than the weapon list or have unset entries; such a weapon
    // simply has no lock to update.
    if (!icon) return;
    icon->object().setActive(!owned(index));
    showFace(icon, Lock.get());
}

void WeaponSwitch::start() {
    current = 0;
    // The switch delay counts game time, so a time scale of zero left by an earlier scene would
    // keep the first model from appearing.
    world().setTimeScale(1);
    // The count is taken from the list before the first switch starts, since switchTo loops up to
    // total.
    total = int(weapon.size());
    switching_ = startRoutine(switchTo(current));
    engine::PreferenceStore& prefs = world().prefs();
    // No hunt entered yet: the first weapon comes free.
    if (!prefs.hasKey(kCurrentWeapon)) prefs.setInt(numberedKey(kCurrentWeapon, current), 1);
    // The locks are set after the free weapon has been granted, so its icon is already hidden on
    // the first visit.
    for (std::size_t i = 0; i < LockIcon.size(); ++i)
        showLock(int(i));
    for (std::size_t k = 0; k < GunsNameText.size(); ++k)
        if (GunsNameText[k] && k < gameObjectNames.size())
            GunsNameText[k]->setText(gameObjectNames[k]);
    ShowBanner();
}

void WeaponSwitch::update() {
    // A price list shorter than the weapons shows no price rather than reading past it.
    bool priced = current >= 0 && current < int(prices.size());
    if (priceText) priceText->setText(priced ? std::to_string(prices[std::size_t(current)]) : "");
    if (cameraOrbit)
        cameraOrbit->target = refAt(weapon, std::size_t(current))
                                  ? weapon[std::size_t(current)]
                                  : engine::Ref<engine::SceneObject>();
    bool mine = owned(current);
    setShown(buy, !mine);
    setShown(playButton, mine);
    setShown(Unloced, mine);
    // This has to follow the price written above, which it replaces for an owned weapon.
    if (mine && priceText) priceText->setText("Owned");
}

engine::Routine WeaponSwitch::switchTo(int s) {
    // The index moves before the wait, so price and buttons follow the choice at once while the
    // old model gets 0.45 s for its exit animation.
    current = s;
    co_await engine::wait(kSwitchDelay);
    // Every model is set, not just the old and the new one, so switches cancelled halfway leave no
    // second model on show.
    for (int i = 0; i < total; ++i) {
        engine::SceneObject* model = refAt(weapon, std::size_t(i));
        if (model) model->setActive(i == s);
        if (model && i == s) kits::TweenAnimation::Restart(*model, kComeIn);
        if (engine::Button* button = refAt(GunsButton, std::size_t(i)))
            if (auto* face = button->object().get<engine::Image>())
                showFace(face, (i == s ? Yellow : Blue).get());
    }
}

// Call this before starting the next switchTo, while current has not yet moved on and switching_
// still holds the earlier routine.
void WeaponSwitch::leaveShown() {
    if (engine::SceneObject* model = refAt(weapon, std::size_t(current)))
        kits::TweenAnimation::Restart(*model, kGoOut);
    // A switch still waiting would show its weapon after this one.
    stopRoutine(switching_);
}

void WeaponSwitch::nextVehicle() {
    if (total <= 0) return;
    leaveShown();
    // Paging wraps around: with four weapons, index 3 is followed by 0, and preVehicle goes from 0
    // back to 3.
    switching_ = startRoutine(switchTo(current >= total - 1 ? 0 : current + 1));
}

void WeaponSwitch::preVehicle() {
    // With an empty list the wrap below would choose index -1.
    if (total <= 0) return;
    leaveShown();
    switching_ = startRoutine(switchTo(current <= 0 ? total - 1 : current - 1));
}

void WeaponSwitch::BtnClicked(int num) {
    // Pressing the button of the current weapon is ignored here, since SwitchGun would play its
    // exit and entry again.
    if (num != current) SwitchGun(num);
}

void WeaponSwitch::SwitchGun(int num) {
    // A button of a weapon the list does not have changes nothing.
    if (num < 0 || num >= total) return;
    leaveShown();
    switching_ = startRoutine(switchTo(num));
}

void WeaponSwitch::BuyObject() {
    // Nothing to buy past the price list, and an owned weapon is never paid for twice.
    if (current < 0 || current >= int(prices.size()) || owned(current)) return;
    // The wallet is found before anything is written, so a scene without one cannot hand out the
    // weapon unpaid.
    ScoreManager* wallet = ScoreManager::Instance();
    if (!wallet) {
        engine::log::game::error("the shop has no wallet: nothing bought");
        return;
    }
    int price = prices[std::size_t(current)];
    // The balance comes from the store because the wallet's own copy can lag by a frame. Exactly
    // enough is enough: 500 coins buy a weapon priced at 500.
    if (world().prefs().getInt(kHightScore) < price) {
        setShown(NotEnough, true);
        return;
    }
    setShown(NotEnough, false);
    // Ownership is written before the payment, because MinusScore ends up flushing the store and
    // so saves both changes together.
    world().prefs().setInt(numberedKey(kCurrentWeapon, current), 1);
    wallet->MinusScore(price, displayName(current));
    // A lock left on the gun just bought would tell the player the purchase failed.
    showLock(current);
}

void WeaponSwitch::LoadJungle() {
    enterHunt("Jungle");
}

void WeaponSwitch::LoadTropical() {
    enterHunt("Tropical");
}

void WeaponSwitch::LoadJungleCar() {
    enterHunt("JungleCar");
}

void WeaponSwitch::enterHunt(const std::string& scene) {
    if (!leaving_) startRoutine(intoHunt(scene));
}

// The scene name is taken by value so that the coroutine owns it; a reference could dangle once
// the caller has returned.
engine::Routine WeaponSwitch::intoHunt(std::string scene) {
    leaving_ = true;
    setShown(loadingSplash, true);
    // The bare key holds the chosen index, apart from the ownership keys: taking weapon 2 sets
    // "currentWeapon" to 2, while "currentWeapon2" marks it as owned. Once the bare key exists,
    // start no longer grants a free weapon.
    world().prefs().setInt(kCurrentWeapon, current);
    // Waiting for the end of the frame gives the cover a chance to appear before the load begins.
    co_await engine::endOfFrame();
    co_await heldLoad(std::move(scene), kHuntWait);
}

void WeaponSwitch::back() {
    if (leaving_) return;
    leaving_ = true;
    setShown(loadingSplash, true);
    startRoutine(heldLoad("MainMenu", kMenuWait));
}

engine::Routine WeaponSwitch::heldLoad(std::string scene, double seconds) {
    // The load is started with activation held back, so the new scene cannot replace the shop
    // before the cover has had its time.
    auto load = sceneexits::load(world(), scene, false);
    // When the load is refused, the cover is removed and leaving_ cleared, so the shop's exits
    // work again.
    if (!load) {
        setShown(loadingSplash, false);
        leaving_ = false;
        co_return;
    }
    ShowRectangle();
    // Real time keeps the wait independent of the time scale. It is a minimum: a load that takes
    // longer still has to finish after activation is allowed.
    co_await engine::waitReal(seconds);
    // The cover's rectangle leaves with the cover: the jeep hunt shows no ads of its own and
    // would keep it over its wheel, the other scenes put up their own.
    adrequests::HideAllBanners(world());
    load->allowSceneActivation = true;
}

void WeaponSwitch::ShowRewardedAd() {
    adrequests::ShowRewarded(world(), "Reward");
}

void WeaponSwitch::Rateus() {
    openLinkSetting(world(), "");
}

static const bool weaponSwitchRegistered =
    withAdRequests(engine::reflect<WeaponSwitch>("WeaponSwitch")
                       .field("weapon", &WeaponSwitch::weapon)
                       .field("cameraOrbit", &WeaponSwitch::cameraOrbit)
                       .field("current", &WeaponSwitch::current)
                       .field("total", &WeaponSwitch::total)
                       .field("playButton", &WeaponSwitch::playButton)
                       .field("prices", &WeaponSwitch::prices)
                       .field("priceText", &WeaponSwitch::priceText)
                       .field("gameObjectNames", &WeaponSwitch::gameObjectNames)
                       .field("GunsNameText", &WeaponSwitch::GunsNameText)
                       .field("NotEnough", &WeaponSwitch::NotEnough)
                       .field("buy", &WeaponSwitch::buy)
                       .field("Unloced", &WeaponSwitch::Unloced)
                       .field("loadingSplash", &WeaponSwitch::loadingSplash)
                       .field("GunsButton", &WeaponSwitch::GunsButton)
                       .field("LockIcon", &WeaponSwitch::LockIcon)
                       .field("Blue", &WeaponSwitch::Blue)
                       .field("Yellow", &WeaponSwitch::Yellow)
                       .field("Lock", &WeaponSwitch::Lock)
                       .op("nextVehicle", &WeaponSwitch::nextVehicle)
                       .op("preVehicle", &WeaponSwitch::preVehicle)
                       .op("BtnClicked", &WeaponSwitch::BtnClicked)
                       .op("SwitchGun", &WeaponSwitch::SwitchGun)
                       .op("BuyObject", &WeaponSwitch::BuyObject)
                       .op("LoadJungle", &WeaponSwitch::LoadJungle)
                       .op("LoadTropical", &WeaponSwitch::LoadTropical)
                       .op("LoadJungleCar", &WeaponSwitch::LoadJungleCar)
                       .op("back", &WeaponSwitch::back)
                       .op("ShowRewardedAd", &WeaponSwitch::ShowRewardedAd)
                       .op("Rateus", &WeaponSwitch::Rateus))
        .done();

} // namespace game
