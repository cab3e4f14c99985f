// The main menu's new-game banner: shown once a document names an active banner of another
// game that the player has neither tried nor dismissed. Its picture is downloaded over HTTPS
// (kept in the profile's cache for the next runs and in memory for this one). The try button
// opens the game's link, only an https or a store link.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/net/RemoteConfig.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class NewGameBanner : public engine::Behaviour {
    ENGINE_COMPONENT(NewGameBanner, engine::Behaviour)

    static constexpr const char* HasTriedKey = "HasTried";
    static constexpr std::size_t MaxPictureBytes = 2 * 1024 * 1024;
    static constexpr long PictureTimeoutMs = 5000;

    std::string gameId, gameUrl;
    engine::Ref<engine::Image> previewImage;
    engine::Ref<engine::Text> gameTitle;
    engine::Ref<engine::GameObject> window;
    // The picture's id among the downloaded pictures, for the life of the process.
    static inline engine::WorldLocal<std::string> cachedSprite{std::string{}};
    // The banner id shown now (for the report); empty when none.
    static inline engine::WorldLocal<std::string> shownId{std::string{}};

    void Awake() override;
    void OnDestroy() override;
    void OnConfigsLoaded(const AppsData& data);
    void OnTryBtn();
    void OnHideBtn();

    // "HasTried" + id, or empty when the id cannot name a key (empty, too long, not printable).
    static std::string TriedKey(const std::string& id);
    // https links and the two stores' own links.
    static bool IsAllowedLink(const std::string& url);

private:
    void ShowWith(const std::string& pictureId);
    void Hide();
    std::string pendingId_;
};

}  // namespace game
