// Tag and layer names of a world; the game's own come from assets/project.json.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TagsAndLayers {
public:
    static constexpr int LayerCount = 32;
    TagsAndLayers();

    int NameToLayer(std::string_view name) const;  // -1 when unknown
    const std::string& LayerToName(int layer) const;
    bool SetLayerName(int layer, std::string name);
    bool HasTag(std::string_view tag) const;
    void AddTag(std::string tag);
    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::array<std::string, LayerCount> layers_;
    std::vector<std::string> tags_;
};

// Layer masks for queries and cameras, read from the current world's names.
struct LayerMask {
    std::uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t v) : value(v) {}
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }

    static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
