/*
 * Rates respawn points by how exposed they are to living enemies. Choose gets a cost function from
 * SeenBy and hands it to the arena's team pick in team mode, or to its random pick otherwise. For
 * a given point the function adds a cost for each enemy that stands beside it or, by Sees, has a
 * clear line to it.
 */
#include "game/character/SpawnSight.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMatch.h"
#include "game/character/CharacterMotor.h"

namespace game {

namespace {
// Walls, ground and props hide; characters, their body parts and bullets do not.
engine::LayerMask SightMask() {
    const std::uint32_t see_through = static_cast<std::uint32_t>(engine::LayerMask::GetMask({"Player", "BodyPart", "Bullet"}));
    return engine::LayerMask(~(see_through | engine::Physics::IgnoreRaycastLayer));
}

bool IsEnemy(const CharacterMotor& other, const CharacterMotor* who, TeamID team) {
    if (&other == who || other.isPaused) return false;
    if (const auto* d = other.GetComponent<CharacterDamage>(); d ? d->dead() : !other.IsAlive()) return false;
    // Outside team mode, or for a character with no team, everyone else who is alive and not
    // paused counts as an enemy.
    return !(CharacterMatch::IsTeamMode() && team != TeamID::None && other.myTeam == team);
}
}  // namespace

bool SpawnSight::Sees(engine::Vector3 enemy, engine::Vector3 point) {
    const engine::Vector3 from = enemy + engine::Vector3{0, EyeHeight, 0};
    if (engine::Vector3::Distance(enemy, point) < NearEnough) return true;
    // One clear ray is enough: a low wall may hide the chest and still leave the eyes in view.
    for (float height : {ChestHeight, EyeHeight}) {
        const engine::Vector3 to = point + engine::Vector3{0, height, 0};
        const engine::Vector3 d = to - from;
        const float distance = d.magnitude();
        if (distance > Range) return false;
        if (!engine::Physics::Raycast(from, d / distance, distance, SightMask())) return true;
    }
    return false;
}

CharacterArena::PointCost SpawnSight::SeenBy(const CharacterMotor* who, TeamID team) {
    struct Enemy {
        engine::Vector3 at;
        bool bot;
    };
    std::vector<Enemy> enemies;
    // Positions are copied, so the returned function does not touch the characters later, but it
    // judges by where they stood at this call.
    for (const CharacterMotor* c : engine::FindObjectsOfType<CharacterMotor>())
        if (c && IsEnemy(*c, who, team)) enemies.push_back({c->transform()->position(), c->isBot});
    if (enemies.empty()) return {};
    return [enemies = std::move(enemies)](const engine::Transform* p) {
        int cost = 0;
        // Nearness is tested first because Sees is also true for a near enemy, who would then be
        // charged as merely seen.
        for (const Enemy& e : enemies)
            if (engine::Vector3::Distance(e.at, p->position()) < NearEnough) cost += e.bot ? BesideBot : BesidePlayer;
            else if (Sees(e.at, p->position())) cost += e.bot ? SeenByBot : SeenByPlayer;
        return cost;
    };
}

engine::Transform* SpawnSight::Choose(const CharacterMotor* who, TeamID team) {
    CharacterArena* arena = CharacterArena::current;
    if (!arena) return nullptr;
    const CharacterArena::PointCost seen = SeenBy(who, team);
    return CharacterMatch::IsTeamMode() ? arena->GetRespawnPoint(team, seen) : arena->GetRandomRespawnPoint(seen);
}

}  // namespace game
