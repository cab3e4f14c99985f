// Walks its object over the world's navigation mesh to a destination, at `speed` units per
// second of game time, turning towards where it goes. With `updatePosition` off it moves
// nothing: it plans from wherever the transform is (a character controller moves it) and
// offers `desiredVelocity` to follow, planning again every `repathInterval` seconds.
//
// Progress: while the agent has a path and is neither stopped nor arrived, each time its
// remaining distance falls by `progressDistance` below the least it has been, it made
// progress. `stuckSeconds` is the game time since then; a new destination or a new plan
// does not count as progress, so a blocked agent that keeps being given targets stays stuck.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent : public Behaviour {
    ENGINE_COMPONENT(NavMeshAgent, Behaviour)

    float speed = 3.5f;
    float angularSpeed = 360.0f;     // degrees per second
    float stoppingDistance = 0.0f;   // stands this far (along the path) from the destination
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;          // keeps the path but stands still
    float repathInterval = 0.5f;     // seconds, with updatePosition off
    float progressDistance = 0.1f;

    // Plans a path to `target`; false (and the agent stands) when there is no mesh or the
    // target cannot be reached. The destination is kept and planned again when the mesh changes.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    bool hasPath() const { return path_.status == NavMeshPathStatus::PathComplete && !path_.corners.empty(); }
    const NavMeshPath& path() const { return path_; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    // Along the path from the agent; 0 without a path.
    float remainingDistance() const;
    // The corner the agent heads for.
    Vector3 steeringTarget() const;
    // Horizontal, `speed` long while the agent means to move (less on the frame that ends
    // the walk), else zero.
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    // The transform's motion over the last frame.
    Vector3 velocity() const { return velocity_; }
    bool isOnNavMesh() const;
    // Puts the agent on the mesh point nearest `position`; false when none is near. A
    // destination it had is planned again from there.
    bool Warp(Vector3 position);
    // Forgets the destination and the path.
    void ResetPath();

    float stuckSeconds() const { return stuck_; }
    float longestStuckSeconds() const { return longestStuck_; }

    void OnEnable() override;
    void Update() override;

private:
    const NavMesh* CurrentMesh() const;
    bool Plan();
    float RemainingFrom(Vector3 position) const;
    void TrackProgress(float dt);

    bool hasDestination_ = false;
    Vector3 destination_;
    NavMeshPath path_;
    std::size_t corner_ = 0;
    std::uint64_t pathGeneration_ = 0;
    double pathTime_ = 0;
    Vector3 lastPosition_;
    Vector3 velocity_;
    Vector3 desiredVelocity_;
    float bestRemaining_ = 0;
    float stuck_ = 0;
    float longestStuck_ = 0;
};

}  // namespace engine
