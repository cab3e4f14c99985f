/*
 * Creates, moves and retires particles, and works out the size, colour, place and bounds they are
 * drawn with. Update and Simulate both feed time into Step, which first ages and moves the living
 * particles and then emits new ones through Emit and EmitOne. Play resets the cycle clock, start
 * delay, fractional particle count and burst flags, and Step carries them on from call to call.
 * Living particles go on ageing after Stop, because Step handles them before it looks at
 * emitting_.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_REGISTER(ParticleBurst) {
    t.Field("time", &ParticleBurst::time).Range(0, 1e6);
    t.Field("count", &ParticleBurst::count).Range(0, 100000);
}

ENGINE_REGISTER(ParticleSystem) {
    t.Field("duration", &ParticleSystem::duration).Range(0.05, 1e6);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startDelay", &ParticleSystem::startDelay).Range(0, 1e6);
    t.Field("startLifetime", &ParticleSystem::startLifetime).Range(0.001, 1e6);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize).Range(0, 1e6);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, 100000);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime).Range(0, 100000);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle).Range(0, 90);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius).Range(0, 1e6);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart);
    t.Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
    t.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
    t.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
    t.Field("material", &ParticleSystem::material);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { RenderRegistry::Join(RenderRegistry::Get().particleSystems, this); }
// Leave only takes the pointer out of the list, so the visible mark has to be dropped separately.
void ParticleSystem::OnDisable() {
    RenderRegistry::Leave(RenderRegistry::Get().particleSystems, this);
    MarkVisible(false);
}

void ParticleSystem::Play() {
    // A one-shot system that has finished emitting still has playing_ set while particles live.
    // Testing both flags lets Play restart it then, and the old particles stay.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    delayLeft_ = startDelay;
    cycleTime_ = 0;
    emitCarry_ = 0;
    burstDone_.assign(bursts.size(), false);
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the system is playing. Particles over maxParticles are dropped, not saved
// for later, and a negative count emits nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
    // Long catch-ups go in small steps so bursts and lifetimes stay exact enough.
    while (seconds > 0) {
        // The last step takes what is left: 0.12 s runs as 0.05, 0.05 and 0.02.
        float dt = std::min(seconds, 0.05f);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Update() { Step(Time::deltaTime()); }

void ParticleSystem::EmitOne() {
    // rng_ starts from a constant seed, so the same settings and steps repeat the same particles
    // from run to run.
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    Particle p;
    Vector3 dir{0, 0, 1}, offset;
    switch (shape) {
        case ParticleShape::Point: {
            dir = Vector3{u(rng_) * 2 - 1, u(rng_) * 2 - 1, u(rng_) * 2 - 1}.normalized();
            // A zero vector has no direction to normalize, so up stands in for it.
            if (dir == Vector3::zero()) dir = Vector3::up();
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads particles evenly over the disc; a plain random radius would
            // crowd them at the centre.
            float a = u(rng_) * 2 * Mathf::PI, r = std::sqrt(u(rng_));
            // The same r sets both offset and lean, so a particle at the centre goes straight
            // along Z and one at the rim leans by the full angle. With 25 degrees and r = 0.5 the
            // spread is 0.466 * 0.5 = 0.233, a lean of about 13 degrees.
            float spread = std::tan(shapeAngle * Mathf::Deg2Rad) * r;
            offset = Vector3{std::cos(a), std::sin(a), 0} * (shapeRadius * r);
            dir = Vector3{std::cos(a) * spread, std::sin(a) * spread, 1}.normalized();
            break;
        }
        case ParticleShape::Sphere: {
            Vector3 d;
            // Draws points in a cube until one falls inside the unit ball, which fills the ball
            // evenly. Points very near the centre are drawn again because their direction could
            // not be normalized reliably.
            do d = {u(rng_) * 2 - 1, u(rng_) * 2 - 1, u(rng_) * 2 - 1};
            while (d.sqrMagnitude() > 1 || d.sqrMagnitude() < 1e-6f);
            dir = d.normalized();
            offset = d * shapeRadius;
            break;
        }
    }
    // World particles take the transform once, at birth, and do not follow the object later. Local
    // ones stay relative to it and are transformed when WorldPosition is asked.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform()->TransformPoint(offset);
        p.velocity = transform()->TransformDirection(dir) * startSpeed;
    } else {
        p.position = offset;
        p.velocity = dir * startSpeed;
    }
    p.lifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    const Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
    Vector3 g = gravity;
    // Local velocities are in the object's own axes, so gravity is turned into them; otherwise a
    // tilted system would have particles falling sideways.
    if (simulationSpace == ParticleSimulationSpace::Local) g = transform()->InverseTransformDirection(gravity);
    std::size_t out = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        // Survivors are packed to the front in their old order. out never passes i, so no particle
        // is overwritten before it has been read.
        particles_[out++] = p;
    }
    particles_.resize(out);

    if (!emitting_) {
        // A finished one-shot system counts as playing until its last particle dies.
        if (particles_.empty()) playing_ = false;
        return;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Only the time past the end of the delay counts for emission. A delay of 0.12 with steps
        // of 0.05 leaves 0.07, 0.02, then -0.03, so the cycle starts with 0.03 s.
        dt = -delayLeft_;
    }
    float before = cycleTime_;
    cycleTime_ += dt;
    // bursts can be edited during play, so the second bound keeps the flags in range; an added
    // burst waits until the flags are next resized. The flag also stops a burst caught by the
    // small tolerance from firing again on the next step.
    for (std::size_t b = 0; b < bursts.size() && b < burstDone_.size(); ++b)
        if (!burstDone_[b] && bursts[b].time >= before && bursts[b].time < cycleTime_ + 1e-6f) {
            Emit(bursts[b].count);
            burstDone_[b] = true;
        }
    // The fraction is carried so slow rates still emit: at 10 per second and 0.016 s steps, 0.16
    // builds up to 1.12 on the seventh step, which emits one and keeps 0.12.
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
    if (cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles do not drift: with duration 5, a clock at 5.04 becomes
            // 0.04. A burst at 0 then fires below at once, while one at exactly 0.04 is left to
            // the next step.
            cycleTime_ = std::fmod(cycleTime_, duration);
            burstDone_.assign(bursts.size(), false);
            // Bursts at the very start of the new cycle fire on the next step.
            for (std::size_t b = 0; b < bursts.size(); ++b)
                if (bursts[b].time < cycleTime_) {
                    Emit(bursts[b].count);
                    burstDone_[b] = true;
                }
        } else {
            emitting_ = false;
        }
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    // With startSize 2 and multipliers from 1 to 0, a particle at age 1.25 of 5 has t = 0.25 and
    // size 2 * 0.75 = 1.5.
    return p.startSize * Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    return p.startColor * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t) * material.color;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Renderer::bounds();
    // Starts at a real particle, not at the origin, which would stretch the box towards a place
    // where there may be none.
    Bounds b(WorldPosition(particles_[0]), Vector3::zero());
    float biggest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(WorldPosition(p));
        biggest = std::max(biggest, SizeOf(p));
    }
    // The box so far holds only centres, so it grows by the largest current size to cover the
    // drawn squares too.
    b.Expand(biggest);
    return b;
}

}  // namespace engine
