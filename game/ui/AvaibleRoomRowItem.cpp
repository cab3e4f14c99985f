/*
 * Turns a room listing into what one browser row shows. SetData fills the widgets, while the
 * static helpers derive names, lock and fullness from the listing alone, so they also work without
 * a row. Room properties are looked up by key and checked for presence, type and range before use,
 * and a bad one ends in an "unknown" text. Each optional widget is tested, so a row may lack some
 * of them.
 */
#include "game/ui/AvaibleRoomRowItem.h"

#include "engine/core/GeneralUtils.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizedLabel.h"
#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/net/RoomProps.h"

namespace game {

ENGINE_REGISTER(AvaibleRoomRowItem) {
    t.Field("roomName", &AvaibleRoomRowItem::roomName);
    t.Field("maxPlayersCount", &AvaibleRoomRowItem::maxPlayersCount);
    t.Field("currentPlayersCount", &AvaibleRoomRowItem::currentPlayersCount);
    t.Field("mode", &AvaibleRoomRowItem::mode);
    t.Field("mapTitle", &AvaibleRoomRowItem::mapTitle);
    t.Field("mapIcon", &AvaibleRoomRowItem::mapIcon);
    t.Field("passswordLockImg", &AvaibleRoomRowItem::passswordLockImg);
}

namespace {
// Null when the room has no such property. The pointer leads into the listing, so it is valid only
// as long as that listing is.
const netservice::Value* Prop(const netservice::RoomListing& room, const char* key) {
    auto it = room.properties.find(key);
    return it == room.properties.end() ? nullptr : &it->second;
}
}  // namespace

// A name made of digits gets a prefix: "4821" is shown as "Game4821", while "Arena1" stays as it
// is.
std::string AvaibleRoomRowItem::ShownName(const std::string& name) {
    return engine::GeneralUtils::IsDigitsOnly(name) ? "Game" + name : name;
}

// A room made by another version or by something that is not the game may carry anything:
// a placeholder, never a crash.
std::string AvaibleRoomRowItem::ModeText(const netservice::RoomListing& room) {
    const auto md = RoomProps::ReadByte(Prop(room, RoomProps::Mode));
    return md && IsDefinedEnum<GameMode>(*md) ? EnumName(static_cast<GameMode>(*md)) : UnknownMode;
}

std::string AvaibleRoomRowItem::MapText(const netservice::RoomListing& room) {
    const auto mp = RoomProps::ReadByte(Prop(room, RoomProps::Map));
    return mp && IsDefinedEnum<MapID>(*mp) ? EnumName(static_cast<MapID>(*mp)) : UnknownMap;
}

bool AvaibleRoomRowItem::IsLocked(const netservice::RoomListing& room) {
    // Either source locks the room: the listing's own flag or a non-empty password property. A
    // property that is not a string gives null and does not count.
    if (room.hasPassword) return true;
    const netservice::Value* ps = Prop(room, RoomProps::Password);
    const std::string* text = ps ? ps->Get<std::string>() : nullptr;
    return text && !text->empty();
}

bool AvaibleRoomRowItem::IsFull(const netservice::RoomListing& room) {
    // A maximum of 0 means no limit here, so such a room is not full; 8 players of 8 is full, 7 of
    // 8 is not.
    return room.maxPlayers > 0 && room.playerCount >= room.maxPlayers;
}

void AvaibleRoomRowItem::SetData(const netservice::RoomListing& room) {
    if (roomName) roomName->text = ShownName(room.name);
    if (maxPlayersCount) maxPlayersCount->text = std::to_string(room.maxPlayers);
    if (currentPlayersCount) currentPlayersCount->text = std::to_string(room.playerCount);
    if (mode) {
        // Shown in the player's language; the report keeps the mode's name.
        const auto md = RoomProps::ReadByte(Prop(room, RoomProps::Mode));
        // Indexed by the numeric value of GameMode, so the order must follow the enum. A mode
        // added past the end shows "unknown_mode" until it has a key here.
        static constexpr const char* keys[] = {"deathmatch", "team_fight", "sandbox", "zombie_survival", "capture_flag"};
        if (md && IsDefinedEnum<GameMode>(*md) && *md < std::size(keys)) LocalizedLabel::SetKeyOn(mode.get(), keys[*md]);
        else LocalizedLabel::SetKeyOn(mode.get(), "unknown_mode");
    }
    if (mapTitle) {
        // A map's name is its own in either language.
        const std::string map = MapText(room);
        if (map == UnknownMap) LocalizedLabel::SetKeyOn(mapTitle.get(), "unknown_map");
        else mapTitle->text = map;
    }
    if (engine::Image* icon = mapIcon.get()) {
        const auto mp = RoomProps::ReadByte(Prop(room, RoomProps::Map));
        const DataModel* data = DataModel::instance;
        const Map* map = data && mp ? data->GetMap(static_cast<MapID>(*mp)) : nullptr;
        // Both the sprite and the visibility are set on every call, since a reused row would
        // otherwise keep the previous room's picture.
        icon->sprite = map ? map->icon : engine::AssetRef{};
        icon->gameObject()->SetActive(map && !map->icon.empty());
    }
    if (passswordLockImg) passswordLockImg->SetActive(IsLocked(room));
}

}  // namespace game
