/*
 * Keeps hit points, clock and score on screen by polling: each frame Update rewrites the hit
 * points and the score, while the clock text is rebuilt only once ClockRefresh seconds have
 * passed. Two events feed it besides: the wave number is stored in wave_ for the survival label to
 * read, and captured flags go straight to the two score labels. UpdateFragsCount can also be
 * called from outside between frames, since it reads the current state afresh and keeps nothing.
 */
#include "game/ui/match/FragsWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/localization/LocalizatioManager.h"
#include "game/match/GameController.h"
#include "game/modes/CaptureFlagModeManager.h"
#include "game/modes/ZombieManager.h"
#include "game/ui/match/FragsText.h"

namespace game {

ENGINE_REGISTER(FragsWidget) {
    t.Field("timeLabel", &FragsWidget::timeLabel);
    t.Field("myScoreLabel", &FragsWidget::myScoreLabel);
    t.Field("otherScoreLabel", &FragsWidget::otherScoreLabel);
    t.Field("teamScores", &FragsWidget::teamScores);
    t.Field("fragsLabel", &FragsWidget::fragsLabel);
    t.Field("hpLabel", &FragsWidget::hpLabel);
    t.Field("hpFill", &FragsWidget::hpFill);
    t.Field("hpGroup", &FragsWidget::hpGroup);
}

namespace {
// Update comes through here each frame, so SetActive is called only when the state really changes;
// a missing object is skipped.
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void FragsWidget::Awake() {
    ZombieManager::WaveChanged->Subscribe(this, [this](int wave) { wave_ = wave; });
    CaptureFlagModeManager::CapturedFlagsShown->Subscribe(this, &FragsWidget::UpdateCaptuedFlagsCount);
    // A wave that began before this screen did.
    if (ZombieManager* zm = ZombieManager::instance) wave_ = zm->currentWave;
    if (!hpFill) return;
    hpFill->type = engine::ImageType::Filled;
    hpFill->fillMethod = engine::FillMethod::Horizontal;
}

void FragsWidget::Update() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    SetOn(hpGroup.get(), me != nullptr);
    if (me) {
        // Rounded up, so a character with 0.3 points left reads 1 and not 0. With 37.2 of 100 the
        // label shows 38 and the bar fills to 0.372.
        const float hp = std::max(0.0f, character::HitPointsOf(me));
        // At least 1, because the bar's fill divides by it.
        const int max = std::max(1, character::InfoOf(me).max_hp);
        if (hpLabel) hpLabel->text = std::to_string(static_cast<int>(std::ceil(hp)));
        if (hpFill) hpFill->SetFillAmount(std::clamp(hp / static_cast<float>(max), 0.0f, 1.0f));
    }
    // _updTime starts at -1, so the first frame already passes this test and the clock does not
    // wait for its first text.
    if (engine::Time::time() - _updTime >= ClockRefresh) UpdateLevelTime();
    UpdateFragsCount();
}

// The sandbox and the survival count up from the scene's start, the other modes down through the match.
void FragsWidget::UpdateLevelTime() {
    _updTime = engine::Time::time();
    if (!timeLabel) return;
    GameController* gc = GameController::instance;
    const bool countsUp = GameController::gameType() == GameMode::Sandbox ||
                         GameController::gameType() == GameMode::ZombieSurvival;
    SetOn(timeLabel->gameObject(), countsUp || (gc && gc->isJoinedRoom));
    const double seconds = countsUp ? engine::Time::timeSinceLevelLoad() : gc ? gc->TimeUntilTheEndOfLevel : 0.0;
    // Once the remaining time is a full second or more below zero, LevelTime writes nothing and
    // the label keeps its last text.
    FragsText::LevelTime(seconds, timeLabel->text);
}

void FragsWidget::UpdateFragsCount() {
    GameController* gc = GameController::instance;
    const bool teams = GameController::IsTeamMode();
    SetOn(teamScores.get(), teams);
    // The sandbox scores nothing: no kills shown.
    if (fragsLabel) SetOn(fragsLabel->gameObject(), !teams && GameController::gameType() != GameMode::Sandbox);
    if (!gc) return;
    CharacterMotor* me = gc->OurCharacter();
    if (GameController::gameType() == GameMode::CaptureFlag) {
        // The flags, not the kill points, are the score.
        if (const CaptureFlagModeManager* m = CaptureFlagModeManager::instance; m && me) {
            // The captured-flags method takes our side first: with A on 2 and B on 1, a player of
            // team B gets 1 and then 2.
            const bool weAreB = character::TeamOf(me) == TeamID::TeamB;
            UpdateCaptuedFlagsCount(weAreB ? m->teamBScore : m->teamAScore, weAreB ? m->teamAScore : m->teamBScore);
        }
    } else if (teams) {
        // Before we have a character, team A's score stands in our place.
        const bool weAreB = me && character::TeamOf(me) == TeamID::TeamB;
        const int a = gc->teamScores.TeamAScore, b = gc->teamScores.TeamBScore;
        if (myScoreLabel) myScoreLabel->text = std::to_string(weAreB ? b : a);
        if (otherScoreLabel) otherScoreLabel->text = std::to_string(weAreB ? a : b);
    } else if (fragsLabel) {
        // A survival counts its waves, not kills of players.
        fragsLabel->text = GameController::gameType() == GameMode::ZombieSurvival
                               ? (wave_ >= 0 ? LocalizatioManager::GetStringByKey("wave") + " " + FragsText::Wave(wave_) : std::string())
                               : LocalizatioManager::GetStringByKey("frags") + " " + std::to_string(me ? character::KillsOf(me) : 0);
    }
}

void FragsWidget::UpdateCaptuedFlagsCount(int score1, int score2) {
    if (myScoreLabel) myScoreLabel->text = std::to_string(score1);
    if (otherScoreLabel) otherScoreLabel->text = std::to_string(score2);
}

}  // namespace game
