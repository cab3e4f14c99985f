/*
 * Keeps a world's layer names and tag list, and lets LayerMask look names up in the current world.
 * An empty string marks a layer without a name, so searching for an empty name gives -1. With no
 * current world, lookups find nothing and GetMask returns 0.
 */
#include "engine/core/TagsAndLayers.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

TagsAndLayers::TagsAndLayers() {
    // Built-in names that engines players know also have.
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    tags_ = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

int TagsAndLayers::NameToLayer(std::string_view name) const {
    // If two layers share a name, the lowest index is returned.
    for (int i = 0; i < LayerCount; ++i)
        if (!layers_[i].empty() && layers_[i] == name) return i;
    return -1;
}

const std::string& TagsAndLayers::LayerToName(int layer) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < LayerCount ? layers_[layer] : none;
}

bool TagsAndLayers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) return false;
    layers_[layer] = std::move(name);
    return true;
}

bool TagsAndLayers::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

void TagsAndLayers::AddTag(std::string tag) {
    if (!HasTag(tag)) tags_.push_back(std::move(tag));
}

int LayerMask::NameToLayer(std::string_view name) {
    World* w = World::Current();
    return w ? w->tagsAndLayers().NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(int layer) {
    World* w = World::Current();
    return w ? w->tagsAndLayers().LayerToName(layer) : std::string();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names are left out. With the built-in names, Water and UI give 1 << 4 | 1 << 5 =
        // 48.
        if (l >= 0) mask |= 1u << l;
    }
    return LayerMask{mask};
}

}  // namespace engine
