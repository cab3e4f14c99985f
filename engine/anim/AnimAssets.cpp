/*
 * Loads clips and controllers by asset id and shares one immutable copy of each within a world. A
 * request looks in that world's cache first; on a miss the file is read, parsed and stored only if
 * parsing succeeded. Failures are not remembered, so the next request for the same id reads the
 * file again.
 */
#include "engine/anim/AnimAssets.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/DataLoader.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
struct Cache {
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};
WorldLocal<std::shared_ptr<Cache>> cache{};

// The cache is created on the world's first request.
Cache& CacheOf(World& w) {
    auto& c = cache.in(w);
    if (!c) c = std::make_shared<Cache>();
    return *c;
}

bool ReadAsset(World& w, const std::string& id, std::string& path, std::string& text, std::string& error) {
    // The name is checked before it is turned into a path, so a refused id never reaches the file
    // system.
    if (!IsSafeAssetName(id)) {
        error = "asset name \"" + id + "\" is not allowed";
        return false;
    }
    path = w.AssetPath(id);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}
}  // namespace

namespace AnimAssets {

std::shared_ptr<const AnimationClip> Clip(World& w, const std::string& id, std::string& error) {
    Cache& c = CacheOf(w);
    if (auto it = c.clips.find(id); it != c.clips.end()) return it->second;
    std::string path, text;
    if (!ReadAsset(w, id, path, text, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!AnimationClip::Parse(text, path, *clip, error)) return nullptr;
    // Two stems strip a double extension: "moves/Attack.anim.json" becomes "Attack".
    if (clip->name.empty()) clip->name = std::filesystem::path(id).stem().stem().string();
    c.clips.emplace(id, clip);
    return clip;
}

std::shared_ptr<const AnimatorController> Controller(World& w, const std::string& id, std::string& error) {
    Cache& c = CacheOf(w);
    if (auto it = c.controllers.find(id); it != c.controllers.end()) return it->second;
    std::string path, text;
    if (!ReadAsset(w, id, path, text, error)) return nullptr;
    auto ctrl = std::make_shared<AnimatorController>();
    // Clips named by a controller go through the same cache, so controllers share them. Clips
    // loaded before a controller is refused stay cached.
    auto load = [&w](const std::string& clipId, std::string& err) { return Clip(w, clipId, err); };
    if (!AnimatorController::Parse(text, path, load, *ctrl, error)) return nullptr;
    c.controllers.emplace(id, ctrl);
    return ctrl;
}

}  // namespace AnimAssets
}  // namespace engine
