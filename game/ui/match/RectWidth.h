// The width a rectangle is laid out with, or asks for before its first layout: the health
// bars and lines of the match screen slide by it.
#pragma once

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

float WidthOf(const engine::RectTransform* r);

}  // namespace game
