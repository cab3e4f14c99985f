/*
 * Shows where hits on our character come from, as fading marks on a circle round the screen's
 * centre. Start binds to our character, at once or when it is created, and from then on each hit
 * with a known attacker adds a mark to FXList. LateUpdate recomputes the shared view direction d
 * and places the marks anew, so they follow turns of the view and moves of either side. A mark
 * leaves when its fade completes or when the list grows past its limit.
 */
#include "game/ui/match/DamageFXWidget.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/platform/tween/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/ui/match/OurPlayer.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(DamageFXWidget) {
    t.Field("fxTemplate", &DamageFXWidget::fxTemplate);
    t.Field("radius", &DamageFXWidget::radius);
}

void DamageFXWidget::Start() {
    if (CharacterMotor* me = OurPlayer()) Bind(me);
    else GameController::OurPlayerCreated->Subscribe(this, [this](CharacterMotor* c) { Bind(c); });
}

void DamageFXWidget::Bind(CharacterMotor* player) {
    // Only the first character created is bound; a remaining subscription would add another damage
    // handler.
    GameController::OurPlayerCreated->Unsubscribe(this);
    CharacterEvents::DamagedBySomeone->Subscribe(this, [this, p = character::Hold(player)](
                                                          CharacterMotor* sender, int fromWhom) {
        // Hits on other characters arrive through the same event and are dropped here.
        if (sender && sender == character::Held(p)) OnDamagedBySomeone(sender, fromWhom);
    });
}

float DamageFXWidget::ScreenAngle(engine::Vector3 from, engine::Vector3 forward, engine::Vector3 attacker) {
    engine::Vector3 f{forward.x, 0, forward.z};
    // Looking straight up or down leaves almost nothing on the ground plane, so a fixed direction
    // replaces a vector too short to normalise.
    if (f.sqrMagnitude() < 1e-8f) f = {0, 0, 1};
    f = f.normalized();
    const engine::Vector3 right{f.z, 0, -f.x};
    const engine::Vector3 v = attacker - from;
    const float x = engine::Vector3::Dot(v, right), y = engine::Vector3::Dot(v, f);
    // No horizontal offset means no direction; the mark then goes to the top.
    if (x == 0 && y == 0) return 0;
    // Measured from forward towards the right: equal parts ahead and right give 45, directly
    // behind gives 180.
    return std::atan2(x, y) * engine::Mathf::Rad2Deg;
}

void DamageFXWidget::Place(DamageIndicator& fx, engine::Vector3 origin) const {
    // Once the attacker is gone, the position stored last is used.
    if (fx.attacker) fx.from = fx.attacker->position();
    fx.angle = ScreenAngle(origin, d, fx.from);
    auto* r = fx.GetComponent<engine::RectTransform>();
    if (!r) return;
    const float a = fx.angle * engine::Mathf::Deg2Rad;
    const float s = std::sin(a), c = std::cos(a);
    r->pivot = {0.5f, 0.5f};
    // At 90 degrees the mark sits at (150, 0) for a radius of 150 and is 30 wide and 74 tall; at
    // 45 degrees both sides come to about 61.
    r->anchoredPosition = {radius * s, radius * c};
    // Long along the circle: flat above and below the centre, tall beside it.
    r->sizeDelta = {Thickness + (Length - Thickness) * std::fabs(c), Thickness + (Length - Thickness) * std::fabs(s)};
}

void DamageFXWidget::LateUpdate() {
    CharacterMotor* me = OurPlayer();
    if (!me) return;
    // The view's yaw, or our character's facing without a camera.
    engine::Camera* cam = engine::Camera::main();
    d = cam ? cam->transform()->forward() : character::TransformOf(me)->forward();
    const engine::Vector3 origin = character::TransformOf(me)->position();
    for (auto& fx : FXList)
        if (DamageIndicator* ind = fx ? fx->GetComponent<DamageIndicator>() : nullptr) Place(*ind, origin);
}

void DamageFXWidget::OnDamagedBySomeone(CharacterMotor* sender, int fromWhom) {
    netservice::Network* net = netservice::Network::Current();
    // Without a network, or for id 0, there is no attacker to point at and no mark is made.
    netservice::NetworkView* attacker = net && fromWhom != 0 ? net->FindView(fromWhom) : nullptr;
    if (!attacker || !sender || !fxTemplate) return;
    engine::GameObject* fx = engine::Instantiate(fxTemplate.get(), transform());
    fx->SetActive(true);
    fx->transform()->SetLocalScale(engine::Vector3::one());
    DamageIndicator* ind = fx->GetComponent<DamageIndicator>();
    if (!ind) ind = fx->AddComponent<DamageIndicator>();
    ind->attacker = attacker->transform();
    ind->attackerViewId = fromWhom;
    ind->from = attacker->transform()->position();
    if (engine::Camera* cam = engine::Camera::main()) d = cam->transform()->forward();
    else d = character::TransformOf(sender)->forward();
    // Placed before it joins the list, so it does not wait at the template's position for the next
    // LateUpdate.
    Place(*ind, character::TransformOf(sender)->position());
    FXList.emplace_back(fx);
    // At most five remain: the front entry is the oldest and goes first.
    if (FXList.size() > MaxShown) {
        engine::Destroy(FXList.front().get());
        FXList.erase(FXList.begin());
    }
    if (auto* image = fx->GetComponent<engine::Image>()) {
        engine::Tween::Fade(
            image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0, FadeSeconds)
            .OnComplete([this, ref = engine::Ref<engine::GameObject>(fx)] { Remove(ref.get()); });
    }
}

void DamageFXWidget::Remove(engine::GameObject* fx) {
    // Also drops entries that no longer refer to an object, even when fx is null.
    std::erase_if(FXList, [fx](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == fx; });
    if (fx) engine::Destroy(fx);
}

}  // namespace game
