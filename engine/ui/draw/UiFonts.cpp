/*
 * Finds font files, bakes them into an ImGui atlas and answers lookups and glyph widths from the
 * result. assetRoot has to be set before Load, which builds the search list from it. The atlas
 * owns the ImFont objects and families_ only points to them, so the atlas must outlive the
 * lookups. ImFontMeasure goes through the same Get as drawing code can, which keeps measured
 * widths in step with the glyphs.
 */
#include "engine/ui/draw/UiFonts.h"

#include <cstdlib>
#include <filesystem>

#include <imgui.h>

namespace engine {

namespace {
struct FamilyFiles {
    const char* name;
    const char* regular;
    const char* bold;
};
// DejaVu covers Latin and Cyrillic; it comes with the fonts-dejavu-core package.
constexpr FamilyFiles kFamilies[] = {
    {"DejaVuSans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"DejaVuSansMono", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
    {"DejaVuSerif", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"},
};
}  // namespace

std::vector<std::string> UiFonts::SearchDirs(const std::string& assetRoot) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("GAME_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.push_back((assetRoot.empty() ? std::string("assets") : assetRoot) + "/fonts");
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    return dirs;
}

bool UiFonts::Load(ImFontAtlas& atlas, std::string& error) {
    const std::vector<std::string> dirs = SearchDirs(assetRoot);
    // Searches per file, so a family's regular and bold may come from different folders; the
    // earlier folder wins.
    auto find = [&](const char* file) -> std::string {
        for (const std::string& d : dirs) {
            // With an error code, a folder that cannot be examined counts as a miss instead of
            // throwing.
            std::error_code ec;
            const std::string p = d + "/" + file;
            if (std::filesystem::exists(p, ec)) return p;
        }
        return {};
    };
    const ImWchar* ranges = atlas.GetGlyphRangesCyrillic();  // Basic Latin, Latin-1 and Cyrillic
    for (const FamilyFiles& f : kFamilies) {
        const std::string regular = find(f.regular);
        // A family without its regular file is left out, even if the bold one exists.
        if (regular.empty()) continue;
        Family fam;
        fam.name = f.name;
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 2;
        fam.regular = atlas.AddFontFromFileTTF(regular.c_str(), BakeSize, &cfg, ranges);
        const std::string bold = find(f.bold);
        // A missing bold file falls back to the regular font, so bold text still draws.
        fam.bold = bold.empty() ? fam.regular : atlas.AddFontFromFileTTF(bold.c_str(), BakeSize, &cfg, ranges);
        if (fam.regular) families_.push_back(fam);
    }
    if (families_.empty()) {
        error = "no interface font found (DejaVuSans.ttf from fonts-dejavu-core)";
        return false;
    }
    // Comes after all fonts are added, since building packs their glyphs into one texture.
    return atlas.Build();
}

ImFont* UiFonts::Get(const std::string& family, bool bold) const {
    if (families_.empty()) return nullptr;
    // Stays in place when no name matches.
    const Family* f = &families_.front();
    for (const Family& x : families_)
        if (x.name == family) f = &x;
    return bold ? f->bold : f->regular;
}

float ImFontMeasure::Advance(std::uint32_t cp, const TextStyle& style) const {
    ImFont* f = fonts_.Get(family_, style.bold);
    // Code points above FFFF may not fit ImWchar, so they take half the size: 10 at size 20.
    if (!f || cp > 0xFFFF) return style.size * 0.5f;
    // Scales from the baked size: an advance of 16 at 32 becomes 12 at size 24.
    return f->GetCharAdvance(static_cast<ImWchar>(cp)) * style.size / f->FontSize;
}

// Depends on size alone, whatever the family: 20 gives 23.4.
float ImFontMeasure::LineHeight(float size) const { return size * 1.17f; }

}  // namespace engine
