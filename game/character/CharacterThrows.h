// The character's side of the thrown and swung weapons, raised by its animation's events: the
// grenade leaves the hand on every peer (each peer makes its own; the grenade decides which
// copy hurts), and a swing's melee event sounds the melee weapon on the owner's peer.
#pragma once

namespace game {

class CharacterMotor;
class BaseGrenade;

namespace CharacterThrows {

constexpr float GrenadeStrength = 13;

// The throw's release: a new grenade of the motor's `curGrenadeType` from the pool manager's
// templates at the grenade pivot, thrown along the pivot's forward; none for another type.
BaseGrenade* ReleaseGrenade(CharacterMotor& motor);
// The throw's end: the gun is shown again.
void EndGrenadeThrow(CharacterMotor& motor);
// The melee event of an attack clip.
void ApplyMeleeAttack(CharacterMotor& motor);

}  // namespace CharacterThrows
}  // namespace game
