// The Bullet world of one engine World, as a WorldSystem stepped on the fixed step. It is
// made when the first collider, body or query needs it.
#pragma once
#include <memory>

#include "engine/core/World.h"

namespace engine {

namespace physics_internal {
class WorldImpl;
}

class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // The current world's physics, made on first use.
    static PhysicsWorld& Get();
    // `world`'s physics, made on first use.
    static PhysicsWorld& Of(World& world);
    // The current world's physics if it has any.
    static PhysicsWorld* Find();

    // Field and transform changes in, one Bullet step, transforms out, then the contact calls.
    void OnFixedStep(float fixedDeltaTime) override;

    physics_internal::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_internal::WorldImpl> impl_;
};

}  // namespace engine
