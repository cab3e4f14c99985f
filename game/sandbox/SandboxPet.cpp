/*
 * Steps a pet through held, settling, pausing and walking, one Update at a time on the peer that
 * owns it. A pause that runs out calls PickTarget, which sets target_ and walking_, and arrival or
 * a timeout ends the walk. Being held cancels the stroll, and home_ is taken anew once the pet has
 * settled again.
 */
#include "game/sandbox/SandboxPet.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/ArenaScript.h"
#include "game/sandbox/InventoryObject.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(SandboxPet) {
    t.Field("walkSpeed", &SandboxPet::walkSpeed).Range(0, 20);
    t.Field("wanderRadius", &SandboxPet::wanderRadius).Range(0, 50);
    t.Field("minPause", &SandboxPet::minPause).Range(0, 60);
    t.Field("maxPause", &SandboxPet::maxPause).Range(0, 60);
}

InventoryObject* SandboxPet::item() const { return GetComponent<InventoryObject>(); }

void SandboxPet::Start() {
    // The same strolls on every run: drawn from the pet's view id.
    const auto* view = GetComponent<netservice::NetworkView>();
    // The unsigned product wraps, so a large id is harmless; without a view the id counts as 1.
    random_.seed(static_cast<std::uint32_t>(view ? view->ViewId() : 1) * 2654435761u);
    // Upright on its legs however it is pushed; a throw still sends it flying.
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetFreezeRotation(true);
    pauseLeft_ = minPause;
}

bool SandboxPet::Settled() const {
    const auto* rb = GetComponent<engine::Rigidbody>();
    if (!rb) return true;
    const Vector3 v = rb->velocity();
    // A walking pet moves sideways by its own doing, at 1.2 m/s by default, so the 0.3 limit
    // applies only while it pauses. Vertical speed counts in both cases, so a fall suspends the
    // stroll.
    return std::fabs(v.y) < 0.2f && (walking_ || std::hypot(v.x, v.z) < 0.3f);
}

void SandboxPet::PickTarget() {
    std::uniform_real_distribution<float> angle(0, 6.2831853f), dist(0.4f, 1.0f);
    // With the default radius of 3 the point lies 1.2 to 3 m from home_, so no stroll is too short
    // to see.
    const float a = angle(random_), r = dist(random_) * wanderRadius;
    Vector3 to = home_ + Vector3{std::sin(a) * r, 0, std::cos(a) * r};
    const ArenaScript* arena = ArenaScript::instance;
    if (engine::NavMeshWorld* nav = arena && arena->isNavMeshArena ? engine::NavMeshWorld::Find() : nullptr)
        if (const engine::NavMesh* mesh = nav->mesh()) {
            Vector3 onMesh;
            if (!mesh->SamplePosition(to, 2.0f, onMesh)) return;  // no ground there: try again after the pause
            to = onMesh;
        }
    target_ = to;
    walking_ = true;
    walkedFor_ = 0;
}

void SandboxPet::Update() {
    InventoryObject* self = item();
    const auto* view = GetComponent<netservice::NetworkView>();
    if (!self || (view && !view->isMine())) return;
    auto* rb = GetComponent<engine::Rigidbody>();
    if (self->isSelected()) {
        // Remembered until the pet settles, so that home_ becomes the landing place and not a
        // point in the air.
        wasHeld_ = true;
        walking_ = false;
        return;
    }
    if (!Settled()) return;
    const float dt = engine::Time::deltaTime();
    // Its spot is where it came to rest after a carry or a throw, and where it was made.
    if (!hadHome_ || wasHeld_) {
        home_ = transform()->position();
        hadHome_ = true;
        wasHeld_ = false;
        walking_ = false;
        pauseLeft_ = minPause;
    }
    if (!walking_) {
        if ((pauseLeft_ -= dt) <= 0) {
            PickTarget();
            // Drawn before the walk but counted down only after it, or before the next try if no
            // target was found. The inner max keeps the range valid when maxPause is below
            // minPause.
            pauseLeft_ = std::uniform_real_distribution<float>(minPause, std::max(minPause, maxPause))(random_);
        }
        if (rb && !rb->isKinematic) {
            const Vector3 v = rb->velocity();
            // Stops sliding but keeps the vertical speed, so gravity goes on working.
            rb->SetVelocity({0, v.y, 0});
        }
        return;
    }
    Vector3 to = target_ - transform()->position();
    to.y = 0;
    const float left = to.magnitude();
    // With the defaults the limit is 3 * 2 / 1.2 + 1 = 6 seconds; the floor of 0.1 avoids dividing
    // by a zero walkSpeed.
    walkedFor_ += dt;
    // There, or stuck against something for longer than the way could take.
    if (left < 0.15f || walkedFor_ > wanderRadius * 2 / std::max(0.1f, walkSpeed) + 1) {
        walking_ = false;
        if (rb && !rb->isKinematic) rb->SetVelocity({0, rb->velocity().y, 0});
        return;
    }
    // The arrival test above leaves at least 0.15 here, so the division is sound.
    const Vector3 dir = to / left;
    const engine::Quaternion facing = engine::Quaternion::LookRotation(dir);
    if (rb && !rb->isKinematic) {
        rb->SetVelocity({dir.x * walkSpeed, rb->velocity().y, dir.z * walkSpeed});
        rb->MoveRotation(facing);
    } else {
        // The min keeps a long frame from carrying the pet past its target.
        transform()->SetPosition(transform()->position() + dir * std::min(left, walkSpeed * dt));
        transform()->SetRotation(facing);
    }
}

}  // namespace game
