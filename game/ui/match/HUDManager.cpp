/*
 * Keeps one list of screen markers, huds, for characters and driven vehicles alike, looked up by
 * view id. Game events start routines that wait for our player before they create a marker, since
 * a join or a seat change can come earlier than he does. LateUpdate then places the markers over
 * their targets and shows a character's only while he was lately at gun point. A character's
 * marker has its player set and a vehicle's leaves it empty; the removal of vehicle markers and
 * the health update rely on that difference.
 */
#include "game/ui/match/HUDManager.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/data/GameEnums.h"
#include "game/localization/LocalizatioManager.h"
#include "game/match/GameController.h"
#include "game/ui/match/OurPlayer.h"
#include "game/vehicles/Vehicle.h"

namespace game {

namespace {
// Touches the object only when its state really changes, as LateUpdate calls this every frame;
// null is ignored.
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

ENGINE_REGISTER(HUDManager) {
    t.Field("hudTemplate", &HUDManager::hudTemplate);
    t.Field("cam", &HUDManager::cam);
    t.Field("canvas", &HUDManager::canvas);
}

void HUDManager::Awake() { instance = this; }

void HUDManager::Start() {
    if (!cam) cam = engine::Camera::main();
    if (!canvas) canvas = GetComponentInParent<engine::Canvas>();
    GameController::NewPlayerJoined->Subscribe(this, [this](CharacterMotor* c) { OnNewPlayerConnected(c); });
    GameController::PlayerDisconnected->Subscribe(this, [this](CharacterMotor* c) { OnNewPlayerDisonnected(c); });
    CharacterDamage::ShowHUDRequested->Subscribe(this, [this](CharacterMotor* c, bool on) { ShowHUDofPlayer(c, on); });
    Vehicle::SeatChanged->Subscribe(this, [this](Vehicle* v, bool taken) {
        taken ? CreateCarTeamIndicator(v) : RemoveCarTeamIndicator(v);
    });
    // Covers a vehicle destroyed while its marker is still up; if the marker is already gone, the
    // removal finds nothing.
    Vehicle::Destroying->Subscribe(this, [this](Vehicle* v) { RemoveCarTeamIndicator(v); });
}

void HUDManager::OnDestroy() {
    // A newer manager may have taken the instance already, and its pointer must stay.
    if (instance.get() == this) instance = nullptr;
}

PlayerUIHUD* HUDManager::MarkerOf(int viewId) const {
    for (auto& h : huds)
        if (h && h->id == viewId) return h.get();
    return nullptr;
}

void HUDManager::OnNewPlayerConnected(CharacterMotor* player) {
    if (player) StartRoutine(NewPlayerConnected(player));
}

// Takes a Ref, not a bare pointer, because the character can be destroyed while the routine waits;
// the test after the wait then sees null.
engine::Routine HUDManager::NewPlayerConnected(engine::Ref<CharacterMotor> player) {
    if (!player) co_return;
    co_await engine::Until([] {
        CharacterMotor* me = OurPlayer();
        return me && me->myTeam != TeamID::None;
    });
    // The same character can be queued twice, by the join event and by LateUpdate's first pass,
    // and the second routine stops at MarkerOf.
    if (!player || MarkerOf(player->ViewId()) || !hudTemplate) co_return;
    engine::GameObject* o = engine::Instantiate(hudTemplate.get(), transform());
    o->SetActive(true);
    o->transform()->SetLocalScale(engine::Vector3::one());
    PlayerUIHUD* hud = o->GetComponent<PlayerUIHUD>();
    if (!hud) {
        engine::Destroy(o);
        co_return;
    }
    hud->player = player.get();
    hud->target = player->hudPivot ? player->hudPivot.get() : player->transform();
    hud->id = player->ViewId();
    hud->SetPlayerName(player->playerInfo.name);
    hud->SetTeam(player->myTeam);
    huds.emplace_back(hud);
}

void HUDManager::OnNewPlayerDisonnected(CharacterMotor* player) {
    if (!player) return;
    const int id = player->ViewId();
    std::erase_if(huds, [id](const engine::Ref<PlayerUIHUD>& h) {
        if (h && h->id != id) return false;
        if (h) engine::Destroy(h->gameObject());
        return true;
    });
}

void HUDManager::CreateCarTeamIndicator(Vehicle* car) {
    if (car) StartRoutine(CreateCarTeamIndicatorC(car));
}

engine::Routine HUDManager::CreateCarTeamIndicatorC(engine::Ref<Vehicle> car) {
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame();
    co_await engine::Until([] { return OurPlayer() != nullptr; });
    // The seat is judged only now: a driver who got out, or a crash, during the wait means no
    // marker.
    if (!car || !car->isBusyByPlayer || car->crashed || !hudTemplate) co_return;
    const int id = car->ViewId();
    if (MarkerOf(id)) co_return;
    CharacterMotor* driver = car->myDriver.get();
    // Our own ride carries no marker on our screen, whoever owns it yet.
    if (driver && driver == OurPlayer()) co_return;
    engine::GameObject* o = engine::Instantiate(hudTemplate.get(), transform());
    o->SetActive(true);
    o->transform()->SetLocalScale(engine::Vector3::one());
    PlayerUIHUD* hud = o->GetComponent<PlayerUIHUD>();
    if (!hud) {
        engine::Destroy(o);
        co_return;
    }
    hud->target = car->hudPivot ? car->hudPivot.get() : car->transform();
    hud->id = id;
    hud->SetPlayerName(driver ? driver->playerInfo.name : LocalizatioManager::GetStringByKey("empty_vehicle"));
    hud->SetTeam(driver ? driver->myTeam : TeamID::None);
    hud->ShowHPLine(false);
    huds.emplace_back(hud);
}

void HUDManager::RemoveCarTeamIndicator(Vehicle* car) {
    if (!car) return;
    const int id = car->ViewId();
    std::erase_if(huds, [id](const engine::Ref<PlayerUIHUD>& h) {
        // An entry with a player is a character's marker and stays, even if the id matches.
        if (!h || h->id != id || h->player) return false;
        engine::Destroy(h->gameObject());
        return true;
    });
}

void HUDManager::ShowHUDofPlayer(CharacterMotor* player, bool show) {
    // For a living character this lasts only until LateUpdate next reaches the marker and sets the
    // state again from the gun point time.
    if (PlayerUIHUD* h = player ? MarkerOf(player->ViewId()) : nullptr) SetOn(h->gameObject(), show);
}

void HUDManager::LateUpdate() {
    GameController* gc = GameController::instance;
    // One catch-up for players who joined before Start subscribed; it waits until our own player
    // exists.
    if (!initialized && gc && gc->OurPlayer) {
        for (auto& p : gc->OtherPlayers)
            if (p) OnNewPlayerConnected(p.get());
        initialized = true;
    }
    if (!cam) cam = engine::Camera::main();
    engine::Camera* c = cam.get();
    if (!c) return;
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const float now = engine::Time::time();
    for (std::size_t i = 0; i < huds.size(); ++i) {
        bufHud = huds[i];
        if (!bufHud) {
            huds.erase(huds.begin() + i);
            // The erase shifts the indexes, so the pass ends here and the markers after this one
            // are placed next frame.
            return;
        }
        if (!bufHud->target) {
            engine::Destroy(bufHud->gameObject());
            huds.erase(huds.begin() + i);
            return;
        }
        if (CharacterMotor* p = bufHud->player.get()) {
            if (!p->IsAlive()) {
                SetOn(bufHud->gameObject(), false);
                continue;
            }
            // With 0.13 s, a player last aimed at when the clock read 10.00 is still shown at
            // 10.10 and hidden at 10.20.
            SetOn(bufHud->gameObject(), now - p->lastAtGunPointTime < AimedShowSeconds);
            bufHud->UpdateHP_K(p->HP() / float(p->playerInfo.max_hp));
        }
        engine::RectTransform* r = bufHud->rectTransform.get();
        if (!r) continue;
        const engine::Vector3 at = bufHud->target->position();
        ViewportPosition = c->WorldToViewportPoint(at);
        // Behind the camera: the marker is moved far off the screen rather than deactivated, so
        // its active state is left alone.
        if (ViewportPosition.z < 0) {
            r->anchoredPosition = {OffScreen.x, OffScreen.y};
            continue;
        }
        WorldObject_ScreenPosition = c->WorldToScreenPoint(at);
        // Screen pixels become canvas units: with a scale of 2, pixel 960 lands at 480.
        screenPointUnscaled = {WorldObject_ScreenPosition.x / scale, WorldObject_ScreenPosition.y / scale, 0};
        r->anchoredPosition = {screenPointUnscaled.x, screenPointUnscaled.y};
    }
    bufHud = nullptr;
}

}  // namespace game
