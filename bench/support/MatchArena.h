// A deathmatch on the Farm map (or another) with one world per peer, all meeting on the in-process room
// service under a manual clock (the tests' harness, tests/game/support/GameWorlds.h); the
// benchmarks that need a full room share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/support/GameWorlds.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;

struct Arena {
    // The peers are named after the benchmark, so its log lines tell which one made them.
    explicit Arena(std::string benchmark) : tag(std::move(benchmark)) {}

    std::string tag;
    gametest::GameWorlds w;
    std::vector<gametest::GamePeer*> peers;

    // Every peer, or only `onlyPeer` (the one being timed), steps one frame.
    void Step(std::size_t onlyPeer = SIZE_MAX) {
        if (onlyPeer == SIZE_MAX) w.Step(kFrame);
        else w.StepOnly(*peers[onlyPeer], kFrame);
    }

    std::string error;
    bool Build(int count, game::MapID map = game::MapID::Farm, const std::string& scene = "Farm") {
        for (int i = 0; i < count; ++i) peers.push_back(&w.AddPeer(tag + "-" + std::to_string(i)));
        for (auto* p : peers) {
            w.EnterMatch(*p, "B", map, game::GameMode::PvP);
            if (p->world->activeSceneName() != scene) {
                error = "a peer did not load the map";
                return false;
            }
        }
        const bool met = w.RunUntil([&] {
            engine::WorldScope scope(*peers[0]->world);
            auto* gc = game::GameController::instance.get();
            return gc && gc->OurPlayer && gc->OtherPlayers.size() == peers.size() - 1;
        }, 50);
        if (!met) error = "the peers did not all meet in the match";
        return met;
    }
};

}  // namespace bench
