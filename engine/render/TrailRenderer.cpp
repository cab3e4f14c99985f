/*
 * Keeps the list of points behind a moving object. Each late update first drops expired points
 * from the front, then may add one at the back, so the list stays ordered by birth; the bounds and
 * age fractions are computed from it on request.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_REGISTER(TrailRenderer) {
    t.Field("time", &TrailRenderer::time).Range(0, 1e6);
    t.Field("startWidth", &TrailRenderer::startWidth).Range(0, 1e6);
    t.Field("endWidth", &TrailRenderer::endWidth).Range(0, 1e6);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance).Range(0, 1e6);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("autodestruct", &TrailRenderer::autodestruct);
    t.Field("material", &TrailRenderer::material);
    t.Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::OnEnable() { RenderRegistry::Join(RenderRegistry::Get().trails, this); }
// Clears the visible flag so that it does not keep the answer of the last drawn frame.
void TrailRenderer::OnDisable() {
    RenderRegistry::Leave(RenderRegistry::Get().trails, this);
    MarkVisible(false);
}

// With time 5, a point 2 seconds old gives 0.4. A time of 0 gives 1 and avoids the division.
float TrailRenderer::AgeFraction(const Point& p) const {
    return time > 0 ? Mathf::Clamp01((Time::time() - p.birth) / time) : 1.0f;
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // Births rise along the list, so the first living point ends the expired run.
    auto dead = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.birth < time; });
    points_.erase(points_.begin(), dead);
    if (emitting) {
        Vector3 here = transform()->position();
        if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
            points_.push_back({here, now});
    }
    // Remembering earlier points keeps an object that has not yet left a trail from being
    // destroyed.
    if (!points_.empty()) hadPoints_ = true;
    else if (autodestruct && hadPoints_ && !emitting) Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Bounds b(points_[0].position, Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

}  // namespace engine
