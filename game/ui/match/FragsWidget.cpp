#include "game/ui/match/FragsWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"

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
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void FragsWidget::Awake() {
    if (!hpFill) return;
    hpFill->type = engine::ImageType::Filled;
    hpFill->fillMethod = engine::FillMethod::Horizontal;
}

void FragsWidget::Update() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurPlayer.get() : nullptr;
    SetOn(hpGroup.get(), me != nullptr);
    if (me) {
        const float hp = std::max(0.0f, me->playerInfo.hitPoints);
        const int max = std::max(1, me->playerInfo.max_hp);
        if (hpLabel) hpLabel->text = std::to_string(static_cast<int>(std::ceil(hp)));
        if (hpFill) hpFill->SetFillAmount(std::clamp(hp / static_cast<float>(max), 0.0f, 1.0f));
    }
    // The clock shows once the match has one.
    const double left = gc ? gc->TimeUntilTheEndOfLevel : 0;
    if (timeLabel) {
        SetOn(timeLabel->gameObject(), left > 0);
        const int s = static_cast<int>(std::ceil(left));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
        timeLabel->text = buf;
    }
    UpdateFragsCount();
}

void FragsWidget::UpdateFragsCount() {
    GameController* gc = GameController::instance;
    const bool teams = GameController::IsTeamMode();
    SetOn(teamScores.get(), teams);
    if (fragsLabel) SetOn(fragsLabel->gameObject(), !teams);
    if (!gc) return;
    CharacterMotor* me = gc->OurPlayer.get();
    if (teams) {
        const bool weAreB = me && me->myTeam == TeamID::TeamB;
        const int a = gc->teamScores.TeamAScore, b = gc->teamScores.TeamBScore;
        if (myScoreLabel) myScoreLabel->text = std::to_string(weAreB ? b : a);
        if (otherScoreLabel) otherScoreLabel->text = std::to_string(weAreB ? a : b);
    } else if (fragsLabel) {
        fragsLabel->text = "Kills " + std::to_string(me ? me->fragsCount : 0);
    }
}

}  // namespace game
