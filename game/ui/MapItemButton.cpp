/*
 * Keeps one map button's label, picture and highlight in step with what the screen asks for; a
 * missing reference is skipped, and the highlight object's active flag is the only record of being
 * selected.
 */
#include "game/ui/MapItemButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(MapItemButton) {
    t.Field("icon", &MapItemButton::icon);
    t.Field("nameLabel", &MapItemButton::nameLabel);
    t.Field("selectionImg", &MapItemButton::selectionImg);
}

void MapItemButton::Select(bool selected) {
    if (engine::Image* img = selectionImg.get()) img->gameObject()->SetActive(selected);
}

bool MapItemButton::selected() const {
    const engine::Image* img = selectionImg.get();
    return img && img->gameObject()->activeSelf();
}

void MapItemButton::SetName(const std::string& name) {
    if (engine::Text* label = nameLabel.get()) label->text = name;
}

void MapItemButton::SetIcon(const engine::AssetRef& sprite) {
    engine::Image* img = icon.get();
    if (!img || sprite.empty()) return;
    img->sprite = sprite;
    // Goes white only together with a picture, so the sprite shows untinted.
    img->color = engine::Color::white();
}

}  // namespace game
