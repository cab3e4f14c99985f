#include "WorldsHarness.h"

#include <gtest/gtest.h>

namespace nettest {

using namespace netservice;

Peer2& WorldsHarness::AddWorld(const std::string& nickname) {
    testsupport::WorldSetup setup;
    setup.assetRoot = NET_TEST_ASSETS;
    setup.nickname = nickname;
    setup.profile = false;
    return Add(setup);
}

Peer2& WorldsHarness::AddInRoom(const std::string& nickname, const std::string& room) {
    Peer2& p = AddWorld(nickname);
    EXPECT_TRUE(p.net->ConnectUsingSettings("1"));
    EXPECT_TRUE(RunUntil([&] { return p.net->connectionState() == ClientState::ConnectedToMaster; }));
    if (server.FindRoom("1", room)) p.net->JoinRoom(room);
    else p.net->CreateRoom(room, RoomOptions{});
    EXPECT_TRUE(RunUntil([&] { return p.net->inRoom(); })) << nickname;
    return p;
}

}  // namespace nettest
