// The bodies of the room service's fuzz targets, shared by the libFuzzer entry points and
// by the test that replays the committed corpus. Each aborts on a broken invariant.
#pragma once
#include <cstddef>
#include <cstdint>

namespace netfuzz {

// Packets a server receives: the first byte picks the channel.
void ServerPacket(const uint8_t* data, size_t size);
// Packets a client receives.
void ClientPacket(const uint8_t* data, size_t size);
// One typed value; what decodes must encode back to the same bytes.
void Value(const uint8_t* data, size_t size);
// A live server fed by two clients: the input is cut into packets for either of them.
void RoomServerInput(const uint8_t* data, size_t size);

}  // namespace netfuzz
