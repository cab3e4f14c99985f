// A ribbon behind a moving object: points dropped as it moves, each living `time` seconds,
// drawn as a strip that faces the camera and narrows from startWidth to endWidth.
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
    ENGINE_COMPONENT(TrailRenderer, Renderer)

    float time = 5;  // seconds a point lives
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;  // destroy the object once the trail has faded with nothing new
    Material material;

    struct Point {
        Vector3 position;
        float birth = 0;  // game time the point was dropped
    };

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<std::size_t>(index)).position; }
    const std::vector<Point>& points() const { return points_; }
    // 0 at the object, 1 at the oldest end.
    float AgeFraction(const Point& p) const;

    Bounds bounds() const override;

    // When enabled: joins the drawn trails.
    void OnEnable() override;
    // When disabled or destroyed.
    void OnDisable() override;
    // After Update moved the object: drops a point where it went, forgets old ones.
    void LateUpdate() override;

private:
    std::vector<Point> points_;  // oldest first
    bool hadPoints_ = false;
};

}  // namespace engine
