// The damage contract: what a shot, a blast or a flame calls on whatever it hit. `fromWhom` is
// the attacker's view id, 0 for no player. A receiver is a component on the collider's object.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class IDamageReciver {
public:
    virtual ~IDamageReciver() = default;
    virtual void Damage(float val, int fromWhom) = 0;
    virtual void Heal(float val) = 0;
};

// What can be destroyed by damage (a character, a vehicle, a placed item).
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void ApplyDamage(float val, int fromWhom) = 0;
    virtual void ApplyHeal(float val) = 0;
};

// The receiver on the object itself, if any.
IDamageReciver* FindDamageReciver(engine::GameObject* o);

}  // namespace game
