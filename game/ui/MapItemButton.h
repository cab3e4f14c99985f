// One map on the game type screen: its picture, its name and the highlight of the chosen map.
// The screen makes one from its template per map it offers and binds the click.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/data/GameEnums.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MapItemButton : public engine::Behaviour {
    ENGINE_COMPONENT(MapItemButton, engine::Behaviour)

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Image> selectionImg;
    MapID mapID = MapID::Farm;  // the map it stands for, set by the screen

    void Select(bool selected);
    bool selected() const;
    void SetName(const std::string& name);
    // An empty picture leaves the button's plain colour.
    void SetIcon(const engine::AssetRef& sprite);
};

}  // namespace game
