/*
 * Registers the fields CanvasLayout reads on its way down the tree, with alpha ranged 0 to 1.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha).Range(0, 1);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
