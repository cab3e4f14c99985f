/*
 * Turns a session event type into a fixed label by using its number as an index into a static
 * table, so the labels must stay in enum order.
 */
#include "netservice/client/SessionEvent.h"

namespace netservice {

const char* SessionEventTypeName(SessionEventType t) {
    static constexpr const char* names[] = {
        "Connected", "ConnectedToMaster", "Disconnected", "JoinedLobby", "LeftLobby", "RoomListUpdated",
        "CreatedRoom", "JoinedRoom", "CreateRoomFailed", "JoinRoomFailed", "JoinRandomFailed", "OperationFailed",
        "LeftRoom", "PlayerEntered", "PlayerLeft", "MasterClientSwitched", "RoomPropertiesChanged",
        "NicknameChanged", "Instantiated", "Destroyed", "OwnershipRequested", "OwnershipChanged", "Rpc", "Stream"};
    auto i = size_t(t);
    // A number past the table, such as 24, gives "unknown" instead of reading out of bounds.
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "unknown";
}

}  // namespace netservice
