/*
 * Leads an object along a path over the world's navigation mesh, either by moving the transform
 * itself or, with updatePosition off, by only offering a desired velocity for something else to
 * follow. Setting a destination plans a path at once; each Update replans if needed, passes
 * corners already reached, works out the velocity, moves, and then measures progress. The path,
 * the index of the corner ahead and the best remaining distance belong together and are renewed by
 * Plan.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

ENGINE_REGISTER(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed).Range(0, 1000);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed).Range(0, 100000);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance).Range(0, 1000);
    t.Field("updatePosition", &NavMeshAgent::updatePosition);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Field("isStopped", &NavMeshAgent::isStopped);
    t.Field("repathInterval", &NavMeshAgent::repathInterval).Range(0, 3600);
    t.Field("progressDistance", &NavMeshAgent::progressDistance).Range(0, 1000);
}

namespace {
// An agent that follows a character reaches a corner when it is about this near.
constexpr float FollowCornerReach = 0.3f;
// Enough for an agent that moves itself, since its steps land on a corner exactly.
constexpr float ArriveEpsilon = 0.01f;
// ... and has arrived when about this near: a controller's step does not land exactly.
constexpr float FollowArrive = 0.05f;

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

const NavMesh* NavMeshAgent::CurrentMesh() const {
    NavMeshWorld* nav = world().GetSystem<NavMeshWorld>();
    return nav ? nav->mesh() : nullptr;
}

// The destination is kept even when planning fails, so Update can try again once the mesh changes.
bool NavMeshAgent::SetDestination(Vector3 target) {
    hasDestination_ = true;
    destination_ = target;
    return Plan();
}

bool NavMeshAgent::Plan() {
    NavMeshWorld* nav = world().GetSystem<NavMeshWorld>();
    const NavMesh* mesh = nav ? nav->mesh() : nullptr;
    pathGeneration_ = nav ? nav->generation() : 0;  // read after mesh(), which may build
    // Time and generation are noted before the outcome is known, so a failed plan is not retried
    // on every frame.
    pathTime_ = world().clock().time;
    // Corner 0 is the start itself, so the first one to walk to is 1.
    corner_ = 1;
    // CalculatePath is also false for a partial path, which is dropped here: the agent walks only
    // to targets it can fully reach.
    if (!mesh || !mesh->CalculatePath(transform()->position(), destination_, path_)) {
        path_.Clear();
        return false;
    }
    // Needs the new path and corner index in place. The stuck time is left running, so replanning
    // alone does not count as progress.
    bestRemaining_ = RemainingFrom(transform()->position());
    return true;
}

float NavMeshAgent::RemainingFrom(Vector3 position) const {
    if (!hasPath() || corner_ >= path_.corners.size()) return 0;
    // The mesh lies a little above the ground the transform stands on: the way to the next
    // corner is measured flat.
    float sum = Horizontal(position, path_.corners[corner_]);
    // Standing at (0,0,0) with corners (3,0,0) and (3,0,4) ahead gives 3 + 4 = 7.
    for (std::size_t i = corner_ + 1; i < path_.corners.size(); ++i)
        sum += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
    return sum;
}

float NavMeshAgent::remainingDistance() const { return RemainingFrom(transform()->position()); }

Vector3 NavMeshAgent::steeringTarget() const {
    if (!hasPath()) return transform()->position();
    // A path of one corner leaves the index past its end, hence the clamp.
    return path_.corners[std::min(corner_, path_.corners.size() - 1)];
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavMesh* mesh = CurrentMesh();
    Vector3 p;
    return mesh && mesh->SamplePosition(transform()->position(), 0.5f, p);
}

bool NavMeshAgent::Warp(Vector3 position) {
    const NavMesh* mesh = CurrentMesh();
    Vector3 onMesh;
    if (!mesh || !mesh->SamplePosition(position, mesh->searchExtents().y, onMesh)) return false;
    transform()->SetPosition(onMesh);
    // Without this the next Update would take the jump for movement and report a huge velocity.
    lastPosition_ = onMesh;
    velocity_ = desiredVelocity_ = Vector3::zero();
    if (hasDestination_) Plan();
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    path_.Clear();
    desiredVelocity_ = Vector3::zero();
    stuck_ = 0;
}

// Keeps movement made while disabled out of the first measured velocity.
void NavMeshAgent::OnEnable() { lastPosition_ = transform()->position(); }

void NavMeshAgent::TrackProgress(float dt) {
    const float remaining = remainingDistance();
    // The best value moves only after a full progressDistance, so small gains add up but jitter
    // does not count. With a best of 10 and a distance of 0.5, 9.4 resets the clock and 9.6 lets
    // it run.
    if (remaining < bestRemaining_ - progressDistance) {
        bestRemaining_ = remaining;
        stuck_ = 0;
        return;
    }
    stuck_ += dt;
    longestStuck_ = std::max(longestStuck_, stuck_);
    if (NavMeshWorld* nav = world().GetSystem<NavMeshWorld>()) nav->NoteStuck(stuck_);
}

void NavMeshAgent::Update() {
    const float dt = Time::deltaTime();
    desiredVelocity_ = Vector3::zero();
    NavMeshWorld* nav = world().GetSystem<NavMeshWorld>();
    if (hasDestination_) {
        if (nav) nav->mesh();  // a mesh asked for is built before the generation is read
        const bool meshChanged = (nav ? nav->generation() : 0) != pathGeneration_;
        // Only a followed agent replans on a timer, since whatever moves it may stray from the
        // path.
        const bool followDue = !updatePosition && world().clock().time - pathTime_ >= repathInterval;
        if (meshChanged || followDue) Plan();
    }
    Vector3 pos = transform()->position();
    // Velocity comes from the real displacement since the last frame, whoever caused it. Every
    // exit has to pass through here after any move.
    auto finish = [&] {
        velocity_ = dt > 0 ? (transform()->position() - lastPosition_) / dt : Vector3::zero();
        lastPosition_ = transform()->position();
    };
    if (!hasPath() || isStopped) {
        stuck_ = 0;
        return finish();
    }
    const std::vector<Vector3>& corners = path_.corners;
    // The loop below stops at the last corner, so the index stays valid.
    const float reach = updatePosition ? ArriveEpsilon : FollowCornerReach;
    while (corner_ + 1 < corners.size() && Horizontal(pos, corners[corner_]) <= reach) ++corner_;
    const float remaining = RemainingFrom(pos);
    if (remaining <= std::max(stoppingDistance, updatePosition ? ArriveEpsilon : FollowArrive)) {
        stuck_ = 0;
        return finish();
    }
    Vector3 heading = corners[corner_] - pos;
    heading.y = 0;
    const float headingLength = heading.magnitude();
    // Slower on the last step, so that whoever follows does not overshoot the end.
    const float lastStep = dt > 0 ? (remaining - stoppingDistance) / dt : speed;
    // At speed 5, with 0.05 left, no stopping distance and a frame of 0.02, the last step gives
    // 2.5. It is positive here, because arrival was ruled out above.
    if (headingLength > 1e-5f) desiredVelocity_ = heading / headingLength * std::min(speed, lastStep);

    if (updatePosition) {
        // Distance left over at a corner is spent towards the next, so corners cost no speed: of a
        // budget of 0.1, a corner 0.04 away leaves 0.06.
        float budget = std::min(speed * dt, remaining - stoppingDistance);
        while (budget > 0) {
            const Vector3 to = corners[corner_] - pos;
            const float d = to.magnitude();
            // Also guards the division, as a corner at distance 0 never enters this branch.
            if (d > budget) {
                pos += to / d * budget;
                break;
            }
            pos = corners[corner_];
            budget -= d;
            if (corner_ + 1 >= corners.size()) break;
            ++corner_;
        }
        transform()->SetPosition(pos);
        if (updateRotation && headingLength > 1e-5f) {
            const Quaternion want = Quaternion::LookRotation(heading / headingLength);
            transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
        }
    }
    // Comes after the move, because it reads the transform's new position.
    TrackProgress(dt);
    finish();
}

}  // namespace engine
