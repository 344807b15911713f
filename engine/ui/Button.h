#pragma once
// A pressable button. A press (Ui::press) calls every binding of onClick in order; a pointer held
// on it (Ui::pressDown until Ui::release) keeps it held(), and clicks it on the way down when
// clickOnPress is set (a trigger), else on the way up over it. Its face
// tints the Image on the same object: normal, highlighted under the pointer, pressed for a
// moment after a press, disabled when not interactable; swapSprite replaces the sprite while
// pressed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ButtonBinding.h"

#include <string>
#include <vector>

namespace engine {

enum class ButtonFace { Normal, Highlighted, Pressed, Disabled };

class Button : public Component {
public:
    static constexpr double kPressedSeconds = 0.1; // real time the pressed face shows

    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string swapSprite;
    bool clickOnPress = false;

    // Calls every binding (whether interactable or not: Ui::press does the hit-testing).
    void click();
    // Interactable itself and not inside a non-interactable PanelGroup.
    bool isInteractable() const;
    ButtonFace face() const;
    // A pointer went down on it and has not come up; false once it is hidden.
    bool held() const;
    Color faceColor() const;

private:
    friend class Ui;
    double pressedAt_ = -1; // real time of the last press
    bool hovered_ = false;
    bool held_ = false;
};

} // namespace engine
