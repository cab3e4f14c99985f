/*
 * Runs the team choice from opening to joining. Show resets the panel and starts ShowRoutine,
 * which waits ListingDelay and makes the first listing; from then on Update repeats ListPlayers
 * every RelistPeriod. ListPlayers rebuilds the rows and leaves teamA_count and teamB_count behind,
 * and those counts decide both which buttons show and which team AutomaticTeam picks when
 * timeCounter runs out. The buttons, the automatic choice and the one-player shortcut all end in
 * JoinToTeam, which closes the panel and brings the main UI back.
 */
#include "game/ui/match/TeamSelectionPanel.h"
#include "game/ui/match/TeamJoiningPlayerRow.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/GameWindow.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(TeamSelectionPanel) {
    t.Field("TeamJoiningPlayerRowTemplate", &TeamSelectionPanel::TeamJoiningPlayerRowTemplate);
    t.Field("TeamAPlayersScrollContent", &TeamSelectionPanel::TeamAPlayersScrollContent);
    t.Field("TeamBPlayersScrollContent", &TeamSelectionPanel::TeamBPlayersScrollContent);
    t.Field("SelectTeamA_Btn", &TeamSelectionPanel::SelectTeamA_Btn);
    t.Field("SelectTeamB_Btn", &TeamSelectionPanel::SelectTeamB_Btn);
    t.Field("FullTeamA_Btn", &TeamSelectionPanel::FullTeamA_Btn);
    t.Field("FullTeamB_Btn", &TeamSelectionPanel::FullTeamB_Btn);
    t.Field("timer", &TeamSelectionPanel::timer);
    t.Field("timeCounter", &TeamSelectionPanel::timeCounter);
    t.Field("loading", &TeamSelectionPanel::loading);
    t.Method("JoinToTeam_A", &TeamSelectionPanel::JoinToTeam_A);
    t.Method("JoinToTeam_B", &TeamSelectionPanel::JoinToTeam_B);
}

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

// The smaller team wins: 3 against 4 gives TeamA, 4 against 3 TeamB. Only a tie reads the coin,
// and a coin of exactly 0.5 falls to TeamB.
TeamID TeamSelectionPanel::AutomaticTeam(int teamA, int teamB, float coin) {
    if (teamA < teamB) return TeamID::TeamA;
    if (teamA > teamB) return TeamID::TeamB;
    return coin > 0.5f ? TeamID::TeamA : TeamID::TeamB;
}

// Rounds down, so 11.9 shows 11 and the last second shows 00; from 0 downwards the joining text
// stands instead. Only the seconds within a minute appear: 75 would read 15.
std::string TeamSelectionPanel::TimerText(float timeLeft) {
    if (timeLeft <= 0) return JoiningText;
    // The seconds part of the time span, as "{0:D2}" writes it.
    const int seconds = static_cast<int>(std::floor(timeLeft)) % 60;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", seconds);
    return buf;
}

void TeamSelectionPanel::Show() {
    // Keeps Update from listing before ShowRoutine has waited out ListingDelay.
    listed_ = false;
    SetOn(gameObject(), true);
    SetOn(FullTeamA_Btn.get(), false);
    SetOn(FullTeamB_Btn.get(), false);
    SetOn(loading.get(), false);
    StartRoutine(ShowRoutine());
}

engine::Routine TeamSelectionPanel::ShowRoutine() {
    if (GameWindow* w = GameWindow::instance) w->ShowMainUI(false);
    co_await engine::Seconds(ListingDelay);
    ListPlayers();
    netservice::Network* net = netservice::Network::Current();
    const auto* room = net ? net->room() : nullptr;
    // TeamLimit(1) is 1 / 2 = 0, which hides both join buttons, so a lone player is put in TeamA
    // here instead of waiting for the countdown.
    if (room && room->MaxPlayers() == 1) JoinToTeam(TeamID::TeamA);
}

void TeamSelectionPanel::ListPlayers() {
    listed_ = true;
    sinceListing_ = 0;
    // A second showing lists afresh rather than adding to the first.
    for (engine::RectTransform* list : {TeamAPlayersScrollContent.get(), TeamBPlayersScrollContent.get()}) {
        if (!list) continue;
        for (engine::Transform* child : list->transform()->children()) engine::Destroy(child->gameObject());
    }
    teamA_count = teamB_count = 0;

    netservice::Network* net = netservice::Network::Current();
    const auto* room = net ? net->room() : nullptr;
    GameController* gc = GameController::instance;
    if (gc && room) {
        std::set<int> owners;
        CharacterMotor* ours = gc->OurCharacter();
        for (CharacterMotor* c : gc->AllPlayers()) {
            // Our own character is left out, so the counts are of the others and tell where we
            // would fit.
            if (c == ours) continue;
            netservice::NetworkView* view = c ? character::ViewOf(c) : nullptr;
            if (!view) continue;
            // A bot is the room's own (the master runs it): a member of its own, whoever owns it.
            if (!character::IsBot(c)) {
                // These checks are for people only: an owner of 0, one already met in this pass or
                // one not among the room's players adds no row.
                if (view->ownerActor() == 0) continue;
                if (!owners.insert(view->ownerActor()).second) continue;  // one row per player
                if (!room->players.contains(view->ownerActor())) continue;
            }
            engine::RectTransform* list = character::TeamOf(c) == TeamID::TeamA   ? TeamAPlayersScrollContent.get()
                                          : character::TeamOf(c) == TeamID::TeamB ? TeamBPlayersScrollContent.get()
                                                                       : nullptr;
            if (!list || !TeamJoiningPlayerRowTemplate) continue;  // no team yet: not listed
            engine::GameObject* row = engine::Instantiate(TeamJoiningPlayerRowTemplate.get(), list->transform());
            if (!row) continue;
            row->SetActive(true);
            if (auto* r = row->GetComponent<TeamJoiningPlayerRow>()) r->SetPlayerName(character::InfoOf(c).name);
            (character::TeamOf(c) == TeamID::TeamA ? teamA_count : teamB_count) += 1;
        }
    }
    // With 10 places half is 5: a team of 4 offers its join button, a team of 5 shows its full
    // marker. Without a room half is 0, so both teams show as full.
    const int half = TeamLimit(room ? room->MaxPlayers() : 0);
    SetOn(FullTeamA_Btn.get(), teamA_count == half);
    SetOn(FullTeamB_Btn.get(), teamB_count == half);
    SetOn(SelectTeamA_Btn.get(), teamA_count < half);
    SetOn(SelectTeamB_Btn.get(), teamB_count < half);
}

void TeamSelectionPanel::Update() {
    timeCounter -= engine::Time::deltaTime();
    if (listed_ && (sinceListing_ += engine::Time::deltaTime()) >= RelistPeriod) ListPlayers();
    ts = std::chrono::milliseconds(static_cast<long long>(std::max(0.0f, timeCounter) * 1000));
    if (timer) timer->text = TimerText(timeCounter);
    // The counter runs on below zero in steps: the text changes at 0, the busy indicator comes
    // below -0.7 and the join below -1.3, about 13.3 seconds after a start at 12.
    if (timeCounter < BusyAfter) SetOn(loading.get(), true);
    if (timeCounter < JoinAfter) {
        std::uniform_real_distribution<float> coin(0, 1);
        JoinToTeam(AutomaticTeam(teamA_count, teamB_count, coin(random_)));
    }
}

void TeamSelectionPanel::JoinToTeam(TeamID team) {
    engine::Log::Info("team panel: joining ", team == TeamID::TeamA ? "TeamA" : "TeamB");
    joined_ = true;
    if (GameWindow* w = GameWindow::instance) w->HideTeamJoiningPanel();
    else SetOn(gameObject(), false);
    MultiplayerController::JoinToTeam(team);
    if (engine::Camera* cam = engine::Camera::main()) cam->orthographic = false;
    // Undoes the ShowMainUI(false) of ShowRoutine.
    if (GameWindow* w = GameWindow::instance) w->ShowMainUI(true);
}

}  // namespace game
