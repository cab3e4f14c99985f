/*
 * Shows the saved games as rows of buttons and loads or removes them through GameSavingManager.
 * BuildList fills titles_ and rows in the same order and runs on each show and after a deletion.
 * Load gets an error text back: an empty one sets waiting_ until a room failure ends the wait, any
 * other is logged and shown at once.
 */
#include "game/ui/LoadSavedGameScreen.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizatioManager.h"
#include "game/net/MultiplayerController.h"
#include "game/sandbox/GameSavingManager.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(LoadSavedGameScreen) {
    t.Field("rowTemplate", &LoadSavedGameScreen::rowTemplate);
    t.Field("container", &LoadSavedGameScreen::container);
    t.Field("emptyLabel", &LoadSavedGameScreen::emptyLabel);
}

void LoadSavedGameScreen::Start() {
    // The template itself stays hidden; BuildList switches on each copy.
    if (rowTemplate) rowTemplate->SetActive(false);
    if (MultiplayerController* mc = MultiplayerController::instance)
        mc->NetworkCreateRoomFailed.Subscribe(this, [this] {
            // The event belongs to the shared controller and also comes for rooms made elsewhere,
            // so only a load started here is answered.
            if (!isActive || !waiting_) return;
            waiting_ = false;
            if (ScreenManager* m = ScreenManager::instance) {
                m->ShowLoading(false);
                m->ShowMessage(LocalizatioManager::GetStringByKey("room_not_created_msg"));
            }
        });
}

void LoadSavedGameScreen::OnDestroy() {
    if (MultiplayerController* mc = MultiplayerController::instance) mc->NetworkCreateRoomFailed.Unsubscribe(this);
}

void LoadSavedGameScreen::OnShow() {
    BaseScreen::OnShow();
    BuildList();
}

void LoadSavedGameScreen::BuildList() {
    for (auto& r : rows) {
        engine::GameObject* row = r.get();
        if (!row) continue;
        // The load and delete listeners both capture this, so all buttons of the row are cleared
        // before it goes.
        for (engine::Button* b : row->GetComponentsInChildren<engine::Button>(true)) b->onClick.RemoveAllListeners();
        engine::Destroy(row);
    }
    rows.clear();
    titles_ = GameSavingManager::GetSavedGamesList();
    // Set before the template test, so the label is right even when no rows can be made.
    if (emptyLabel) emptyLabel->SetActive(titles_.empty());
    if (!rowTemplate) return;
    for (const std::string& title : titles_) {
        engine::GameObject* row = engine::Instantiate(rowTemplate.get(), container ? container.get() : transform());
        row->name = "Row";
        row->transform()->SetLocalScale({1, 1, 1});
        row->SetActive(true);
        engine::Transform* t = row->transform();
        if (t->childCount() > 0)
            if (auto* label = t->GetChild(0)->GetComponent<engine::Text>()) {
                label->supportRichText = false;  // a typed name is never markup
                label->text = title;
            }
        if (t->childCount() > 1)
            if (auto* del = t->GetChild(1)->GetComponent<engine::Button>())
                del->onClick.AddListener(this, [this, title] { Delete(title); });
        // The title is captured by value, because titles_ is replaced by the next rebuild.
        if (auto* load = row->GetComponent<engine::Button>()) load->onClick.AddListener(this, [this, title] { Load(title); });
        rows.emplace_back(row);
    }
}

engine::GameObject* LoadSavedGameScreen::RowOf(const std::string& title) const {
    // Index i means the same game in both lists. Both sizes are tested because without a template
    // titles_ is filled while rows stays empty.
    for (std::size_t i = 0; i < rows.size() && i < titles_.size(); ++i)
        if (titles_[i] == title) return rows[i].get();
    return nullptr;
}

void LoadSavedGameScreen::Delete(const std::string& title) {
    // Comes before the rebuild: title may refer to the copy inside the pressed button's listener,
    // which BuildList removes.
    GameSavingManager::RemoveGame(title);
    BuildList();
}

void LoadSavedGameScreen::Load(const std::string& title) {
    ScreenManager* m = ScreenManager::instance;
    if (m) m->ShowLoading(true);
    lastError_ = GameSavingManager::LoadIntoNewRoom(title);
    if (lastError_.empty()) {
        waiting_ = true;
        engine::Log::Info("loading the saved game \"", title, "\"");
        return;
    }
    engine::Log::Error("the saved game \"", title.substr(0, 64), "\" cannot be loaded: ", lastError_);
    if (m) {
        m->ShowLoading(false);
        // The reason may quote the profile's text: never markup on the screen.
        std::string why = lastError_;
        // Works on a copy, so "<b>" is shown as "'b'" while lastError_ keeps the original text.
        for (char& c : why)
            if (c == '<' || c == '>') c = '\'';
        m->ShowMessage(LocalizatioManager::GetStringByKey("saved_game_not_loaded") + "\n" + why);
    }
}

}  // namespace game
