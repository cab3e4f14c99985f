// Our own advertisements, the advertising network of the desktop and the tests: a unit loads
// after a short wait on the game clock, and showing it puts a full-screen panel ("HouseAd") up
// for a set time. Left to run out it completes; its Close button before then skips it. So a
// rewarded video is watched to the end or skipped for real, by the player's own press.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ads/AdsNetwork.h"

namespace engine {
class Text;
}

namespace game {

class HouseAdPanel;

class HouseAds final : public engine::AdsNetwork, public std::enable_shared_from_this<HouseAds> {
public:
    static constexpr const char* PanelTemplate = "HouseAd";

    struct Settings {
        float loadSeconds = 0.5f;  // from a load to the unit being ready
        float showSeconds = 6.0f;  // how long an advertisement runs
        int failNextLoads = 0;     // that many loads fail (a network without fill)
    };
    static inline engine::WorldLocal<Settings> settings{};

    void Initialize(const std::string& gameId, bool testMode, engine::AdConsentAnswer consent,
                    engine::AdsListener* listener) override;
    bool isInitialized() const override { return initialized_; }
    void Load(const std::string& unitId) override;
    void Show(const std::string& unitId) override;
    void Forget(engine::AdsListener* listener) override;

    engine::AdConsentAnswer consent() const { return consent_; }
    bool IsLoaded(const std::string& unitId) const;

    // Driven by the panel once a frame: loads that are due, the running advertisement.
    void Tick(float deltaTime);
    // The panel's Close: the running advertisement ends now, skipped if it had time left.
    void Close();
    // The unit on show ("" when none) and its time left.
    const std::string& showing() const { return showing_; }
    float timeLeft() const { return timeLeft_; }

private:
    HouseAdPanel* Panel();
    void Notify(std::function<void(engine::AdsListener&)> call);

    engine::AdsListener* listener_ = nullptr;
    bool initialized_ = false;
    bool initPending_ = false;
    engine::AdConsentAnswer consent_ = engine::AdConsentAnswer::NotAsked;
    std::map<std::string, float> loading_;  // unit -> seconds until it is ready
    std::map<std::string, bool> loaded_;
    std::string showing_;
    float timeLeft_ = 0;
    engine::Ref<HouseAdPanel> panel_;
};

// The panel of the house advertisements, on its own canvas over every other; it survives scene
// loads, so an advertisement shown as a match ends runs on into the menu.
class HouseAdPanel : public engine::Behaviour {
    ENGINE_COMPONENT(HouseAdPanel, engine::Behaviour)

    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> countdownLabel;

    // Each frame: the network's clock.
    void Update() override;
    void OnCloseBtn();

    void ShowWindow(bool show);
    bool windowShown() const;
    void SetCountdown(float secondsLeft);

    std::weak_ptr<engine::AdsNetwork> network;  // the HouseAds that made it
};

}  // namespace game
