// The canvas fonts in a Dear ImGui atlas: each family in regular and bold, with the Latin
// and Cyrillic ranges, baked once at a size that scales well up and down.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

class UiFonts {
public:
    static constexpr float BakeSize = 32;

    // Adds the families to `atlas`; false (and `error`) when no font file was found.
    bool Load(ImFontAtlas& atlas, std::string& error);
    // The font for a family and weight; the first family for unknown names.
    ImFont* Get(const std::string& family, bool bold) const;
    // Where font files are looked for: GAME_FONT_DIR, then fonts/ in the assets, then the system's DejaVu folder.
    static std::vector<std::string> SearchDirs(const std::string& assetRoot);
    std::string assetRoot;

private:
    struct Family {
        std::string name;
        ImFont* regular = nullptr;
        ImFont* bold = nullptr;
    };
    std::vector<Family> families_;
};

// Glyph widths from an ImGui font, for the text layout.
class ImFontMeasure final : public ITextMeasure {
public:
    ImFontMeasure(const UiFonts& fonts, std::string family) : fonts_(fonts), family_(std::move(family)) {}
    float Advance(std::uint32_t codepoint, const TextStyle& style) const override;
    float LineHeight(float size) const override;

private:
    const UiFonts& fonts_;
    std::string family_;
};

}  // namespace engine
