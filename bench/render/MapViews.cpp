/*
 * Loads a map, steps it once, then switches off the camera object's other behaviours and poses the
 * camera from team A's first spawn point.
 */
#include "bench/render/MapViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/match/ArenaScript.h"

namespace bench {

// Any `view` other than 1 gives the first-person pose; a failure after loading leaves the scene in
// `world`.
bool PlaceMapView(engine::World& world, const std::string& map, int view, std::string& error) {
    engine::WorldScope scope(world);
    if (!world.LoadSceneNow(map, &error)) return false;
    world.Step(1.0f / 60);
    game::ArenaScript* arena = game::ArenaScript::instance;
    engine::Camera* cam = engine::Camera::main();
    if (!arena || arena->TeanARespawnPoints.empty() || !arena->TeanARespawnPoints[0] || !cam) {
        error = map + ": no team A spawn point or no main camera";
        return false;
    }
    // No character comes, so the cameras' own scripts leave the camera where it is put.
    for (auto& c : cam->gameObject()->components())
        if (auto* b = dynamic_cast<engine::Behaviour*>(c.get()); b && b != cam) b->SetEnabled(false);
    engine::Transform* point = arena->TeanARespawnPoints[0].get();
    // Only the yaw is kept, so a tilted spawn point tilts neither the offset nor the view.
    const float yaw = point->eulerAngles().y;
    const engine::Quaternion heading = engine::Quaternion::Euler(0, yaw, 0);
    engine::Vector3 eye = point->position() + engine::Vector3{0, 1.6f, 0};
    // Turned by the heading to stay behind the point; the eye ends 1.6 + 0.4 = 2.0 above it.
    if (view == 1) eye = eye + heading * engine::Vector3{0.6f, 0.4f, -3.2f};
    cam->transform()->SetPosition(eye);
    cam->transform()->SetRotation(engine::Quaternion::Euler(view == 1 ? 8.0f : 0.0f, yaw, 0));
    return true;
}

}  // namespace bench
