/*
 * Restarts an explosion's particles, sounds and flash at each spawn, then lets the flash grow and
 * fade. Replay stamps the start time that Update measures against, so a reused copy begins again
 * from zero.
 */
#include "game/weapons/ExplosionEffect.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

ENGINE_REGISTER(ExplosionEffect) {
    t.Field("flash", &ExplosionEffect::flash);
    t.Field("flashSize", &ExplosionEffect::flashSize).Range(0, 100);
    t.Field("flashTime", &ExplosionEffect::flashTime).Range(0.01, 10);
}

void ExplosionEffect::OnSpawn() { Replay(); }

void ExplosionEffect::Replay() {
    ++shown_;
    startedAt_ = engine::Time::time();
    for (engine::ParticleSystem* p : GetComponentsInChildren<engine::ParticleSystem>()) {
        p->StopAndClear();
        p->Play();
    }
    for (engine::AudioSource* a : GetComponentsInChildren<engine::AudioSource>()) {
        a->Stop();
        a->Play();
    }
    if (flash) {
        // Update writes the faded alpha into this same material, so reading it at a later spawn
        // could pick up a value near 0.
        if (shown_ == 1) flashAlpha_ = flash->material.color.a;  // the template's, read once
        flash->SetEnabled(true);
    }
    Update();
}

void ExplosionEffect::Update() {
    if (!flash) return;
    const float u = std::clamp((engine::Time::time() - startedAt_) / flashTime, 0.0f, 1.0f);
    flash->transform()->SetLocalScale(engine::Vector3::one() * (flashSize * (0.35f + 0.65f * u)));
    // Halfway through, a flashSize of 4 gives a scale of 2.7, while the alpha is down to a
    // quarter.
    flash->material.color.a = flashAlpha_ * (1 - u) * (1 - u);
    if (u >= 1) flash->SetEnabled(false);
}

}  // namespace game
