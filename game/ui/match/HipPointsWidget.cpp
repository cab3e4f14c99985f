/*
 * Stretches our health line as a share of the dark back's width: full once our player exists, then
 * to the hit points each OwnHitPointsShown event for him carries.
 */
#include "game/ui/match/HipPointsWidget.h"

#include "engine/ui/RectTransform.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterReads.h"
#include "game/ui/match/OurPlayer.h"
#include "game/ui/match/RectWidth.h"

namespace game {

ENGINE_REGISTER(HipPointsWidget) {
    t.Field("darkBack", &HipPointsWidget::darkBack);
    t.Field("line", &HipPointsWidget::line);
}

void HipPointsWidget::Awake() { instance = this; }

void HipPointsWidget::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void HipPointsWidget::Start() {
    CharacterDamage::OwnHitPointsShown->Subscribe(this, [this](CharacterMotor* c, float hp) {
        if (c && c == OurPlayer()) UpdateHP(hp);
    });
    StartRoutine(FillWhenOurs());
}

engine::Routine HipPointsWidget::FillWhenOurs() {
    co_await engine::Until([] { return OurPlayer() != nullptr; });
    if (CharacterMotor* me = OurPlayer()) UpdateHP(float(character::InfoOf(me).max_hp));
}

void HipPointsWidget::UpdateHP(float value) {
    if (!darkBack) return;
    // The reciprocal is computed once, at the first call that finds a positive maximum; until then
    // the line is left as it is.
    if (inversMaxHp < 0) {
        CharacterMotor* me = OurPlayer();
        if (!me || character::InfoOf(me).max_hp <= 0) return;
        inversMaxHp = 1.0f / float(character::InfoOf(me).max_hp);
    }
    // With a maximum of 200, a back 300 wide and 50 points left, the line becomes 300 * 50 / 200 =
    // 75 wide.
    if (line) line->SetSizeWithCurrentAnchors(true, WidthOf(darkBack.get()) * value * inversMaxHp);
}

}  // namespace game
