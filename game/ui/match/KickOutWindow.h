// The kick window of the match screen: the other players, a row each; on the room's master a
// row's press sends "KickPlayer" to every peer and asks the room service to remove that
// player, who then stays out of the room for its life. The service checks it is the master
// who asks; on the peers only a "KickPlayer" from the master is acted on.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class KickOutListRow : public engine::Behaviour {
    ENGINE_COMPONENT(KickOutListRow, engine::Behaviour)

    engine::Ref<engine::Text> indexText, playerNameText;
    engine::Ref<engine::Button> button;
    int viewId = 0;

    void SetIndex(int index);
    // Drawn as typed: a name's markup shows as text.
    void SetPlayerName(const std::string& name);
};

class KickOutWindow : public engine::Behaviour {
    ENGINE_COMPONENT(KickOutWindow, engine::Behaviour)

    static inline engine::WorldLocal<KickOutWindow*> instance{nullptr};
    static constexpr float KickMeDelay = 1.14f;
    // Why this peer last left a room during a match ("RemovedByMaster", "Requested",
    // "Disconnected"); empty while it has not. Outlives the match scene.
    static inline engine::WorldLocal<std::string> lastLeaveReason{std::string{}};

    engine::Ref<engine::Transform> rowsContainer;
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<engine::GameObject> kickedMeAlert;
    std::vector<engine::Ref<KickOutListRow>> rows;

    void Awake() override;
    void OnDestroy() override;

    // Opens (with the list built afresh) or closes the window.
    void Show(bool show);
    bool shown() const;
    void CreatePlayersList();
    // A row's press: on the master, the kick; elsewhere nothing.
    void OnRowPressed(int viewId);
    // The window's close button.
    void Close() { Show(false); }
    // Remote-call handler: from the master only; the owner of `viewId` leaves.
    void KickPlayer(int viewId);
    void KickMe();

private:
    engine::Routine KickMeRoutine();
    bool kicking_ = false;
};

}  // namespace game
