// The advertising consent question, on the main menu: asked once (0.3 s after the menu is up,
// while no answer is stored), the answer stored and handed to the advertising adapter, which
// starts the network only once it knows it. A low-end device shows no advertisement and is not
// asked. The window leaves the rest of the menu usable while it waits.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Behaviour.h"

namespace game {

class AdConsentWindow : public engine::Behaviour {
    ENGINE_COMPONENT(AdConsentWindow, engine::Behaviour)

    static constexpr float AskDelaySeconds = 0.3f;

    engine::Ref<engine::Transform> window;
    std::string adNetworkPrivacyUrl;
    engine::Ref<engine::GameObject> privacyButton;  // ours: not offered while the game's page is not set

    // Before the first frame: the question shown or hidden after the delay.
    void Start() override;

    void OnYesBtn();
    void OnNoBtn();
    void ShowWindow();
    void OpenAdNetworkPrivacy();
    void OpenMyGamePrivacy();

    // The stored answer: 0 not asked, 1 allowed, -1 refused.
    static int AdConsent();
    static void SetAdConsent(int answer);
    bool windowShown() const;

private:
    engine::Routine AskLater();
    void Answer(int answer);
};

}  // namespace game
