#pragma once
// Every key the game keeps in the preferences store, spelt once. A constant is named "k" and the
// key with its first letter raised ("nextWave" -> kNextWave). Prefixes of numbered keys are used
// with numberedKey(); "currentWeapon" and "mode" serve both as keys and as prefixes.
#include <cassert>
#include <charconv>
#include <string>
#include <string_view>

namespace game::prefkeys {

// Sniper hunt
inline constexpr std::string_view kSniperLvl = "SniperLvl";
inline constexpr std::string_view kSniperLvlMax = "SniperLvlMax";

// Field hunts
inline constexpr std::string_view kDinoKilled = "DinoKilled";
inline constexpr std::string_view kNextWave = "nextWave";
inline constexpr std::string_view kCURRENTWAVE = "CURRENTWAVE";
inline constexpr std::string_view kPowerCalling = "PowerCalling";
inline constexpr std::string_view kConsumable = "Consumable";

// Coins and rewards
inline constexpr std::string_view kHightScore = "HightScore";
inline constexpr std::string_view kDay = "day";
inline constexpr std::string_view kLastRewarded = "LastRewarded";
inline constexpr std::string_view kOnce = "Once";
inline constexpr std::string_view kCrossEnable = "CrossEnable";

// Settings
inline constexpr std::string_view kSoundOn = "SoundOn";
inline constexpr std::string_view kMusicOn = "MusicOn";

// Environments and their levels; the level keys are prefixes followed by the level number
inline constexpr std::string_view kMode = "mode";
inline constexpr std::string_view kScene = "scene";
inline constexpr std::string_view kJL = "JL";
inline constexpr std::string_view kL = "L";
inline constexpr std::string_view kML = "ML";
inline constexpr std::string_view kAL = "AL";
inline constexpr std::string_view kMMLD = "MMLD";
inline constexpr std::string_view kMMLN = "MMLN";

// Weapons
inline constexpr std::string_view kCurrentWeapon = "currentWeapon";

// Ads and services
inline constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";
inline constexpr std::string_view kDevMode = "DevMode";
inline constexpr std::string_view kFirstTimeHack = "FirstTimeHack";
inline constexpr std::string_view kShowAppOpen = "ShowAppOpen";
inline constexpr std::string_view kAdsSettings_Key = "AdsSettings_Key";

// The prefix followed by the number in decimal, without leading zeros or sign ("JL" + 2 ->
// "JL2"). Numbered keys only exist for numbers from 0 up.
inline std::string numberedKey(std::string_view prefix, int number) {
    assert(number >= 0);
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string key(prefix);
    key.append(digits, end);
    return key;
}

} // namespace game::prefkeys
