/*
 * Registers the clip references of a sound family and lets callers pick one by SoundID instead of
 * by field.
 */
#include "game/data/SoundsPack.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(SoundsPack) {
    t.Field("engineStart", &SoundsPack::engineStart);
    t.Field("endineIdle", &SoundsPack::endineIdle);
    t.Field("acceleration", &SoundsPack::acceleration);
    t.Field("stableMaxSpeedSound", &SoundsPack::stableMaxSpeedSound);
    t.Field("deceleration", &SoundsPack::deceleration);
    t.Field("drift", &SoundsPack::drift);
    t.Field("brake", &SoundsPack::brake);
    t.Field("explosion", &SoundsPack::explosion);
}

// The result refers to a member of this pack or to the shared empty reference, so it must not be
// kept longer than the pack.
const engine::AssetRef& SoundsPack::Clip(SoundID id) const {
    static const engine::AssetRef none;
    switch (id) {
        case SoundID::EngineStart: return engineStart;
        case SoundID::EngineIdle: return endineIdle;
        case SoundID::Acceleration: return acceleration;
        case SoundID::StableMaxSpeed: return stableMaxSpeedSound;
        case SoundID::Deceleration: return deceleration;
        case SoundID::Drift: return drift;
        case SoundID::Brake: return brake;
        case SoundID::Explosion: return explosion;
        // Listed by name, with no default label, so that a compiler can warn when a new SoundID
        // has no case here.
        case SoundID::Hit: break;
    }
    return none;
}

}  // namespace game
