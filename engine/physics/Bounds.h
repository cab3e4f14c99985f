// Colliders use the engine's one Bounds type.
#pragma once
#include "engine/core/Bounds.h"
