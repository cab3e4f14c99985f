// The beam from the gun of a character to the item it holds: a thin unlit bar drawn after every
// frame update, from the current first bullet pivot to the end point its manager gives.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class InventoryConnectionLine : public engine::Behaviour {
    ENGINE_COMPONENT(InventoryConnectionLine, engine::Behaviour)

    static constexpr float Thickness = 0.04f;

    // The beam's start: the first bullet pivot of the gun in hand (set by the manager each frame).
    engine::Ref<engine::Transform> startPos;
    engine::Vector3 endPos;

    void Show(bool on);
    bool shown() const;
    void SetEndPos(engine::Vector3 p) { endPos = p; }
    void SetEndPos(const engine::Transform* t);
    // The bar that is drawn (made the first time the beam shows).
    engine::GameObject* line() const { return lineRenderer_.get(); }

    // Lays the bar from the start's position to the end point (also after every frame update).
    void Redraw();
    void LateUpdate() override { Redraw(); }
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> lineRenderer_;
};

}  // namespace game
