#pragma once
#include "game/b/B.h"
