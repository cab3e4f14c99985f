// Particle systems and trails simulate the same with or without a window.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Steps particle systems and a trail through simulated time, 10 ms at a time, and checks counts,
// states and per-particle values at chosen moments. Objects are created without naming a world, so
// the scope must be in place first and is declared after the world it refers to. Make gives a
// quiet system with a one-second lifetime; a test then sets its fields, starts it and lets Run
// advance the clock.
struct Particles : ::testing::Test {
    World world;
    WorldScope scope{world};
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* o = GameObject::Create("Fx");
        // Inactive while the fields are set, so that activation meets playOnAwake with its final
        // value.
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->rateOverTime = 0;
        p->startLifetime = 1;
        o->SetActive(true);
        return p;
    }
    void Run(float seconds) {
        // Adding half rounds to the nearest step, so 9.9999 steps' worth of time still runs 10.
        for (int i = 0; i < int(seconds * 100 + 0.5f); ++i) world.Step(0.01f);
    }
};

TEST_F(Particles, RateOverTimeAndBurstsEmitOnSchedule) {
    ParticleSystem* p = Make();
    p->rateOverTime = 10;
    p->startLifetime = 10;
    p->duration = 2;
    p->bursts = {{0.5f, 7}, {1.5f, 3}};
    p->Play();
    struct Row { float until; int count; };
    // Bursts repeat with the two-second loop: by 2.55 s the rate gave 25, the first loop's bursts
    // 10 and the 0.5 s burst 7 more at 2.5 s.
    const Row rows[] = {{0.45f, 4}, {0.55f, 5 + 7}, {1.55f, 15 + 10}, {2.55f, 25 + 10 + 7}};
    float t = 0;
    for (const Row& r : rows) {
        Run(r.until - t);
        t = r.until;
        EXPECT_NEAR(p->particleCount(), r.count, 1) << "at " << r.until << " s";
    }
}

TEST_F(Particles, StopEndsEmissionAndParticlesLiveOutTheirLifetime) {
    ParticleSystem* p = Make(true);
    p->rateOverTime = 100;
    p->maxParticles = 50;
    // Uncapped, 0.8 s would give 80 particles, none yet old enough to die.
    Run(0.8f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 50) << "capped";
    p->Stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isStopped()) << "particles still alive";
    Run(1.05f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isStopped());
}

TEST_F(Particles, OneShotSystemStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem* p = Make();
    p->looping = false;
    p->duration = 0.2f;
    p->bursts = {{0, 5}};
    p->Play();
    Run(0.5f);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 5);
    Run(0.6f);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(Particles, SizeAndColourFollowTheLifetime) {
    ParticleSystem* p = Make();
    p->startSize = 2;
    p->sizeOverLifetimeEnd = 0.5f;
    p->startColor = Color(1, 0.5f, 1, 1);
    p->colorOverLifetimeEnd = Color(0, 1, 1, 0);
    p->startSpeed = 4;
    p->shape = ParticleShape::Cone;
    p->shapeAngle = 0;
    p->shapeRadius = 0;
    p->Emit(1);
    Run(0.5f);
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    EXPECT_NEAR(p->SizeOf(q), 2 * 0.75f, 1e-3f);
    Color c = p->ColorOf(q);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    // The end colour multiplies the start colour: a plain blend from 0.5 to 1 would give 0.75
    // here.
    EXPECT_NEAR(c.g, 0.5f * 1.0f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p->WorldPosition(q).z, 2.0f, 1e-3f) << "flies along the system's forward axis";
}

TEST_F(Particles, TrailDropsPointsAsItMovesAndForgetsOldOnes) {
    auto* t = GameObject::Create("Bullet")->AddComponent<TrailRenderer>();
    t->time = 0.5f;
    t->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        t->transform()->SetPosition({0, 0, i * 0.1f});
        world.Step(0.01f);
    }
    EXPECT_EQ(t->positionCount(), 2) << "a point each 0.5 m";
    t->emitting = false;
    Run(0.6f);
    EXPECT_EQ(t->positionCount(), 0);
    // Set only now, since the first fade would otherwise have taken the object before the count
    // could be read.
    t->autodestruct = true;
    t->emitting = true;
    world.Step(0.01f);
    t->emitting = false;
    Ref<GameObject> bullet = t->gameObject();
    Run(0.6f);
    EXPECT_FALSE(bullet) << "an autodestruct trail goes with its object once faded";
}

}  // namespace
}  // namespace engine
