// One room on the room browser: its name, players, mode, map and a lock for a private room.
// Rows are pooled by the browser and filled again for each room they show.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "netservice/protocol/Records.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AvaibleRoomRowItem : public engine::Behaviour {
    ENGINE_COMPONENT(AvaibleRoomRowItem, engine::Behaviour)

    static constexpr const char* UnknownMode = "Unknown mode";
    static constexpr const char* UnknownMap = "Unknown map";

    engine::Ref<engine::Text> roomName;
    engine::Ref<engine::Text> maxPlayersCount;
    engine::Ref<engine::Text> currentPlayersCount;
    engine::Ref<engine::Text> mode;
    engine::Ref<engine::Text> mapTitle;
    engine::Ref<engine::Image> mapIcon;
    engine::Ref<engine::GameObject> passswordLockImg;

    void SetData(const netservice::RoomListing& room);

    // What a row shows for a room, also for the run report.
    static std::string ShownName(const std::string& name);
    static std::string ModeText(const netservice::RoomListing& room);
    static std::string MapText(const netservice::RoomListing& room);
    static bool IsLocked(const netservice::RoomListing& room);
    static bool IsFull(const netservice::RoomListing& room);
};

}  // namespace game
