#pragma once
// Player input for one frame: touches, named axes, keys, mouse buttons, pointer and scroll.
// The window and the scenario runner feed events at any time; the frame's state is sampled from
// them once, at FramePhase::Input, so every behaviour of a frame reads the same values.
//
// Coordinates: window pixels with the origin at the bottom-left and y up (the window flips its
// own y when feeding). Axis values set with setAxis hold for the next sampled frame only.
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary };

struct Touch {
    int id = 0;
    Vec2 position{0};
    Vec2 delta{0};
    TouchPhase phase = TouchPhase::Began;
};

// Keys of the desktop keyboard the game uses.
enum class Key {
    Unknown,
    Escape,
    Space,
    Enter,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Shift,
    Control,
    Alt,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    // clang-format on
    Count
};

// "Escape", "A", "Num0" ...: the names scenarios and the window use.
std::string keyName(Key key);
Key keyFromName(std::string_view name); // Key::Unknown for a name that is no key

class Input : public WorldSystem {
public:
    static constexpr int kMouseButtons = 3; // 0 left, 1 right, 2 middle

    explicit Input(World& world);

    // --- the sampled frame ---
    int touchCount() const { return int(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // "Mouse X", "Mouse Y", "Horizontal", "Vertical"; 0 for an axis nobody set this frame.
    float axis(std::string_view name) const;
    bool key(Key k) const { return keyState(k).held; }
    bool keyDown(Key k) const { return keyState(k).down; } // pressed since the last frame
    bool keyUp(Key k) const { return keyState(k).up; }     // released since the last frame
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mouse_; }
    // The pointer where `button` last went down, and last came up (a press, its moves and its
    // release may share one frame).
    Vec2 mousePressPosition(int button) const;
    Vec2 mouseReleasePosition(int button) const;
    float scrollDelta() const { return scroll_; }
    // Size of the window (or of the headless screen) in pixels; 1920 x 1080 until fed.
    Vec2 screenSize() const { return screen_; }

    // --- feeding side (window, scenario runner) ---
    // Value of an axis for the next frame only; it wins over any kit's value for that frame.
    void setAxis(std::string name, float value);
    // Keeps `count` touches on the screen from the next frame until changed (0 lifts them).
    void holdTouches(int count);
    void feedMouse(Vec2 position);
    void feedMouseButton(int button, bool down);
    void feedScroll(float delta);
    void feedKey(Key key, bool down);
    void setScreenSize(Vec2 pixels);

    // --- kits that derive axes from the sampled state (run after sampling, same phase) ---
    // Sets an axis for the current frame unless setAxis already gave it a value.
    void offerAxis(std::string_view name, float value);

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
        bool fedHeld = false, fedPress = false, fedRelease = false;
        Vec2 pressedAt{0}, fedPressedAt{0}, releasedAt{0}, fedReleasedAt{0};
        void sample();
        void feed(bool down, Vec2 pointer);
    };
    // Out-of-range keys read as never pressed.
    const ButtonState& keyState(Key k) const;
    void sample();
    void sampleTouches(Vec2 pointerMove);
    void sampleKeyAxes();

    std::array<ButtonState, std::size_t(Key::Count)> keys_{};
    std::array<ButtonState, kMouseButtons> mouseButtons_{};
    std::map<std::string, float, std::less<>> axes_, fedAxes_;
    std::set<std::string, std::less<>> setThisFrame_; // axes setAxis gave for this frame
    std::vector<Touch> touches_;
    int heldTouches_ = 0;
    Vec2 mouse_{0}, fedMouse_{0};
    float scroll_ = 0, fedScroll_ = 0;
    Vec2 screen_{1920, 1080};
};

} // namespace engine
