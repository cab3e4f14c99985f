// A placed pet that walks about on its own: on the peer that owns it, while nobody holds it and
// it stands still on the ground, it strolls to points round the spot where it was let go (on
// the map's navigation mesh where the map has one), pausing between strolls. Its item's stream
// moves the copies on the other peers.
#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace game {

class InventoryObject;

class SandboxPet : public engine::Behaviour {
    ENGINE_COMPONENT(SandboxPet, engine::Behaviour)

    float walkSpeed = 1.2f;     // m/s
    float wanderRadius = 3.0f;  // how far from its spot it strolls
    float minPause = 1.0f, maxPause = 3.0f;

    // The spot it strolls round, and whether it is on its way somewhere now.
    engine::Vector3 home() const { return home_; }
    bool walking() const { return walking_; }
    engine::Vector3 target() const { return target_; }

    void Start() override;
    void Update() override;

private:
    bool Settled() const;
    void PickTarget();
    InventoryObject* item() const;

    std::mt19937 random_;
    engine::Vector3 home_, target_;
    bool walking_ = false;
    bool hadHome_ = false;
    bool wasHeld_ = false;
    float pauseLeft_ = 0;
    float walkedFor_ = 0;
};

}  // namespace game
