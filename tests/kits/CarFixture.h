#pragma once
// A car of the vehicle kit on flat ground, driven through the axes as a player's keys would.
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/RigidBody.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace kits {

class CarFixture : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    engine::SceneObject& ground = w->create("Ground");
    engine::SceneObject& car = w->create("Car");
    CarController* controller = nullptr;

    void SetUp() override {
        ground.add<engine::GroundCollider>();
        car.add<engine::RigidBody>().mass = 1200;
        auto& chassis = car.add<engine::BoxCollider>();
        chassis.size = {1.8f, 1.0f, 4.1f};
        chassis.center = {0, 0.95f, 0};
        controller = &car.add<CarController>();
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            controller->wheels.emplace_back(&w->create(name, &car));
    }

    // Holds the pedals and the wheel for that long, as a scenario's axis step does.
    void drive(float vertical, float horizontal, double seconds) {
        auto& input = w->system<engine::Input>();
        for (int i = 0; i < int(seconds / testing_support::TestWorld::kStep + 0.5); ++i) {
            input.setAxis("Vertical", vertical);
            input.setAxis("Horizontal", horizontal);
            w.step();
        }
    }
    // Degrees the car has turned about the vertical, right positive.
    float heading() const {
        engine::Vec3 f = car.forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
};

} // namespace kits
