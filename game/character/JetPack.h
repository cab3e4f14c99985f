// The jetpack every character carries, on a child of the character: while its owner flies,
// the character rises at a constant speed instead of falling and the flames burn on every
// peer. The owner's fuel runs down while flying; pickups and playing again refill it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CharacterMotor;

class JetPack : public engine::Behaviour {
    ENGINE_COMPONENT(JetPack, engine::Behaviour)

    static constexpr float LiftSpeed = 6.5f;      // metres a second upwards while flying
    static constexpr float FuelPerSecond = 2.0f;  // a full tank (20) lasts 10 s of flight
    static constexpr float GaugePerUnit = 0.05f;  // the gauge is full at 20 units
    static constexpr float PickupFuel = 10;
    static constexpr const char* NoFuelMessage = "Fuel have ended!";

    // The local player's gauge, as a fill amount (fuel x 0.05; above 1 shows full). The match
    // screen's gauge listens.
    static inline engine::WorldLocal<engine::Event<float>> FuelShown;
    // A notice for the match screen's message line (the fuel ran out, or there is none).
    static inline engine::WorldLocal<engine::Event<const std::string&>> NoticeRaised;

    bool isRunning = false;
    float fuelCount = 20;
    std::vector<engine::Ref<engine::ParticleSystem>> jetFlames;  // entries may be empty
    engine::Ref<CharacterMotor> myPlayer;

    // When created: the carrying character, which gets this as its jetpack.
    void Awake() override;
    // Before the first frame: the flames follow the character's jetpack calls on every peer.
    void Start() override;
    // Each frame on the owner's flight: lift, fuel, gauge.
    void Update() override;

    void StartFlight();
    void StopFlight();
    void AddFuel(float count);
    void StartEngine();
    void StopEngine();
    void UpdateUI();

private:
    bool Ours() const;
};

}  // namespace game
