/*
 * Shows or hides a whole outfit in one call by switching the active state of its game objects.
 */
#include "game/character/PlayerSet.h"

namespace game {

ENGINE_REGISTER(PlayerSet) {
    t.Field("LeftArm", &PlayerSet::LeftArm);
    t.Field("RightArm", &PlayerSet::RightArm);
    t.Field("FullBody", &PlayerSet::FullBody);
    t.Field("Head", &PlayerSet::Head);
    t.Field("Legs", &PlayerSet::Legs);
    t.Field("Equips", &PlayerSet::Equips);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    // A slot may be empty: an outfit without a head is passed over.
    if (o) o->SetActive(shown);
}
}  // namespace

void PlayerSet::SetAll(bool shown) const {
    for (const auto* part : {&LeftArm, &RightArm, &FullBody, &Head, &Legs}) Show(*part, shown);
    for (const auto& e : Equips) Show(e, shown);
}

}  // namespace game
