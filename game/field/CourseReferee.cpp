/*
 * Turns what happens to the car into a single outcome. update() watches the countdown and the
 * height, the trigger callback counts gates and the finish, and the collision callback measures
 * crashes; all of them end in decide(), and a non-empty outcome stops each of them from deciding
 * again. passed is an index into the list that gates() builds, so it is both the count of gates
 * done and the position of the next one. Progress and hints share one text, with hintUntil_
 * settling which of them shows.
 */
#include "game/field/CourseReferee.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/GroundCollider.h"
#include "kits/vehicle/CarController.h"

#include <cmath>

namespace game {

namespace {
constexpr double kHintSeconds = 2;
} // namespace

void CourseReferee::start() {
    showProgress();
}

void CourseReferee::update() {
    const bool playing = outcome.empty() && director && director->PanelName == "GamePlayPanel" &&
                         !director->Leaving();
    // Written on every update, so a value set elsewhere lasts only until the next one; play
    // releases the brake again.
    if (auto* car = object().get<kits::CarController>()) car->handbrake = !playing;
    if (!playing) return;
    // Comes before the checks below, so that the final message from decide() is written last and
    // stays.
    showProgress();
    if (director->TimeLeft <= 0)
        decide("TimeUp", "WaitFroWhileOver");
    else if (object().position().y < fallBelow)
        decide("Wrecked", "WaitFroWhileOver");
}

// Keeps the scene's order but closes the gaps: if only the second and fourth entries are active,
// they become 0 and 1. The list is rebuilt on each call, so switching gates on or off during a run
// would change which one passed refers to.
std::vector<engine::SceneObject*> CourseReferee::gates() const {
    std::vector<engine::SceneObject*> out;
    for (const auto& gate : checkpoints)
        if (gate && gate->activeInHierarchy()) out.push_back(gate.get());
    return out;
}

void CourseReferee::onTriggerEnter(engine::Component& other) {
    if (!outcome.empty()) return;
    const engine::SceneObject* reached = &other.object();
    const auto course = gates();
    // Only the next gate counts; driving through a later one or one already passed changes
    // nothing. The collider must sit on the gate object itself, since objects are compared by
    // identity.
    if (passed < int(course.size()) && reached == course[std::size_t(passed)]) {
        passed += 1;
        showProgress();
    } else if (Finish && reached == Finish.get() && passed >= int(course.size())) {
        decide("Finished", "WaitFroWhile");
    } else if (Finish && reached == Finish.get()) {
        hint("Pass checkpoint " + std::to_string(passed + 1) + " first!");
    }
}

void CourseReferee::onCollisionEnter(const engine::Collision& collision) {
    if (!outcome.empty() || dynamic_cast<engine::GroundCollider*>(collision.other)) return;
    // Only the speed along the contact normal counts, so a scrape is survivable: 20 m/s at 30
    // degrees to a wall gives 10, under the default limit of 11, while 11 head-on wrecks the car.
    const float closing = std::abs(glm::dot(collision.relativeVelocity, collision.normal));
    if (closing >= wreckSpeed) decide("Wrecked", "WaitFroWhileOver");
}

void CourseReferee::decide(const char* what, const char* routine) {
    if (director && director->Leaving()) return; // the player has left the run undecided
    // From here on update() no longer refreshes the progress, so the hint set below remains even
    // after its two seconds.
    outcome = what;
    if (director) director->startRoutine(routine);
    if (outcome == "Finished") hint("Finish!");
    if (outcome == "TimeUp") hint("Time is up!");
    if (outcome == "Wrecked") hint("Wrecked!");
    if (reasonText && outcome == "TimeUp")
        reasonText->setText("The time ran out before the finish");
    if (reasonText && outcome == "Wrecked") reasonText->setText("The car is wrecked");
}

void CourseReferee::hint(std::string text) {
    if (progressText) progressText->setText(std::move(text));
    hintUntil_ = world().clock().game + kHintSeconds;
}

void CourseReferee::showProgress() {
    if (!progressText || world().clock().game < hintUntil_) return;
    const auto course = gates();
    const int total = int(course.size());
    // Finish may be unset; the text then has no distance. The distance is a straight line from the
    // car, not the length of road left.
    const engine::SceneObject* next = passed < total ? course[std::size_t(passed)] : Finish.get();
    std::string text =
        passed < total ? "Checkpoint " + std::to_string(passed + 1) + "/" + std::to_string(total)
                       : "Finish";
    if (next) {
        const float metres = glm::length(next->position() - object().position());
        text += "  " + std::to_string(int(std::lround(metres))) + " m";
    }
    progressText->setText(text);
}

static const bool courseRefereeRegistered = engine::reflect<CourseReferee>("CourseReferee")
                                                .field("director", &CourseReferee::director)
                                                .field("checkpoints", &CourseReferee::checkpoints)
                                                .field("Finish", &CourseReferee::Finish)
                                                .field("progressText", &CourseReferee::progressText)
                                                .field("reasonText", &CourseReferee::reasonText)
                                                .field("wreckSpeed", &CourseReferee::wreckSpeed)
                                                .field("fallBelow", &CourseReferee::fallBelow)
                                                .field("passed", &CourseReferee::passed)
                                                .field("outcome", &CourseReferee::outcome)
                                                .done();

} // namespace game
