/*
 * Owns one world-space cube and stretches it between two points: the first Show creates it, and
 * each redraw sets its midpoint, direction and length. Hiding only deactivates the cube, so it is
 * reused until the component is destroyed.
 */
#include "game/sandbox/InventoryConnectionLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENGINE_REGISTER(InventoryConnectionLine) {}

void InventoryConnectionLine::Show(bool on) {
    if (on && !lineRenderer_) {
        // Not a child: the bar is placed in world space, whatever the character's scale.
        lineRenderer_ = engine::GameObject::Create("SelectionBeam");
        auto* r = lineRenderer_->AddComponent<engine::MeshRenderer>();
        r->primitive = engine::PrimitiveType::Cube;
        r->material.color = engine::Color{0.35f, 0.9f, 1.0f, 1.0f};
        r->material.lit = false;
    }
    if (lineRenderer_) lineRenderer_->SetActive(on);
}

bool InventoryConnectionLine::shown() const { return lineRenderer_ && lineRenderer_->activeSelf(); }

void InventoryConnectionLine::SetEndPos(const engine::Transform* t) {
    if (t) endPos = t->position();
}

void InventoryConnectionLine::Redraw() {
    // Until its manager names the gun there is nothing to draw from.
    if (!shown() || !startPos) return;
    const engine::Vector3 from = startPos->position();
    const engine::Vector3 d = endPos - from;
    const float len = d.magnitude();
    // Avoids dividing by a length near zero below; the bar keeps its previous pose.
    if (len < 1e-3f) return;
    engine::Transform* t = lineRenderer_->transform();
    // A start at z 0 and an end at z 4 give position z 2 and z scale 4.
    t->SetPosition(from + d * 0.5f);
    t->SetRotation(engine::Quaternion::LookRotation(d / len));
    t->SetLocalScale({Thickness, Thickness, len});
}

void InventoryConnectionLine::OnDestroy() {
    // The bar has no parent, so it would outlive the character.
    if (lineRenderer_) engine::Destroy(lineRenderer_.get());
}

}  // namespace game
