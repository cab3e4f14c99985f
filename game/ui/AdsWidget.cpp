/*
 * Builds a button for each advertised application when a remote configuration arrives. Awake hides
 * the window and subscribes; OnConfigsLoaded then throws away the old buttons, filters the list
 * and decides whether the window shows. AddButton fills one clone of the template and takes its
 * icon from the cache or requests it over the web, in which case the picture appears later. Close
 * sets a flag that outlives the object and makes the next Awake switch the widget off.
 */
#include "game/ui/AdsWidget.h"

#include "engine/core/Log.h"
#include "engine/platform/device/Application.h"
#include "engine/platform/web/WebRequests.h"
#include "engine/ui/Button.h"
#include "engine/ui/DownloadedPictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/device/Device.h"
#include "game/net/NetworkManager.h"
#include "game/ui/LinkOpener.h"

namespace game {

ENGINE_REGISTER(AdsWidget) {
    t.Field("adsButtonTemplate", &AdsWidget::adsButtonTemplate);
    t.Field("container", &AdsWidget::container);
    t.Field("window", &AdsWidget::window);
    t.Method("Close", &AdsWidget::Close);
}

void AdsWidget::Awake() {
    // Returning before the subscription matters: no configuration can then bring the closed list
    // back.
    if (dontShowOnThisSession.get()) {
        gameObject()->SetActive(false);
        return;
    }
    if (window) window->SetActive(false);
    if (adsButtonTemplate) adsButtonTemplate->SetActive(false);
    NetworkManager::ConfigsLoaded->Subscribe(this, [this](const AppsData& d) { OnConfigsLoaded(d); });
}

// The subscribed handler captures this, so it must not outlive the object.
void AdsWidget::OnDestroy() { NetworkManager::ConfigsLoaded->Unsubscribe(this); }

void AdsWidget::OnConfigsLoaded(const AppsData& data) {
    // Rebuilt from nothing, so a second configuration does not add the same buttons twice.
    for (auto& b : buttons_)
        if (b) engine::Destroy(b.get());
    buttons_.clear();
    links_.clear();
    if (data.isAdsActive) {
        const bool ios = Device::platform() == engine::RuntimePlatform::IPhonePlayer;
        for (const JsonAppConfig& app : data.Apps) {
            // The running game does not advertise itself.
            if (app.Id == engine::Application::identifier()) continue;
            const std::string& url = ios ? app.UrlIOS : app.UrlAndroid;
            // Ours: only the links the link opener takes (https, the two stores' own links).
            if (url.empty() || !LinkOpener::IsOpenableUrl(url)) continue;
            AddButton(app, url);
        }
    }
    // Ours: an empty list is not shown either.
    if (window) window->SetActive(data.isAdsActive && !links_.empty());
}

void AdsWidget::AddButton(const JsonAppConfig& app, const std::string& url) {
    if (!adsButtonTemplate || !container) return;
    engine::GameObject* b = engine::Instantiate(adsButtonTemplate.get(), container.get());
    b->transform()->SetLocalScale({1, 1, 1});
    // The template was deactivated in Awake, so its clone has to be switched on.
    b->SetActive(true);
    b->name = "App_" + app.Id;
    buttons_.push_back(b);
    links_.push_back(url);
    // The address is captured by copy, because the configuration it refers to need not exist when
    // the button is pressed.
    if (auto* button = b->GetComponent<engine::Button>()) button->onClick.AddListener(b, [url] { LinkOpener::Open(url); });
    if (engine::Transform* n = b->transform()->Find("Name"))
        if (auto* text = n->gameObject()->GetComponent<engine::Text>()) {
            // The name comes from the remote configuration; with rich text off, any markup in it
            // is shown as plain characters.
            text->supportRichText = false;
            text->text = app.Name;
        }
    engine::Transform* iconAt = b->transform()->Find("Icon");
    engine::Image* icon = iconAt ? iconAt->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!icon) return;
    if (auto it = cachedImages->find(app.Id); it != cachedImages->end()) {
        icon->sprite = engine::AssetRef{it->second};
        return;
    }
    if (!RemoteConfigSettings::IsHttpsUrl(app.Icon)) return;  // the name alone
    engine::WebRequestOptions o;
    o.caFile = NetworkManager::settings.get().caFile;
    o.timeoutMs = PictureTimeoutMs;
    o.maxBytes = MaxPictureBytes;
    // Held as a Ref because the button may be destroyed before the answer comes. The callback then
    // finds null and skips the sprite, but the picture is still cached for the next button of that
    // application.
    engine::Ref<engine::Image> target(icon);
    engine::WebRequests::Of(*engine::World::Current()).Get(app.Icon, o, [target, id = app.Id](const engine::WebResponse& r) {
        const std::string picture = r.ok ? engine::DownloadedPictures::Add(r.body) : std::string{};
        if (picture.empty()) {
            engine::Log::Warning("error request [", r.url, ", ", r.ok ? "the picture is no PNG" : r.error, "]");
            return;
        }
        cachedImages.get()[id] = picture;
        if (engine::Image* i = target.get()) i->sprite = engine::AssetRef{picture};
    });
}

void AdsWidget::Close() {
    dontShowOnThisSession = true;
    gameObject()->SetActive(false);
}

}  // namespace game
