// Resizes its rectangle to what its layout group needs (a scroll list's content).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Behaviour {
    ENGINE_COMPONENT(ContentSizeFitter, Behaviour)

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FitMode, {{"Unconstrained", 0}, {"PreferredSize", 1}})
