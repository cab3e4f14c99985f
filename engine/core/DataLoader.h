// Building object trees from scene and template files, and copying objects. Trees are
// built detached from the world and join it only when complete, so a refused file
// leaves nothing behind.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class World;
class GameObject;
class Transform;

struct DataCache {
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> templates;
};

struct BuiltTree {
    std::vector<std::unique_ptr<GameObject>> objects;  // parents before children
    std::vector<GameObject*> roots;
    BuiltTree();
    ~BuiltTree();
    BuiltTree(BuiltTree&&) noexcept;
    BuiltTree& operator=(BuiltTree&&) noexcept;
};

// Names of scenes and templates come from data and from peers: letters, digits, '_', '-',
// ' ', '.', and '/' between parts; nothing that climbs out of the asset folder.
bool IsSafeAssetName(std::string_view name);

void LoadProjectSettings(World& world);
bool BuildScene(World& world, const std::string& name, BuiltTree& out, std::string& error);
bool BuildTemplate(World& world, std::string_view name, BuiltTree& out, std::string& error);
// Moves a built tree into the world; Awake and OnEnable run now for the active objects.
void AttachTree(World& world, BuiltTree& tree, Transform* parent);
GameObject* CloneObject(World& world, const GameObject* original, const Vector3* position, const Quaternion* rotation,
                        Transform* parent);
// Every reflected field of an object tree as JSON text, for debugging.
std::string DumpObject(const GameObject* object);

}  // namespace engine
