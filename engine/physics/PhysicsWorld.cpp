/*
 * Finds or creates the physics system of a world and passes its fixed step on to WorldImpl.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/WorldLocal.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<physics_internal::WorldImpl>(world)) {}

// Defined here because deleting through the unique_ptr needs the complete WorldImpl, which the
// header only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Of(detail::CurrentWorldOrDie()); }

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* pw = world.GetSystem<PhysicsWorld>()) return *pw;
    return world.AddSystem<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) { impl_->Step(fixedDeltaTime); }

}  // namespace engine
