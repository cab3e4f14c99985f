/*
 * Shows and refills the match's player list. ShowPlayersList picks the panels for the game mode,
 * activates the widget, subscribes to score, counter and player events the first time, and fills
 * the rows at once. The event handlers only set stale_; Update then does a single FillRows on a
 * later frame. FillRows destroys the rows it made before and builds new ones from the game
 * controller's current players, so rows holds just what the last fill created.
 */
#include "game/ui/match/PlayersListWidget.h"

#include <algorithm>

#include "engine/ui/UiTweens.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/match/PlayersRowItem.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
// The list panel a container sits in, two levels up (panel / viewport / container).
engine::GameObject* ListPanelOf(engine::Transform* container) {
    // Each step up is checked, so a container that is unset or has fewer than two ancestors gives
    // null, which SetOn ignores.
    engine::Transform* p = container ? container->parent() : nullptr;
    p = p ? p->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}
}  // namespace

ENGINE_REGISTER(PlayersListWidget) {
    t.Field("totalListContainer", &PlayersListWidget::totalListContainer);
    t.Field("myteamListContainer", &PlayersListWidget::myteamListContainer);
    t.Field("enemyListContainer", &PlayersListWidget::enemyListContainer);
    t.Field("playerListRowItem", &PlayersListWidget::playerListRowItem);
    t.Method("ShowPlayersList", &PlayersListWidget::ShowPlayersList);
    t.Method("Close", &PlayersListWidget::Close);
}

void PlayersListWidget::ShowPlayersList() {
    const bool teams = GameController::gameType() == GameMode::TeamFight;
    SetOn(ListPanelOf(myteamListContainer.get()), teams);
    SetOn(ListPanelOf(enemyListContainer.get()), teams);
    SetOn(ListPanelOf(totalListContainer.get()), !teams);
    SetOn(gameObject(), true);
    // This method runs on every opening, so the flag keeps the five subscriptions to the first
    // one.
    if (!subscribed_) {
        subscribed_ = true;
        // Only marks the list: several events before the next Update, such as a kill that changes
        // both score and counters, cost one refill.
        auto stale = [this] { stale_ = true; };
        CharacterCounters::ScoreAdded->Subscribe(this, [stale](CharacterMotor*, int) { stale(); });
        CharacterCounters::CountersChanged->Subscribe(this, [stale](CharacterMotor*) { stale(); });
        GameController::TeamScoresChanged->Subscribe(this, stale);
        GameController::NewPlayerJoined->Subscribe(this, [stale](CharacterMotor*) { stale(); });
        GameController::PlayerDisconnected->Subscribe(this, [stale](CharacterMotor*) { stale(); });
    }
    FillRows();
}

void PlayersListWidget::Update() {
    if (stale_) FillRows();
}

void PlayersListWidget::FillRows() {
    stale_ = false;
    const bool teams = GameController::gameType() == GameMode::TeamFight;
    // The old rows go before the checks below, so without a game controller or a row prefab the
    // list ends up empty.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it) engine::Destroy(it->get());
    rows.clear();

    GameController* gc = GameController::instance;
    if (!gc || !playerListRowItem) return;
    std::vector<CharacterMotor*> players = gc->AllPlayersNotDublicated();
    // The strict comparison is what std::sort requires: two players with equal kills must not each
    // come before the other.
    std::sort(players.begin(), players.end(),
              [](const CharacterMotor* a, const CharacterMotor* b) { return character::KillsOf(a) > character::KillsOf(b); });
    CharacterMotor* self = gc->OurCharacter();
    // My team is the local player's, whichever side that is.
    const TeamID myTeam = self ? character::TeamOf(self) : MultiplayerController::playerSelectedTeamID.get();
    for (CharacterMotor* p : players) {
        // In a team fight, a myTeam of None sends everyone to the enemy list, even players whose
        // own team is None.
        engine::Transform* parent = !teams ? totalListContainer.get()
                                    : character::TeamOf(p) == myTeam && myTeam != TeamID::None ? myteamListContainer.get()
                                                                                    : enemyListContainer.get();
        engine::GameObject* row = engine::Instantiate(playerListRowItem.get(), parent);
        if (!row) continue;
        row->SetActive(true);
        row->transform()->SetLocalScale({1, 1, 1});
        if (auto* item = row->GetComponent<PlayersRowItem>()) {
            item->SetPlayerName(character::InfoOf(p).name);
            item->SetScore(character::ScoreOf(p));
            if (p == self) item->HighlightAsSelf();
        }
        rows.emplace_back(row);
    }
}

void PlayersListWidget::Close() { SetOn(gameObject(), false); }

}  // namespace game
