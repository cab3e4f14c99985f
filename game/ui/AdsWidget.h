// The main menu's list of our other applications, from the remote configuration: a button per
// application with a link for this platform, shown while the configuration has its advertising
// on; Close hides it for the rest of the process.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/net/RemoteConfig.h"

namespace game {

class AdsWidget : public engine::Behaviour {
    ENGINE_COMPONENT(AdsWidget, engine::Behaviour)

    static constexpr std::size_t MaxPictureBytes = 512 * 1024;
    static constexpr long PictureTimeoutMs = 5000;

    engine::Ref<engine::GameObject> adsButtonTemplate;  // a button with an "Icon" image and a "Name" text
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::GameObject> window;
    static inline engine::WorldLocal<bool> dontShowOnThisSession{false};
    // Application id -> its downloaded picture's id, for the life of the process.
    static inline engine::WorldLocal<std::map<std::string, std::string>> cachedImages{};

    // When created: off for this session once closed; else hidden until a configuration comes.
    void Awake() override;
    void OnDestroy() override;
    void OnConfigsLoaded(const AppsData& data);
    void Close();

    // The links of the buttons made, in order (the run's report, tests).
    const std::vector<std::string>& links() const { return links_; }
    bool windowShown() const { return window && window->activeInHierarchy(); }

private:
    void AddButton(const JsonAppConfig& app, const std::string& url);
    std::vector<std::string> links_;
    std::vector<engine::Ref<engine::GameObject>> buttons_;
};

}  // namespace game
