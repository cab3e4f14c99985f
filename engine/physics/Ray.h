// Queries use the engine's one Ray type.
#pragma once
#include "engine/core/Ray.h"
