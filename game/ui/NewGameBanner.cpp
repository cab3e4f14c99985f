/*
 * Decides, each time the remote configuration arrives, whether to show the banner for another
 * game, and finds its picture: first the one already loaded, then the file kept in the cache
 * folder, then a download. Every way through in the menu ends in ShowWith, Hide or a request whose
 * answer does one of the two. Both buttons store a mark under the banner's id, which keeps that
 * banner from being shown again.
 */
#include "game/ui/NewGameBanner.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/device/Application.h"
#include "engine/platform/web/WebRequests.h"
#include "engine/ui/DownloadedPictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/net/NetworkManager.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(NewGameBanner) {
    t.Field("previewImage", &NewGameBanner::previewImage);
    t.Field("gameTitle", &NewGameBanner::gameTitle);
    t.Field("window", &NewGameBanner::window);
    t.Method("OnTryBtn", &NewGameBanner::OnTryBtn);
    t.Method("OnHideBtn", &NewGameBanner::OnHideBtn);
}

namespace {
constexpr const char* PictureFile = "banner.png";   // in the profile's cache/
constexpr const char* PictureOfFile = "banner.id";  // which banner that picture is

std::string ReadAll(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // One byte more than allowed is asked for, to tell a full file from one too long: with a limit
    // of 256, a file of 256 bytes is returned and one of 257 gives empty text, as a missing file
    // does.
    std::string s(limit + 1, '\0');
    in.read(s.data(), static_cast<std::streamsize>(limit + 1));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s.size() > limit ? std::string{} : s;
}
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
}  // namespace

std::string NewGameBanner::TriedKey(const std::string& id) { return RemoteConfig::TriedKey(id); }

bool NewGameBanner::IsAllowedLink(const std::string& url) { return LinkOpener::IsOpenableUrl(url); }

void NewGameBanner::Awake() {
    if (window) window->SetActive(false);
    if (previewImage) previewImage->preserveAspect = true;
    shownId = std::string{};
    NetworkManager::ConfigsLoaded->Subscribe(this, [this](const AppsData& d) { OnConfigsLoaded(d); });
}

void NewGameBanner::OnDestroy() { shownId = std::string{}; }

void NewGameBanner::OnConfigsLoaded(const AppsData& data) {
    if (!ScreenManager::IsInMenuScene()) return;
    const auto& b = data.NewGameBanner;
    const std::string key = b ? TriedKey(b->Id) : std::string{};
    // The test for a missing banner must stay first, as the later ones read through b. An app's
    // own banner, one already answered and one without an openable link are all turned down.
    if (!b || !b->IsActive || key.empty() || b->Id == engine::Application::identifier() ||
        engine::PlayerPrefs::GetInt(key) == 1 || b->AndroidUrl.empty() || !IsAllowedLink(b->AndroidUrl)) {
        return Hide();
    }
    gameId = b->Id;
    gameUrl = b->AndroidUrl;
    if (gameTitle) {
        // Switched off before the text is set, so markup in a title from the configuration shows
        // as plain characters.
        gameTitle->supportRichText = false;
        gameTitle->text = b->gameTitle;
    }
    const std::string cache = NetworkManager::CacheFolder();
    // The loaded picture carries no id of its own; the id file tells whether it belongs to this
    // banner.
    if (!cachedSprite.get().empty() && !cache.empty() && ReadAll(cache + "/" + PictureOfFile, 256) == b->Id)
        return ShowWith(cachedSprite.get());
    // A picture kept by an earlier run for this banner.
    if (!cache.empty() && ReadAll(cache + "/" + PictureOfFile, 256) == b->Id) {
        const std::string id = engine::DownloadedPictures::Add(ReadAll(cache + "/" + PictureFile, MaxPictureBytes));
        // A kept file that is missing, too long or no picture gives an empty id, and the download
        // below is tried instead.
        if (!id.empty()) {
            cachedSprite = id;
            return ShowWith(id);
        }
    }
    if (!RemoteConfigSettings::IsHttpsUrl(b->Image)) {
        engine::Log::Warning("error request [", b->Image, ", the banner's picture is not an https address]");
        return Hide();
    }
    // Names the banner the running request is for. An answer for another id, or one that comes
    // after this was cleared, is dropped.
    pendingId_ = b->Id;
    engine::WebRequestOptions o;
    o.caFile = NetworkManager::settings.get().caFile;
    o.timeoutMs = PictureTimeoutMs;
    o.maxBytes = MaxPictureBytes;
    // The answer may come after this object is gone, so the callback holds a reference it can test
    // and not a bare pointer.
    engine::Ref<NewGameBanner> self(this);
    engine::WebRequests::Of(*engine::World::Current()).Get(b->Image, o, [self, bannerId = b->Id](const engine::WebResponse& r) {
        NewGameBanner* banner = self.get();
        if (!banner || banner->pendingId_ != bannerId) return;
        banner->pendingId_.clear();
        const std::string id = r.ok ? engine::DownloadedPictures::Add(r.body) : std::string{};
        if (id.empty()) {
            engine::Log::Warning("error request [", r.url, ", ", r.ok ? "the picture is no PNG" : r.error, "]");
            return banner->Hide();
        }
        cachedSprite = id;
        if (const std::string dir = NetworkManager::CacheFolder(); !dir.empty()) {
            // The picture is written before the id, so the new id is not on disk ahead of the
            // picture it vouches for.
            WriteAll(dir + "/" + PictureFile, r.body);
            WriteAll(dir + "/" + PictureOfFile, bannerId);
        }
        banner->ShowWith(id);
    });
}

void NewGameBanner::ShowWith(const std::string& pictureId) {
    if (previewImage) previewImage->sprite = engine::AssetRef{pictureId};
    if (window) window->SetActive(true);
    gameObject()->SetActive(true);
    // Takes gameId, which must therefore be set before this is called.
    shownId = gameId;
}

// gameId and gameUrl are kept, because OnTryBtn still reads the link after hiding.
void NewGameBanner::Hide() {
    if (window) window->SetActive(false);
    shownId = std::string{};
    gameObject()->SetActive(false);
}

void NewGameBanner::OnTryBtn() {
    if (const std::string key = TriedKey(gameId); !key.empty()) engine::PlayerPrefs::SetInt(key, 1);
    Hide();
    // The link is tested again right before it is opened, apart from the test made when the banner
    // was accepted.
    if (IsAllowedLink(gameUrl)) LinkOpener::Open(gameUrl);
}

// Closing the banner leaves the same mark as trying the game, so either answer is final for that
// id.
void NewGameBanner::OnHideBtn() {
    if (const std::string key = TriedKey(gameId); !key.empty()) engine::PlayerPrefs::SetInt(key, 1);
    Hide();
}

}  // namespace game
