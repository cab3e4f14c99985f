// Per-world physics settings: gravity, the layer collision matrix and collider pairs
// that never touch. Read from the "physics" section of assets/project.json:
//   "physics": {"gravity": [0, -9.81, 0], "ignoreLayerCollision": [["Player", "Player"]]}
#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/Vector3.h"

namespace engine {
class Collider;
class World;
}  // namespace engine

namespace engine::physics_internal {

class PhysicsSettings {
public:
    PhysicsSettings();
    // Reads the project file of `world`; errors are logged and leave the defaults.
    void Load(World& world);

    Vector3 gravity{0, -9.81f, 0};

    bool LayersCollide(int a, int b) const {
        return a < 0 || b < 0 || a >= 32 || b >= 32 || ((layerMasks_[static_cast<std::size_t>(a)] >> b) & 1u);
    }
    // False when nothing changed.
    bool SetLayersCollide(int a, int b, bool collide);
    std::uint32_t LayerMaskOf(int layer) const {
        return layer >= 0 && layer < 32 ? layerMasks_[static_cast<std::size_t>(layer)] : ~0u;
    }

    bool Ignored(const Collider* a, const Collider* b) const {
        return !ignored_.empty() && ignored_.count(Key(a, b)) > 0;
    }
    bool anyIgnored() const { return !ignored_.empty(); }
    // False when nothing changed.
    bool SetIgnored(const Collider* a, const Collider* b, bool ignore);
    void Forget(const Collider* c);

private:
    using PairKey = std::pair<const Collider*, const Collider*>;
    static PairKey Key(const Collider* a, const Collider* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    std::array<std::uint32_t, 32> layerMasks_;
    std::set<PairKey> ignored_;
};

}  // namespace engine::physics_internal
