/*
 * Keeps two copies of the input state: feed calls write the "fed" one as events arrive, and
 * sample() moves it into the one the getters read. Presses and releases are latched until the next
 * sample, scroll adds up, and pointer and axes keep the latest value. Sampling runs in a fixed
 * order, because touches need the new pointer and the key axes need sampled keys and the axes set
 * directly. Key names and values are converted by walking the Key enum, so its order matters.
 */
#include "engine/input/Input.h"

#include <utility>

namespace engine {

namespace {
const char* const kSpecialKeys[] = {"Unknown",   "Escape",  "Space", "Enter", "Tab",
                                    "Backspace", "Up",      "Down",  "Left",  "Right",
                                    "Shift",     "Control", "Alt"};
// The names are indexed by enum value, so a key added before A without a name here stops the
// build.
static_assert(std::size(kSpecialKeys) == std::size_t(Key::A));

std::vector<std::pair<std::string, int>> keyMembers() {
    std::vector<std::pair<std::string, int>> out;
    for (int k = 0; k < int(Key::Count); ++k)
        out.emplace_back(keyName(Key(k)), k);
    return out;
}

const bool inputRegistered = reflectEnum<Key>("Key", keyMembers());

bool validButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

bool validKey(Key k) {
    // The cast to int also catches negative values, and Count itself is rejected, so a valid key
    // can index keys_.
    return int(k) >= 0 && k < Key::Count;
}
} // namespace

std::string keyName(Key key) {
    int k = int(key);
    if (!validKey(key)) return "Unknown";
    if (k < int(Key::A)) return kSpecialKeys[k];
    // Letters and digits are computed from their distance to A and Num0, so both runs must stay
    // contiguous in the enum: Key::C is 2 past A and gives "C".
    if (k <= int(Key::Z)) return std::string(1, char('A' + k - int(Key::A)));
    return "Num" + std::to_string(k - int(Key::Num0));
}

Key keyFromName(std::string_view name) {
    for (int k = 0; k < int(Key::Count); ++k)
        if (keyName(Key(k)) == name) return Key(k);
    return Key::Unknown;
}

void Input::ButtonState::feed(bool on, Vec2 pointer) {
    // Only a change of state counts, so repeated down events while a key is held neither latch a
    // new press nor move the press position.
    if (on && !fedHeld) {
        fedPress = true;
        fedPressedAt = pointer;
    }
    if (!on && fedHeld) {
        fedRelease = true;
        fedReleasedAt = pointer;
    }
    fedHeld = on;
}

// A press and release between two frames still shows as down and up in the next frame.
void Input::ButtonState::sample() {
    down = fedPress;
    up = fedRelease;
    held = fedHeld;
    pressedAt = fedPressedAt;
    releasedAt = fedReleasedAt;
    // The latches are cleared but fedHeld stays, so a held key reads down for one frame and held
    // until its release is fed.
    fedPress = fedRelease = false;
}

Input::Input(World& world) {
    world.onPhase(FramePhase::Input, [this] { sample(); });
}

const Input::ButtonState& Input::keyState(Key k) const {
    static const ButtonState released;
    return validKey(k) ? keys_[std::size_t(k)] : released;
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::mouseButton(int button) const {
    return validButton(button) && mouseButtons_[button].held;
}
Vec2 Input::mousePressPosition(int button) const {
    return validButton(button) ? mouseButtons_[button].pressedAt : Vec2(0);
}
Vec2 Input::mouseReleasePosition(int button) const {
    return validButton(button) ? mouseButtons_[button].releasedAt : Vec2(0);
}
bool Input::mouseButtonDown(int button) const {
    return validButton(button) && mouseButtons_[button].down;
}
bool Input::mouseButtonUp(int button) const {
    return validButton(button) && mouseButtons_[button].up;
}

void Input::setAxis(std::string name, float value) {
    fedAxes_[std::move(name)] = value;
}

void Input::holdTouches(int count) {
    heldTouches_ = count < 0 ? 0 : count;
}

void Input::feedMouse(Vec2 position) {
    fedMouse_ = position;
}

void Input::feedMouseButton(int button, bool down) {
    // The position comes from the last feedMouse, so feed the pointer before the button for the
    // press to land in the right place.
    if (validButton(button)) mouseButtons_[button].feed(down, fedMouse_);
}

void Input::feedScroll(float delta) {
    fedScroll_ += delta;
}

void Input::feedKey(Key k, bool down) {
    if (validKey(k)) keys_[std::size_t(k)].feed(down, fedMouse_);
}

void Input::setScreenSize(Vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

void Input::offerAxis(std::string_view name, float value) {
    // Replaces a value that came from the keys, since sampleKeyAxes does not add its axes to
    // setThisFrame_.
    if (!setThisFrame_.count(name)) axes_.insert_or_assign(std::string(name), value);
}

void Input::sample() {
    for (ButtonState& k : keys_)
        k.sample();
    for (ButtonState& b : mouseButtons_)
        b.sample();
    scroll_ = std::exchange(fedScroll_, 0.0f);
    Vec2 previousMouse = mouse_;
    mouse_ = fedMouse_;
    sampleTouches(mouse_ - previousMouse);
    axes_ = std::exchange(fedAxes_, {});
    setThisFrame_.clear();
    // Recorded before sampleKeyAxes adds its own entries, so that only setAxis values block
    // offerAxis.
    for (auto& [name, value] : axes_)
        setThisFrame_.insert(name);
    sampleKeyAxes();
}

// Held touches sit at the pointer; the first frame of each is Began.
void Input::sampleTouches(Vec2 pointerMove) {
    touches_.resize(std::size_t(heldTouches_));
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        // A touch added by resize has id 0, which differs from its index + 1, so it counts as new;
        // one kept from the last frame already matches.
        bool fresh = t.id != int(i) + 1;
        t.id = int(i) + 1;
        t.delta = fresh ? Vec2(0) : pointerMove;
        t.position = mouse_;
        t.phase = fresh ? TouchPhase::Began
                        : (pointerMove == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved);
    }
}

// The desktop's arrow and WASD keys drive "Horizontal" and "Vertical" unless set directly.
void Input::sampleKeyAxes() {
    auto pair = [this](Key minus1, Key minus2, Key plus1, Key plus2) {
        // Opposite keys cancel and doubled keys do not add up: Left with D gives 1 - 1 = 0, Left
        // with A gives 0 - 1 = -1.
        return float((key(plus1) || key(plus2)) - (key(minus1) || key(minus2)));
    };
    axes_.try_emplace("Horizontal", pair(Key::Left, Key::A, Key::Right, Key::D));
    axes_.try_emplace("Vertical", pair(Key::Down, Key::S, Key::Up, Key::W));
}

} // namespace engine
