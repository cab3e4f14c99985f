/*
 * Registers the colour and raycast flag by name, and finds the rectangle component anew on each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
