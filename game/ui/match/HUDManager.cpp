#include "game/ui/match/HUDManager.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/RichText.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterMotor.h"
#include "game/localization/LocalizatioManager.h"
#include "game/match/GameController.h"
#include "game/vehicles/Vehicle.h"

namespace game {

ENGINE_REGISTER(PlayerUIHUD) {
    t.Field("playerName", &PlayerUIHUD::playerName);
    t.Field("hpLine", &PlayerUIHUD::hpLine);
    t.Field("rectTransform", &PlayerUIHUD::rectTransform);
}

ENGINE_REGISTER(HUDManager) {
    t.Field("hudTemplate", &HUDManager::hudTemplate);
    t.Field("cam", &HUDManager::cam);
    t.Field("canvas", &HUDManager::canvas);
}

ENGINE_REGISTER(HUDInfo) {
    t.Field("item_name", &HUDInfo::item_name);
    t.Field("armorCountImage", &HUDInfo::armorCountImage);
    t.Field("view", &HUDInfo::view);
}

ENGINE_REGISTER(HipPointsWidget) {
    t.Field("darkBack", &HipPointsWidget::darkBack);
    t.Field("line", &HipPointsWidget::line);
}

ENGINE_REGISTER(HPBar) {
    t.Field("playerName", &HPBar::playerName);
    t.Field("HPLine", &HPBar::HPLine);
    t.Field("teamName", &HPBar::teamName);
    t.Field("teamIcon", &HPBar::teamIcon);
    t.Field("characterMotor", &HPBar::characterMotor);
}

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
CharacterMotor* OurPlayer() {
    GameController* gc = GameController::instance;
    return gc ? gc->OurPlayer.get() : nullptr;
}
}  // namespace

float WidthOf(const engine::RectTransform* r) {
    if (!r) return 0;
    return r->rect().width > 0 ? r->rect().width : r->sizeDelta.x;
}

// ---- one marker ----

// The marker moves its own rectangle: one taken from elsewhere (the canvas's) would leave it
// standing at its anchor in the corner.
void PlayerUIHUD::Awake() {
    if (!rectTransform || rectTransform->gameObject() != gameObject()) rectTransform = GetComponent<engine::RectTransform>();
}

void PlayerUIHUD::SetPlayerName(const std::string& name) {
    if (!playerName) return;
    // A name as typed: markup from another peer is drawn as its letters (EscapeRichText).
    playerName->text = engine::EscapeRichText(name);
}

void PlayerUIHUD::SetTeam(TeamID team) {
    GameController* gc = GameController::instance;
    const engine::Color c = gc ? gc->GetTeamColor(team) : engine::Color::white();
    if (playerName) playerName->color = c;
    if (hpLine) hpLine->color = c;
}

void PlayerUIHUD::UpdateHP_K(float k) {
    auto* r = hpLine ? hpLine->GetComponent<engine::RectTransform>() : nullptr;
    if (!r) return;
    r->anchoredPosition.x = -((1 - k) * WidthOf(r));
}

void PlayerUIHUD::ShowHPLine(bool show) {
    if (!hpLine) return;
    engine::Transform* parent = hpLine->transform()->parent();
    SetOn(parent ? parent->gameObject() : hpLine->gameObject(), show);
}

// ---- the markers ----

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
    Vehicle::Destroying->Subscribe(this, [this](Vehicle* v) { RemoveCarTeamIndicator(v); });
}

void HUDManager::OnDestroy() {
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

engine::Routine HUDManager::NewPlayerConnected(engine::Ref<CharacterMotor> player) {
    if (!player) co_return;
    co_await engine::Until([] {
        CharacterMotor* me = OurPlayer();
        return me && me->myTeam != TeamID::None;
    });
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
        if (!h || h->id != id || h->player) return false;
        engine::Destroy(h->gameObject());
        return true;
    });
}

void HUDManager::ShowHUDofPlayer(CharacterMotor* player, bool show) {
    if (PlayerUIHUD* h = player ? MarkerOf(player->ViewId()) : nullptr) SetOn(h->gameObject(), show);
}

void HUDManager::LateUpdate() {
    GameController* gc = GameController::instance;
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
            SetOn(bufHud->gameObject(), now - p->lastAtGunPointTime < AimedShowSeconds);
            bufHud->UpdateHP_K(p->HP() / float(p->playerInfo.max_hp));
        }
        engine::RectTransform* r = bufHud->rectTransform.get();
        if (!r) continue;
        const engine::Vector3 at = bufHud->target->position();
        ViewportPosition = c->WorldToViewportPoint(at);
        if (ViewportPosition.z < 0) {
            r->anchoredPosition = {OffScreen.x, OffScreen.y};
            continue;
        }
        WorldObject_ScreenPosition = c->WorldToScreenPoint(at);
        screenPointUnscaled = {WorldObject_ScreenPosition.x / scale, WorldObject_ScreenPosition.y / scale, 0};
        r->anchoredPosition = {screenPointUnscaled.x, screenPointUnscaled.y};
    }
    bufHud = nullptr;
}

// ---- the health of our vehicle ----

Vehicle* HUDInfo::car() const { return car_.get(); }

void HUDInfo::Start() {
    Vehicle::HitPointsChanged->Subscribe(this, [this](Vehicle* v) {
        if (v && v == car_.get()) UpdateView(v->hp(), v->maxHP);
    });
    Show(false);
}

// Follows our player into and out of his vehicle.
void HUDInfo::Update() {
    CharacterMotor* me = OurPlayer();
    Vehicle* ride = me && me->isInCar() && me->myCar() && !me->myCar()->crashed ? me->myCar() : nullptr;
    if (ride == car_.get()) return;
    car_ = ride;
    Show(ride != nullptr);
    if (!ride) return;
    // The kind's name in the player's language, where the tables have it.
    std::string key = "vehicle_" + ride->carName;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    SetName(LocalizatioManager::HasKey(key) ? LocalizatioManager::GetStringByKey(key) : ride->carName);
    UpdateView(ride->hp(), ride->maxHP);
}

void HUDInfo::UpdateView(float curHP, float maxHP) {
    const float k = maxHP > 0 ? std::clamp(curHP / maxHP, 0.0f, 1.0f) : 0.0f;
    fraction_ = k;
    engine::Image* img = armorCountImage.get();
    if (!img) return;
    if (auto* r = img->GetComponent<engine::RectTransform>()) {
        const float w = WidthOf(r);
        r->anchoredPosition.x = k * w - w;
    }
    img->color = k < 0.25f ? engine::Color(0.9f, 0, 0, 1) : k < 0.5f ? engine::Color(0.9f, 0.6f, 0, 1)
                                                                     : engine::Color(0.1f, 0.9f, 0, 1);
}

void HUDInfo::SetName(const std::string& name) {
    if (item_name) item_name->text = engine::EscapeRichText(name);
}

void HUDInfo::Show(bool show) { SetOn(view ? view.get() : gameObject(), show); }

// ---- our health bar ----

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
    if (CharacterMotor* me = OurPlayer()) UpdateHP(float(me->playerInfo.max_hp));
}

void HipPointsWidget::UpdateHP(float value) {
    if (!darkBack) return;
    if (inversMaxHp < 0) {
        CharacterMotor* me = OurPlayer();
        if (!me || me->playerInfo.max_hp <= 0) return;
        inversMaxHp = 1.0f / float(me->playerInfo.max_hp);
    }
    if (line) line->SetSizeWithCurrentAnchors(true, WidthOf(darkBack.get()) * value * inversMaxHp);
}

// ---- billboard ----

void HPBar::Start() { initWidth = WidthOf(HPLine.get()); }

void HPBar::Update() {
    engine::Camera* c = engine::Camera::main();
    if (!c) return;
    transform()->SetRotation(engine::Quaternion::Euler(0, c->transform()->eulerAngles().y, 0));
}

}  // namespace game
