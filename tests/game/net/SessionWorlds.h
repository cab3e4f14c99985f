// Several game worlds, each with its own Network and profile, on one in-process room server
// and one simulated clock. Every world starts in the "MainMenu" scene of its asset folder.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/Worlds.h"

namespace sessiontest {

using SessionPeer = testsupport::WorldPeer;

// A throw-away asset folder for the scenes the session tests need.
using TestAssets = testsupport::TempFolder;

// The multi-world harness (tests/support/Worlds.h) on an asset folder of the test's own.
class SessionWorlds : public testsupport::Worlds {
public:
    explicit SessionWorlds(std::string assetRoot, netservice::ServerConfig config = {})
        : testsupport::Worlds({}, std::move(config)), assetRoot(std::move(assetRoot)) {}

    // A world on the in-process service (or with no transport at all), in its "MainMenu" scene.
    // `beforeMenu` runs inside the new world before the scene loads (a profile set up beforehand).
    SessionPeer& Add(const std::string& nickname, bool online = true, const std::function<void()>& beforeMenu = {});

    std::string assetRoot;
};

// The scenes of the session tests: a menu with the session controller and the main menu
// screen (no canvas), and two maps whose match controllers wait for the team panel.
void WriteSessionScenes(const TestAssets& assets);

}  // namespace sessiontest
