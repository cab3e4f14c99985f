/*
 * Drives a car on a Rigidbody through Bullet's raycast vehicle, whose wheels are rays cast
 * downwards and not bodies. FixedUpdate makes or rebuilds a VehicleAction when the body or the
 * wheel count has changed, then Prepare copies tuning and pedal inputs into the Bullet wheels.
 * Bullet calls updateAction during its step, which casts the rays through WheelCaster and pushes
 * the chassis. The wheel getters read back what that step left. The component owns the action by
 * raw pointer, and OnDisable gives it up.
 */
#include "engine/physics/WheeledVehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

ENGINE_REGISTER(WheeledVehicle) {
    t.Field("frontWheels", &WheeledVehicle::frontWheels);
    t.Field("backWheels", &WheeledVehicle::backWheels);
    t.Field("frontDrive", &WheeledVehicle::frontDrive);
    t.Field("wheelRadius", &WheeledVehicle::wheelRadius).Range(0.01, 10);
    t.Field("suspensionRestLength", &WheeledVehicle::suspensionRestLength).Range(0.01, 10);
    t.Field("suspensionStiffness", &WheeledVehicle::suspensionStiffness).Range(0, 1e4);
    t.Field("dampingCompression", &WheeledVehicle::dampingCompression).Range(0, 1e3);
    t.Field("dampingRelaxation", &WheeledVehicle::dampingRelaxation).Range(0, 1e3);
    t.Field("frictionSlip", &WheeledVehicle::frictionSlip).Range(0, 1e3);
    t.Field("rollInfluence", &WheeledVehicle::rollInfluence).Range(0, 1);
    t.Field("acceleration", &WheeledVehicle::acceleration).Range(0, 1e3);
    t.Field("brakeDeceleration", &WheeledVehicle::brakeDeceleration).Range(0, 1e3);
    t.Field("reverseAcceleration", &WheeledVehicle::reverseAcceleration).Range(0, 1e3);
    t.Field("maxSpeed", &WheeledVehicle::maxSpeed).Range(0, 1e3);
    t.Field("maxSteerAngle", &WheeledVehicle::maxSteerAngle).Range(0, 89);
    t.Field("groundLayers", &WheeledVehicle::groundLayers);
}

namespace physics_internal {

// The wheels' rays go through the world's own queries: triggers and the car itself are not ground.
class WheelCaster final : public btVehicleRaycaster {
public:
    WheelCaster(WorldImpl& w, const btCollisionObject* self, std::uint32_t mask) : w_(w), self_(self), mask_(mask) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vector3 a = FromBt(from);
        const Vector3 d = FromBt(to) - a;
        const float len = d.magnitude();
        if (len <= 1e-6f) return nullptr;
        QueryFilter f;
        f.mask = mask_;
        f.triggers = false;
        f.skip = self_;
        RaycastHit hit;
        if (!w_.Raycast(a, d / len, len, f, &hit)) return nullptr;
        result.m_hitPointInWorld = ToBt(hit.point);
        result.m_hitNormalInWorld = ToBt(hit.normal);
        // Bullet multiplies this by rest length plus radius to find the suspension length. With
        // rest 0.5 and radius 0.3 the ray is 0.8 long; a hit at 0.6 gives 0.75, which leaves a
        // suspension of 0.3.
        result.m_distFraction = hit.distance / len;
        return this;  // only "something" counts: the tyres push against a fixed ground
    }

private:
    WorldImpl& w_;
    const btCollisionObject* self_;
    std::uint32_t mask_;
};

// Steps the wheels inside the Bullet step; skips itself when the body it was made for is gone.
class VehicleAction final : public btActionInterface {
public:
    // The caster copies `groundLayers` here, so a later change to the field counts only once the
    // action is rebuilt.
    VehicleAction(WheeledVehicle& owner, WorldImpl& w, btRigidBody* chassis)
        : owner_(owner), w_(w), chassis_(chassis),
          caster_(w, chassis, static_cast<std::uint32_t>(owner.groundLayers)), vehicle_(tuning_, chassis, &caster_) {
        vehicle_.setCoordinateSystem(0, 1, 2);
        // A sleeping chassis would not answer the pedals, so it is kept awake while the action
        // lives.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        const auto add = [&](const std::vector<Ref<Transform>>& list, bool front) {
            for (const Ref<Transform>& t : list) {
                // An empty reference adds neither wheel nor pivot, so pivots_[i] still belongs to
                // wheel i. Front wheels take the lowest indices.
                if (!t) continue;
                btWheelInfo& wi = vehicle_.addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    owner.suspensionRestLength, owner.wheelRadius, tuning_, front);
                (void)wi;
                pivots_.push_back(t.get());
            }
        };
        add(owner.frontWheels, true);
        add(owner.backWheels, false);
        w_.bullet().addAction(this);
    }
    ~VehicleAction() override {
        w_.bullet().removeAction(this);
        // The forced call is needed: Bullet's plain setActivationState does not leave
        // DISABLE_DEACTIVATION.
        if (Alive()) chassis_->forceActivationState(ACTIVE_TAG);
    }

    WorldImpl& world() { return w_; }
    btRigidBody* chassis() const { return chassis_; }
    btRaycastVehicle& vehicle() { return vehicle_; }
    bool Alive() const {
        // chassis_ is only compared here, not followed, so the test works even after the body has
        // been freed.
        BodyEntry* e = owner_.bodyEntry();
        return e && e->body.get() == chassis_;
    }

    // Pivots and tuning in, from the component's fields and the body's frame.
    void Prepare() {
        const BodyEntry* e = owner_.bodyEntry();
        const Transform* t = owner_.transform();
        const Quaternion inv = Quaternion::Inverse(t->rotation());
        const Vector3 com = Vector3::Scale(e->scale, e->com);
        const float mass = owner_.body()->mass;
        int driven = 0;
        for (int i = 0; i < vehicle_.getNumWheels(); ++i)
            if (!vehicle_.getWheelInfo(i).m_bIsFrontWheel || owner_.frontDrive) ++driven;
        const float speed = owner_.speed();
        const float dt = Time::fixedDeltaTime();
        const int n = std::max(1, vehicle_.getNumWheels());
        float drive = 0;
        float brake = std::clamp(owner_.brakeInput, 0.0f, 1.0f) * owner_.brakeDeceleration;
        const float accel = std::clamp(owner_.accelInput, 0.0f, 1.0f);
        if (accel > 0 && speed < owner_.maxSpeed) drive = accel * owner_.acceleration;
        // Speed is signed, so this also holds while rolling backwards. With `maxSpeed` 30 the
        // reverse push ends at 12 m/s, and the pedal then neither drives nor brakes.
        if (accel <= 0 && owner_.brakeInput > 0 && speed < 1.0f) {
            // Nearly stopped: the brake pedal backs up.
            brake = 0;
            if (-speed < owner_.maxSpeed * 0.4f) drive = -std::clamp(owner_.brakeInput, 0.0f, 1.0f) * owner_.reverseAcceleration;
        }
        const float hand = std::clamp(owner_.handbrakeInput, 0.0f, 1.0f) * owner_.brakeDeceleration;
        for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
            btWheelInfo& wi = vehicle_.getWheelInfo(i);
            // Bullet measures from the centre of mass, so that is taken off. Adding the rest
            // length below puts the wheel on its pivot when the spring is at that length: pivot
            // height 0.3, centre of mass 0.2 and rest 0.4 connect at 0.5, and 0.4 down from there
            // is 0.1, the pivot again.
            const Vector3 centre = inv * (pivots_[i]->position() - t->position()) - com;
            wi.m_chassisConnectionPointCS = ToBt(centre + Vector3{0, owner_.suspensionRestLength, 0});
            wi.m_suspensionRestLength1 = owner_.suspensionRestLength;
            wi.m_wheelsRadius = owner_.wheelRadius;
            wi.m_suspensionStiffness = owner_.suspensionStiffness;
            wi.m_wheelsDampingCompression = owner_.dampingCompression;
            wi.m_wheelsDampingRelaxation = owner_.dampingRelaxation;
            wi.m_frictionSlip = owner_.frictionSlip;
            wi.m_rollInfluence = owner_.rollInfluence;
            wi.m_maxSuspensionForce = mass * 40.0f;
            // Bullet keeps the suspension within the rest length plus or minus this travel, so
            // here between zero and twice the rest length.
            wi.m_maxSuspensionTravelCm = owner_.suspensionRestLength * 100.0f;
            const bool front = wi.m_bIsFrontWheel;
            const bool drives = !front || owner_.frontDrive;
            // The push is shared among the driven wheels: 1200 kg at 5 m/s² over two wheels is
            // 3000 N each.
            vehicle_.applyEngineForce(drives && driven ? drive * mass / driven : 0.0f, i);
            // Braking is shared over the count of all wheels: 8 m/s² on 1200 kg with a 0.02 s step
            // and four wheels is 48 N s each. The handbrake reaches only the back wheels, so with
            // two of four there it gives at most half its deceleration.
            float b = brake + (front ? 0.0f : hand);
            // The brake is Bullet's largest rolling impulse per step on this wheel.
            vehicle_.setBrake(b > 0 ? b * mass * dt / n : 0.0f, i);
            if (front)
                vehicle_.setSteeringValue(std::clamp(owner_.steerInput, -1.0f, 1.0f) * owner_.maxSteerAngle * 0.0174533f, i);
        }
    }

    void updateAction(btCollisionWorld*, btScalar step) override {
        if (!Alive()) return;
        vehicle_.updateVehicle(step);
        // Re-placing a wheel clears its contact flag, so the flags are kept first.
        grounded_.assign(vehicle_.getNumWheels(), false);
        for (int i = 0; i < vehicle_.getNumWheels(); ++i) grounded_[i] = vehicle_.getWheelInfo(i).m_raycastInfo.m_isInContact;
        // updateVehicle places the wheels before it works out this step's suspension lengths, so
        // they are placed again for wheelPosition and wheelRotation.
        for (int i = 0; i < vehicle_.getNumWheels(); ++i) vehicle_.updateWheelTransform(i, true);
    }
    void debugDraw(btIDebugDraw*) override {}
    bool grounded(int i) const { return i < int(grounded_.size()) && grounded_[i]; }

private:
    WheeledVehicle& owner_;
    WorldImpl& w_;
    btRigidBody* chassis_;
    // vehicle_ is built from tuning_ and keeps a pointer to caster_, so both must be declared
    // before it.
    btRaycastVehicle::btVehicleTuning tuning_;
    WheelCaster caster_;
    btRaycastVehicle vehicle_;
    std::vector<Transform*> pivots_;
    std::vector<bool> grounded_;
};

}  // namespace physics_internal

using physics_internal::BodyEntry;
using physics_internal::FromBt;

WheeledVehicle::~WheeledVehicle() { OnDisable(); }

Rigidbody* WheeledVehicle::body() const { return GetComponent<Rigidbody>(); }

// Takes the entry as it stands, without applying field changes as Rigidbody::Entry() does, because
// Alive() also asks for it in the middle of a Bullet step.
BodyEntry* WheeledVehicle::bodyEntry() const {
    Rigidbody* rb = body();
    return rb ? rb->entry_ : nullptr;
}

// Nothing to do yet: the next FixedUpdate makes the action once there is a dynamic body to attach
// it to.
void WheeledVehicle::OnEnable() {}

void WheeledVehicle::OnDisable() {
    if (!action_) return;
    PhysicsWorld* pw = gameObject()->world().GetSystem<PhysicsWorld>();
    if (pw && &pw->impl() == &action_->world()) delete action_;
    // otherwise its world is gone and nothing in Bullet points at it any more (leaked at teardown only)
    action_ = nullptr;
}

void WheeledVehicle::FixedUpdate() {
    Rigidbody* rb = body();
    // Entry() applies field changes first, so the chassis comparison below sees the resulting
    // body. A missing or kinematic body drops the action, and a later dynamic one gets a new
    // action.
    BodyEntry* e = rb ? rb->Entry() : nullptr;
    if (!e || e->kinematic()) {
        OnDisable();
        return;
    }
    if (!action_ || action_->chassis() != e->body.get() || int(frontWheels.size() + backWheels.size()) != wheelCount()) {
        OnDisable();
        action_ = new physics_internal::VehicleAction(*this, PhysicsWorld::Of(world()).impl(), e->body.get());
    }
    action_->Prepare();
}

// Signed speed along the nose: negative in reverse, and sideways sliding adds nothing. Moving at
// 10 m/s, 60 degrees off the nose, gives 5.
float WheeledVehicle::speed() const {
    Rigidbody* rb = body();
    return rb ? Vector3::Dot(rb->velocity(), transform()->forward()) : 0.0f;
}

float WheeledVehicle::sqrVelMag() const {
    Rigidbody* rb = body();
    return rb ? rb->velocity().sqrMagnitude() : 0.0f;
}

int WheeledVehicle::wheelCount() const { return action_ ? action_->vehicle().getNumWheels() : 0; }

Vector3 WheeledVehicle::wheelPosition(int i) const {
    // Without an action wheelCount() is zero, so every index ends here and action_ is not followed
    // while null.
    if (i < 0 || i >= wheelCount()) return transform()->position();
    return FromBt(action_->vehicle().getWheelInfo(i).m_worldTransform.getOrigin());
}

Quaternion WheeledVehicle::wheelRotation(int i) const {
    if (i < 0 || i >= wheelCount()) return transform()->rotation();
    btQuaternion q;
    action_->vehicle().getWheelInfo(i).m_worldTransform.getBasis().getRotation(q);
    return FromBt(q);
}

bool WheeledVehicle::wheelGrounded(int i) const {
    return i >= 0 && i < wheelCount() && action_->grounded(i);
}

}  // namespace engine
