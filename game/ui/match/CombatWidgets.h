// The match screen's answers to combat: the kill pop-ups, the killer window our player sees
// after dying (who did it, a countdown, then Continue), the indicators that point from the
// screen's centre towards whoever hits us, and a thing that hides itself half a second after
// it is shown.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;

class KillEventsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(KillEventsWidget, engine::Behaviour)

    static constexpr float ShownSeconds = 1.3f;

    engine::Ref<engine::GameObject> kill, killAssist, revenge;
    engine::AssetRef killSoundFX, killAssistSoundFX, revengeSoundFX;
    engine::Ref<engine::AudioSource> audioSource;

    // Before the first frame: the audio source, and the match's credits of our player.
    void Start() override;
    void OnPlayerMakeKill();
    void OnPlayerMakeKillAssist();
    void OnPlayerMakeRevenge();

private:
    void Pop(engine::GameObject* popup, const engine::AssetRef& clip);
    engine::Routine HideAfter(engine::Ref<engine::GameObject> popup);
};

class MyKillerWindow : public engine::Behaviour {
    ENGINE_COMPONENT(MyKillerWindow, engine::Behaviour)

    static inline engine::WorldLocal<MyKillerWindow*> instance{nullptr};
    static constexpr int CountdownFrom = 4;

    engine::Ref<engine::GameObject> myWindow;
    engine::Ref<engine::Text> killerName;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Text> counterText;
    // Hidden while the window is up, beside the game window's main interface (none in the match scene).
    engine::Ref<engine::GameObject> mainUI;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPlayerKilled(CharacterMotor* player);
    void OnContinueClick();
    void OnMatchFinished();

    bool IsShown() const;

private:
    engine::Routine Subscribe();
    engine::Routine Countdown();
    engine::Routine ShowAfterSurvivalEnd(engine::Ref<CharacterMotor> player);
    void Open(CharacterMotor* player);
    engine::RoutineHandle waitForSurvivalEnd_;
    void ShowMainUI(bool show);
    engine::RoutineHandle countdown_;
};

// One indicator: whom it points at (followed while his view exists) and where he stood last.
class DamageIndicator : public engine::Behaviour {
    ENGINE_COMPONENT(DamageIndicator, engine::Behaviour)

    engine::Ref<engine::Transform> attacker;
    engine::Vector3 from;
    int attackerViewId = 0;
    float angle = 0;  // degrees from the screen's up towards its right
};

// The canvas lays out upright rectangles, so an indicator is not turned: it stands on a circle
// round the screen's centre in the attacker's direction, stretched along the circle.
class DamageFXWidget : public engine::Behaviour {
    ENGINE_COMPONENT(DamageFXWidget, engine::Behaviour)

    static constexpr std::size_t MaxShown = 5;
    static constexpr float FadeSeconds = 2;
    static constexpr float Thickness = 30, Length = 74;  // canvas units: across and along the circle

    engine::Ref<engine::GameObject> fxTemplate;
    float radius = 150;  // canvas units from the centre
    std::vector<engine::Ref<engine::GameObject>> FXList;
    engine::Vector3 d;  // the view's forward on the ground

    void Start() override;
    // After all frame updates: every indicator placed for the view's yaw now.
    void LateUpdate() override;
    void OnDamagedBySomeone(CharacterMotor* sender, int fromWhom);

    // The attacker at `attacker` seen from `from` by a view facing `forward`: degrees from the
    // screen's up towards its right (the view's yaw only, so the player's facing counts once).
    static float ScreenAngle(engine::Vector3 from, engine::Vector3 forward, engine::Vector3 attacker);

private:
    void Bind(CharacterMotor* player);
    void Remove(engine::GameObject* fx);
    void Place(DamageIndicator& fx, engine::Vector3 origin) const;
};

class AutoHideAfter : public engine::Behaviour {
    ENGINE_COMPONENT(AutoHideAfter, engine::Behaviour)

    static constexpr float HideSeconds = 0.5f;

    void OnEnable() override;
    void Hide();
};

}  // namespace game
