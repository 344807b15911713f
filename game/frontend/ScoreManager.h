#pragma once
// The coin wallet. The balance lives in the preferences store under "HightScore"; each wallet in
// a scene keeps a working copy that it reloads every frame and shows in its text.
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace game {

class ScoreManager : public engine::Behaviour {
public:
    int score = 0;
    engine::Ref<engine::Text> scoreText;

    // The shared wallet: the one found last, or any wallet of the loaded scenes when that one is
    // gone (after a scene change); null when the scene has none.
    static ScoreManager* Instance();

    // A balance held at the 32-bit limits: a full wallet stays full rather than wrapping to a
    // debt, and a debt never wraps into riches.
    static int Saturated(std::int64_t balance);

    void AddScore(int newScoreValue);
    void MinusScore(int newvalue);
    // The same, naming why the balance changed for whoever shows the change.
    void AddScore(int newScoreValue, const std::string& reason);
    void MinusScore(int newvalue, const std::string& reason);
    // Shows the working copy, reloads it from the store, flushes the store.
    void UpdateScore();

    void start() override;
    void update() override { UpdateScore(); }

private:
    static engine::Ref<ScoreManager> _Insatance;
    void store(int balance, int change, const std::string& reason);
};

} // namespace game
