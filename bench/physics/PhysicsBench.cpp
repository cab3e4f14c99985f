// One fixed step of 500 dynamic bodies, 20 character controllers moving every step and
// 2,000 ray casts, through our physics layer and through Bullet directly (the floor).
// The program ends with the ratio of each pair; the aim is at most 1.2.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using bench::Parts;
using bench::SceneLayout;
using engine::Vector3;

constexpr float Gravity = 9.81f;

// The point of the circle at angle phase, where WalkVelocity at step 0 is the tangent. With phase
// 0 and radius 4 the walker starts 4 along x from the centre and heads along z. The ground's top
// is at height 0, so it begins 0.1 above it.
Vector3 WalkerStart(const bench::Walker& w) {
    return w.center + Vector3(std::cos(w.phase), 0, std::sin(w.phase)) * w.radius + Vector3(0, 0.1f, 0);
}

// Our layer: components on game objects, stepped by the world.
class EngineScene {
public:
    EngineScene(const SceneLayout& layout, Parts parts) : layout_(layout), parts_(parts) {
        // Create and the static Physics calls name no world, so the scope must be open while the
        // scene is built, and again in Step.
        engine::WorldScope scope(world_);
        for (const auto& s : layout.statics) {
            auto* o = engine::GameObject::Create("Static");
            o->transform()->SetPosition(s.center);
            // The collider takes full edge lengths while the layout holds halves: the ground's
            // half of 100 becomes 200.
            o->AddComponent<engine::BoxCollider>()->size = s.half * 2;
        }
        if (parts.bodies)
            for (const auto& b : layout.bodies) {
                auto* o = engine::GameObject::Create("Body");
                o->transform()->SetPosition(b.spawn);
                if (b.sphere) o->AddComponent<engine::SphereCollider>()->radius = b.size;
                else o->AddComponent<engine::BoxCollider>()->size = Vector3::one() * (2 * b.size);
                bodies_.push_back(o->AddComponent<engine::Rigidbody>());
            }
        if (parts.controllers)
            for (const auto& w : layout.walkers) {
                auto* o = engine::GameObject::Create("Walker");
                o->transform()->SetPosition(WalkerStart(w));
                auto* cc = o->AddComponent<engine::CharacterController>();
                cc->height = 1.8f;
                cc->radius = 0.35f;
                // Half the height, which puts the capsule's foot at the object's position.
                cc->center = Vector3(0, 0.9f, 0);
                cc->stepOffset = 0.35f;
                walkers_.push_back(cc);
                // One entry per walker, under the same index as walkers_.
                fall_.push_back(0);
            }
        engine::Physics::SyncTransforms();
        // BulletScene's constructor takes one step as well, so both sides enter the warm-up having
        // run equally far.
        world_.Step(SceneLayout::Dt);
    }

    // Re-drops, walkers, rays, then the world step. BulletScene::Step issues its work in the same
    // order, so the rays on both sides meet the bodies as the previous step and the re-drops left
    // them.
    void Step() {
        engine::WorldScope scope(world_);
        if (parts_.bodies)
            for (int k = 0; k < SceneLayout::RedropsPerStep; ++k) {
                // Goes round the bodies three at a time: step 0 takes 0, 1 and 2, and step 166
                // takes 498, 499 and 0.
                const std::size_t i = static_cast<std::size_t>(step_ * SceneLayout::RedropsPerStep + k) % bodies_.size();
                engine::Rigidbody* rb = bodies_[i];
                rb->transform()->SetPositionAndRotation(layout_.bodies[i].spawn, engine::Quaternion::identity());
                // Both velocities are cleared so that the body falls from rest, as on its first
                // drop.
                rb->SetVelocity(Vector3::zero());
                rb->SetAngularVelocity(Vector3::zero());
            }
        for (std::size_t w = 0; w < walkers_.size(); ++w) {
            engine::CharacterController* cc = walkers_[w];
            // A character motor's gravity: reset on the ground, accumulate in the air.
            fall_[w] = cc->isGrounded ? -1.0f : fall_[w] - Gravity * SceneLayout::Dt;
            const Vector3 v = layout_.WalkVelocity(static_cast<int>(w), step_);
            // Move takes a displacement, hence the Dt. On the ground the fall speed of -1 presses
            // the walker down 0.02 a step so that it keeps touching the floor; in the air the
            // speed grows by about 0.196 a step.
            cc->Move(Vector3(v.x, fall_[w], v.z) * SceneLayout::Dt);
        }
        if (parts_.rays) {
            // The summed distances give the casts a result that is used, so they cannot be dropped
            // as dead work.
            engine::RaycastHit hit;
            for (const auto& r : layout_.rays)
                if (engine::Physics::Raycast(r.origin, r.direction, hit, SceneLayout::RayLength)) checksum_ += hit.distance;
        }
        world_.Step(SceneLayout::Dt);
        // Drives both the choice of re-dropped bodies and the walkers' angle, so it must advance
        // exactly once per step.
        ++step_;
    }

    double checksum() const { return checksum_; }
    // Walkers standing on something after the last step: a stuck or falling crowd would be cheap.
    double grounded() const {
        int n = 0;
        for (auto* cc : walkers_) n += cc->isGrounded ? 1 : 0;
        return n;
    }

private:
    // Held by reference, so the layout must outlive the scene.
    const SceneLayout& layout_;
    Parts parts_;
    engine::World world_;
    // Plain pointers to components made in the constructor; the scene does not delete them itself.
    std::vector<engine::Rigidbody*> bodies_;
    std::vector<engine::CharacterController*> walkers_;
    std::vector<float> fall_;
    int step_ = 0;
    double checksum_ = 0;
};

// The floor: the same scene on a bare Bullet world; Bullet's own kinematic character
// controller walks the same circles; transforms of awake bodies are copied out as a game would.
class BulletScene {
public:
    BulletScene(const SceneLayout& layout, Parts parts) : layout_(layout), parts_(parts) {
        dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
        // Spares Bullet from recomputing the bounds of inactive objects, such as the statics, at
        // each step.
        world_->setForceUpdateAllAabbs(false);
        // Bullet fills the ghost objects' lists of overlaps through this callback. Without it the
        // character controllers would find nothing to collide with.
        broadphase_.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback_);
        for (const auto& s : layout.statics) {
            // Bullet's box takes half extents, so the layout's values go in unchanged.
            auto shape = std::make_unique<btBoxShape>(btVector3(s.half.x, s.half.y, s.half.z));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.center.x, s.center.y, s.center.z)));
            o->setActivationState(ISLAND_SLEEPING);
            o->setFriction(0.6f);
            // Statics meet everything except other statics, which saves pairs that could never
            // move.
            world_->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // Moving the pointer leaves the shape at its address, so the one held by the collision
            // object stays valid.
            shapes_.push_back(std::move(shape));
            statics_.push_back(std::move(o));
        }
        if (parts.bodies)
            for (const auto& b : layout.bodies) {
                std::unique_ptr<btCollisionShape> shape;
                if (b.sphere) shape = std::make_unique<btSphereShape>(b.size);
                else shape = std::make_unique<btBoxShape>(btVector3(b.size, b.size, b.size));
                btVector3 inertia;
                // Worked out for the same mass of 1 that the body is given next.
                shape->calculateLocalInertia(1, inertia);
                // No motion state: poses are written and read directly on the body.
                auto body = std::make_unique<btRigidBody>(1, nullptr, shape.get(), inertia);
                body->setWorldTransform(Spawn(b));
                // Bullet scales angular velocity by (1 - damping)^dt, so this value gives a decay
                // of exp(-0.05 t), about 0.999 for one step of 0.02 s. Linear motion is not
                // damped.
                body->setDamping(0, 1 - std::exp(-0.05f));
                body->setFriction(0.6f);  // our colliders' default
                world_->addRigidBody(body.get());
                shapes_.push_back(std::move(shape));
                bodies_.push_back(std::move(body));
            }
        poses_.resize(bodies_.size());
        if (parts.controllers)
            for (const auto& w : layout.walkers) {
                auto ghost = std::make_unique<btPairCachingGhostObject>();
                // A ghost's transform is the middle of its capsule, so it sits 0.9 above the foot,
                // matching the centre offset in EngineScene.
                const Vector3 p = WalkerStart(w) + Vector3(0, 0.9f, 0);
                ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                ghost->setCollisionShape(&capsule_);
                ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
                // The last argument is the step height, equal to stepOffset on the other side.
                auto cc = std::make_unique<btKinematicCharacterController>(ghost.get(), &capsule_, 0.35f);
                cc->setGravity(btVector3(0, -Gravity, 0));
                // Walkers collide with the statics and the dynamic bodies but not with each other.
                world_->addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                                           btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
                // As an action, the controller is advanced inside stepSimulation; Step only has to
                // set its direction.
                world_->addAction(cc.get());
                ghosts_.push_back(std::move(ghost));
                walkers_.push_back(std::move(cc));
            }
        // With zero substeps Bullet advances once by exactly Dt, without saving up time or
        // interpolating.
        world_->stepSimulation(SceneLayout::Dt, 0);
    }

    // The walkers, ghosts, bodies and statics are declared after world_ and so are destroyed
    // before it. They are taken out here, or the world's destructor would follow pointers to freed
    // objects. The actions go first because they use the ghosts.
    ~BulletScene() {
        for (auto& c : walkers_) world_->removeAction(c.get());
        for (auto& g : ghosts_) world_->removeCollisionObject(g.get());
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
        for (auto& s : statics_) world_->removeCollisionObject(s.get());
    }

    void Step() {
        if (parts_.bodies)
            for (int k = 0; k < SceneLayout::RedropsPerStep; ++k) {
                // The same formula as in EngineScene, so both sides re-drop the same bodies at the
                // same step.
                const std::size_t i = static_cast<std::size_t>(step_ * SceneLayout::RedropsPerStep + k) % bodies_.size();
                btRigidBody& b = *bodies_[i];
                b.setWorldTransform(Spawn(layout_.bodies[i]));
                // Bullet keeps this pose apart from the world transform, so both have to be moved
                // for the jump to be complete.
                b.setInterpolationWorldTransform(b.getWorldTransform());
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                // Setting a pose does not wake a sleeping body; without this it would hang at its
                // spawn point.
                b.activate(true);
            }
        for (std::size_t w = 0; w < walkers_.size(); ++w) {
            // Bullet's controller wants the displacement for one simulation step, not a speed,
            // hence the Dt.
            const Vector3 v = layout_.WalkVelocity(static_cast<int>(w), step_) * SceneLayout::Dt;
            walkers_[w]->setWalkDirection(btVector3(v.x, v.y, v.z));
        }
        if (parts_.rays)
            for (const auto& r : layout_.rays) {
                const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
                const btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * SceneLayout::RayLength;
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world_->rayTest(from, to, cb);
                // The fraction runs along the whole ray: one cast down from 20 onto the bare
                // ground hits at 0.4, and 0.4 times 50 gives 20. The directions have length 1, so
                // this is a true distance.
                if (cb.hasHit()) checksum_ += cb.m_closestHitFraction * SceneLayout::RayLength;
            }
        world_->stepSimulation(SceneLayout::Dt, 0);
        // A sleeping body has not moved, so the pose copied earlier still holds.
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i]->isActive()) poses_[i] = bodies_[i]->getWorldTransform();
        ++step_;
    }

    double checksum() const { return checksum_; }
    double grounded() const {
        int n = 0;
        for (auto& cc : walkers_) n += cc->onGround() ? 1 : 0;
        return n;
    }

private:
    static btTransform Spawn(const bench::BodySpec& b) {
        return btTransform(btQuaternion::getIdentity(), btVector3(b.spawn.x, b.spawn.y, b.spawn.z));
    }

    const SceneLayout& layout_;
    Parts parts_;
    btDefaultCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btGhostPairCallback ghostCallback_;
    // Declared after the dispatcher, broadphase, solver and configuration it points to, so it is
    // destroyed before them.
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    // Shared by all walkers. The second number is the cylinder part alone: 1.1 plus two caps of
    // 0.35 makes the 1.8 height of the engine's walkers.
    btCapsuleShape capsule_{0.35f, 1.1f};
    // Declared before the objects that use the shapes, so the shapes outlive them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btTransform> poses_;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts_;
    std::vector<std::unique_ptr<btKinematicCharacterController>> walkers_;
    int step_ = 0;
    double checksum_ = 0;
};

// Built on first use and kept until the program ends, so the references held by the scenes stay
// valid and all benchmarks share one layout.
const SceneLayout& Layout() {
    static const SceneLayout layout = SceneLayout::Make();
    return layout;
}

// The first drop settles during the warm-up; then the re-drops keep part of the pile moving.
// Both sides run the same fixed number of steps, so they time the same stretch of simulation.
constexpr int WarmupSteps = 300;
// Handed to Iterations below, which replaces the library's own choice of a count. At three
// re-drops a step, 500 steps drop each of the 500 bodies three times.
constexpr int MeasuredSteps = 500;

// Each run builds a fresh scene, so repetitions start from the same state. Construction and
// warm-up come before the timed loop and are not part of the result.
template <class Scene>
void StepScene(benchmark::State& state, Parts parts) {
    Scene scene(Layout(), parts);
    for (int i = 0; i < WarmupSteps; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    // Makes the checksum count as used, and with it the ray casts that feed it.
    benchmark::DoNotOptimize(scene.checksum());
    // At most 20; a lower number means some walkers were in the air after the last step.
    if (parts.controllers) state.counters["walkers_grounded"] = scene.grounded();
}

// These two wrappers supply the names Engine and Floor under which the results are registered and
// later paired.
void Engine(benchmark::State& s, Parts p) { StepScene<EngineScene>(s, p); }
void Floor(benchmark::State& s, Parts p) { StepScene<BulletScene>(s, p); }

// The flags are bodies, controllers and rays, in that order.
const Parts All{true, true, true};
const Parts BodiesOnly{true, false, false};
const Parts ControllersOnly{false, true, false};
const Parts RaysOnly{false, false, true};

// Registered as Engine/full. Finalize looks up these names as text, so a renamed or added part
// must be changed there too.
BENCHMARK_CAPTURE(Engine, full, All)->Unit(benchmark::kMillisecond)->Iterations(MeasuredSteps);
BENCHMARK_CAPTURE(Floor, full, All)->Unit(benchmark::kMillisecond)->Iterations(MeasuredSteps);
BENCHMARK_CAPTURE(Engine, bodies, BodiesOnly)->Unit(benchmark::kMillisecond)->Iterations(MeasuredSteps);
BENCHMARK_CAPTURE(Floor, bodies, BodiesOnly)->Unit(benchmark::kMillisecond)->Iterations(MeasuredSteps);
// The unit affects only the library's own table; the ratio lines are printed in milliseconds for
// all parts.
BENCHMARK_CAPTURE(Engine, controllers, ControllersOnly)->Unit(benchmark::kMicrosecond)->Iterations(MeasuredSteps);
BENCHMARK_CAPTURE(Floor, controllers, ControllersOnly)->Unit(benchmark::kMicrosecond)->Iterations(MeasuredSteps);
BENCHMARK_CAPTURE(Engine, rays, RaysOnly)->Unit(benchmark::kMillisecond)->Iterations(MeasuredSteps);
BENCHMARK_CAPTURE(Floor, rays, RaysOnly)->Unit(benchmark::kMillisecond)->Iterations(MeasuredSteps);

// Prints the usual table, then engine / floor for each scene part (processor time of the
// best repetition of each; run with --benchmark_repetitions=N on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the usual output and notes the lowest time for each name. The run type test leaves out
    // aggregates such as mean and median, which are not runs of their own.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration) {
                // Processor time of the best repetition: other load on the machine only ever adds to it.
                const double t = r.cpu_accumulated_time / static_cast<double>(r.iterations);
                // The first time for a name is inserted and later ones can only lower it: 4.1, 3.9
                // and 4.0 leave 3.9.
                auto [it, fresh] = times_.emplace(r.run_name.function_name, t);
                if (!fresh && t < it->second) it->second = t;
            }
    }
    // Waits until every run is in, since a ratio needs both sides.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* part : {"full", "bodies", "controllers", "rays"}) {
            auto e = times_.find(std::string("Engine/") + part);
            auto f = times_.find(std::string("Floor/") + part);
            // A part left out by a benchmark filter has no times and gets no line; the last test
            // avoids dividing by zero.
            if (e == times_.end() || f == times_.end() || f->second <= 0) continue;
            // Times are kept in seconds: 0.0048 against 0.0040 prints as 4.800 ms, 4.000 ms and a
            // ratio of 1.20.
            std::printf("%-12s engine %.3f ms  floor %.3f ms  ratio %.2f\n", part, e->second * 1e3, f->second * 1e3,
                        e->second / f->second);
        }
    }

private:
    // Best processor time per step so far, in seconds, by benchmark name.
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The reporter takes the place of the default console one, which it extends.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
