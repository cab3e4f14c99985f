// Enumerations of the physics components and queries.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// How Rigidbody::AddForce and AddTorque read their argument.
enum class ForceMode {
    Force = 0,           // newtons, spread over the next physics step; mass matters
    Impulse = 1,         // newton-seconds, at once; mass matters
    VelocityChange = 2,  // metres per second, at once; mass ignored
    Acceleration = 5,    // metres per second squared over the next step; mass ignored
};

// Whether a query sees trigger colliders. Every query ignores triggers unless asked.
enum class QueryTriggerInteraction { Ignore = 1, Collide = 2 };

// Axes a rigid body may not move along or turn about (world axes).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}
// Every combination by name ("FreezeRotationX|FreezeRotationZ"), plus the named groups.
std::vector<std::pair<std::string, int>> RigidbodyConstraintNames();

// Where the last CharacterController::Move touched something.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasAny(CollisionFlags set, CollisionFlags flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

// Continuous detection sweeps fast bodies so they do not pass through thin walls.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ForceMode, {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}})
ENGINE_ENUM_NAMES(engine::RigidbodyConstraints, engine::RigidbodyConstraintNames())
ENGINE_ENUM_NAMES(engine::CollisionDetectionMode, {{"Discrete", 0}, {"Continuous", 1}})
