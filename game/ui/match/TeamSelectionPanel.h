// The team panel of the team modes: after a short wait it lists the players already in each
// team, offers a join button for each team that still has room, counts down and joins the
// smaller team by itself when the time is up. A one-player room joins team A at once.
#pragma once
#include <chrono>
#include <random>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/Routine.h"
#include "game/data/GameEnums.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TeamSelectionPanel : public engine::Behaviour {
    ENGINE_COMPONENT(TeamSelectionPanel, engine::Behaviour)

    static constexpr float ListingDelay = 0.9f;
    // Listed again this often while open: players and bots arrive, and copies learn their teams.
    static constexpr float RelistPeriod = 0.5f;
    static constexpr float BusyAfter = -0.7f;  // timeCounter below this: the busy indicator
    static constexpr float JoinAfter = -1.3f;  // timeCounter below this: the automatic join
    static constexpr const char* JoiningText = "Joining random...";

    engine::Ref<engine::GameObject> TeamJoiningPlayerRowTemplate;
    engine::Ref<engine::RectTransform> TeamAPlayersScrollContent, TeamBPlayersScrollContent;
    engine::Ref<engine::GameObject> SelectTeamA_Btn, SelectTeamB_Btn;
    engine::Ref<engine::GameObject> FullTeamA_Btn, FullTeamB_Btn;
    engine::Ref<engine::Text> timer;
    float timeCounter = 12;
    engine::Ref<engine::GameObject> loading;
    std::chrono::milliseconds ts{0};
    int teamA_count = 0;
    int teamB_count = 0;

    // Opens the panel (from the match window).
    void Show();
    void JoinToTeam_A() { JoinToTeam(TeamID::TeamA); }
    void JoinToTeam_B() { JoinToTeam(TeamID::TeamB); }
    // Each frame while open: the countdown and, when it has run out, the automatic join.
    void Update() override;

    // The team the automatic join picks for these counts; `coin` is uniform in [0, 1].
    static TeamID AutomaticTeam(int teamA, int teamB, float coin);
    // The timer's text for the time left.
    static std::string TimerText(float timeLeft);
    // Players per team in a room of this many players.
    static int TeamLimit(int roomPlayerLimit) { return roomPlayerLimit / 2; }

    bool joined() const { return joined_; }

private:
    engine::Routine ShowRoutine();
    void ListPlayers();
    void JoinToTeam(TeamID team);
    bool joined_ = false;
    bool listed_ = false;
    float sinceListing_ = 0;
    std::mt19937 random_{engine::RandomSeeds::Next()};
};

}  // namespace game
