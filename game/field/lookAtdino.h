#pragma once
// On an animal that uses the shooter kit's character damage: while the view's centre rests on a
// collider tagged "Flesh", the blood overlay's image shows this animal's hit points as a share
// of those it started with; on anything else it hides. Every such animal writes the same image.
#include "engine/graphics/Camera.h"
#include "engine/ui/Image.h"
#include "kits/shooter/CharacterDamage.h"

namespace game {

class lookAtdino : public engine::Behaviour {
public:
    engine::Ref<kits::CharacterDamage> _characterDamage;
    engine::Ref<engine::Image> health;
    float divide = 0;
    engine::Ref<engine::Camera> cam;

    void start() override;
    void update() override;
};

} // namespace game
