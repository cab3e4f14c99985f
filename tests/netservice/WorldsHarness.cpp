/*
 * Prepares worlds for the network tests on top of the shared harness. AddWorld makes a world
 * without a profile and registers the test templates inside it; AddInRoom takes such a world
 * through connecting and entering a room, stepping all the worlds while it waits for each stage.
 */
#include "WorldsHarness.h"

#include <gtest/gtest.h>

#include "netservice/client/NetworkTemplates.h"

namespace nettest {

using namespace netservice;

Peer2& WorldsHarness::AddWorld(const std::string& nickname) {
    testsupport::WorldSetup setup;
    setup.assetRoot = NET_TEST_ASSETS;
    setup.nickname = nickname;
    setup.profile = false;
    Peer2& p = Add(setup);
    // The test templates as network templates; a test narrows them when it needs to.
    engine::WorldScope scope(*p.world);
    for (const char* name : {"NetSoldier", "NetCrate", "NetCar", "NetPair"})
        NetworkTemplates::Register(name, {NetworkCreator::AnyPlayer, 4, ""});
    NetworkTemplates::Register("NetFlag", {NetworkCreator::Master, 4, ""});
    return p;
}

Peer2& WorldsHarness::AddInRoom(const std::string& nickname, const std::string& room) {
    Peer2& p = AddWorld(nickname);
    EXPECT_TRUE(p.net->ConnectUsingSettings("1"));
    EXPECT_TRUE(RunUntil([&] { return p.net->connectionState() == ClientState::ConnectedToMaster; }));
    // The server itself is asked, so the first peer creates the room and later ones join it.
    if (server.FindRoom("1", room)) p.net->JoinRoom(room);
    else p.net->CreateRoom(room, RoomOptions{});
    // A failed wait marks the test as failed but doesn't stop it: the caller still gets the peer.
    EXPECT_TRUE(RunUntil([&] { return p.net->inRoom(); })) << nickname;
    return p;
}

}  // namespace nettest
