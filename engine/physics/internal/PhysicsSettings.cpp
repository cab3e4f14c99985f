/*
 * Holds one 32-bit mask per layer and a set of ignored collider pairs, both kept symmetric so that
 * the order of arguments does not matter. Load starts from the state set by the constructor and
 * changes only what the project file states correctly, so one bad entry does not cost the others.
 * Setters report whether anything changed, which lets a caller skip work after a call without
 * effect.
 */
#include "engine/physics/internal/PhysicsSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::physics_internal {

using nlohmann::json;

// All bits set: every layer collides with every other and with itself until told otherwise.
PhysicsSettings::PhysicsSettings() { layerMasks_.fill(~0u); }

bool PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
    // The range check must come first, because LayersCollide answers true for layers outside 0 to
    // 31.
    if (LayersCollide(a, b) == collide) return false;
    // Both directions are written: for layers 3 and 5, bit 5 of mask 3 and bit 3 of mask 5. For a
    // layer with itself the same bit is written twice, which does no harm.
    auto set = [&](int x, int y) {
        auto& m = layerMasks_[static_cast<std::size_t>(x)];
        m = collide ? (m | (1u << y)) : (m & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    return true;
}

bool PhysicsSettings::SetIgnored(const Collider* a, const Collider* b, bool ignore) {
    if (!a || !b || a == b) return false;
    // Key sorts the two addresses, so (a, b) and (b, a) are one entry and adding it again returns
    // false.
    if (ignore) return ignored_.insert(Key(a, b)).second;
    return ignored_.erase(Key(a, b)) > 0;
}

// The set holds bare addresses, so a later collider at the same address would inherit the pairs of
// `c` if they stayed. `c` can be either half of a key, hence the full scan.
void PhysicsSettings::Forget(const Collider* c) {
    for (auto it = ignored_.begin(); it != ignored_.end();)
        it = (it->first == c || it->second == c) ? ignored_.erase(it) : std::next(it);
}

void PhysicsSettings::Load(World& world) {
    const std::string path = world.AssetPath("project.json");
    std::error_code ec;
    // A missing file is no error and the defaults stay. With an error code given, a failed lookup
    // also ends here instead of throwing.
    if (!std::filesystem::exists(path, ec)) return;
    json doc;
    try {
        std::ifstream in(path, std::ios::binary);
        // The last argument lets the file contain comments.
        doc = json::parse(in, nullptr, true, true);
    } catch (const json::exception&) {
        return;  // the core loader reports a broken project file already
    }
    if (!doc.is_object() || !doc.contains("physics")) return;
    const json& p = doc["physics"];
    if (!p.is_object()) {
        Log::Error(path, ": \"physics\" must be an object");
        return;
    }
    // Unknown names are only logged, to expose typing errors; the known settings are still read.
    for (auto it = p.begin(); it != p.end(); ++it)
        if (it.key() != "gravity" && it.key() != "ignoreLayerCollision")
            Log::Error(path, ": physics has no setting \"", it.key(), "\"");
    // Reading a missing key of a const json object is undefined, so `contains` has to come first.
    if (p.contains("gravity")) {
        const json& g = p["gravity"];
        bool ok = g.is_array() && g.size() == 3;
        // `ok` stops the loop at the first bad element, and gravity is replaced as a whole or not
        // at all.
        for (std::size_t i = 0; ok && i < 3; ++i) ok = g[i].is_number() && std::isfinite(g[i].get<double>());
        if (ok) gravity = Vector3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
        else Log::Error(path, ": physics.gravity must be three numbers");
    }
    if (p.contains("ignoreLayerCollision")) {
        const json& list = p["ignoreLayerCollision"];
        if (!list.is_array()) {
            Log::Error(path, ": physics.ignoreLayerCollision must be a list of layer name pairs");
            return;
        }
        const TagsAndLayers& names = world.tagsAndLayers();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& pair = list[i];
            const std::string where = path + ": physics.ignoreLayerCollision[" + std::to_string(i) + "]";
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                Log::Error(where, " must be two layer names");
                continue;
            }
            const int a = names.NameToLayer(pair[0].get<std::string>());
            const int b = names.NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                Log::Error(where, " names an unknown layer");
                continue;
            }
            // The list can only switch collisions off. A pair listed twice, or in reverse, changes
            // nothing more.
            SetLayersCollide(a, b, false);
        }
    }
}

}  // namespace engine::physics_internal
