// Emits camera-facing particles: a rate over time and timed bursts, each particle with a
// lifetime, a speed along the emission shape, and size and colour that change over its life.
// It simulates in Update, so its state is the same with or without a window.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleShape { Point, Cone, Sphere };
enum class ParticleSimulationSpace { Local, World };

struct ParticleBurst {
    ENGINE_STRUCT(ParticleBurst)
    float time = 0;  // seconds into each cycle
    int count = 10;
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor = Color::white();
};

class ParticleSystem final : public Renderer {
    ENGINE_COMPONENT(ParticleSystem, Renderer)

    float duration = 5;  // one cycle; bursts repeat each cycle while looping
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    int maxParticles = 1000;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 1;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float sizeOverLifetimeStart = 1;  // size multipliers at birth and at death
    float sizeOverLifetimeEnd = 1;
    Color colorOverLifetimeStart = Color::white();  // colour multipliers at birth and at death
    Color colorOverLifetimeEnd = Color::white();
    Material material;  // particles are drawn unlit and blended; colour and texture apply

    void Play();
    // Stops emitting; living particles fade out their lifetime.
    void Stop();
    // Stops and removes every particle.
    void StopAndClear();
    void Clear();
    void Emit(int count);
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isPaused() const { return false; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return cycleTime_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // A particle's size and colour at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    // Where a particle is in world space.
    Vector3 WorldPosition(const Particle& p) const;

    Bounds bounds() const override;

    // When created: starts playing if asked to.
    void Awake() override;
    // When enabled: joins the drawn systems.
    void OnEnable() override;
    // When disabled or destroyed.
    void OnDisable() override;
    // Each frame: ages, moves and emits particles.
    void Update() override;

private:
    void Step(float dt);
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    std::vector<bool> burstDone_;
    std::minstd_rand rng_{12345};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShape, {{"Point", 0}, {"Cone", 1}, {"Sphere", 2}})
ENGINE_ENUM_NAMES(engine::ParticleSimulationSpace, {{"Local", 0}, {"World", 1}})
