/*
 * Fills the GlApi table by asking SDL for each listed function by name, stopping at the first one
 * absent.
 */
#include "engine/render/GlApi.h"

#include <SDL.h>

namespace engine {

bool GlApi::Load(const char** missing) {
// The return sits inside the macro, so one null address ends Load itself; missing then points at a
// string literal, which needs no freeing.
#define ENGINE_GL_LOAD(ret, name, args)                                                             \
    name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name));               \
    if (!name) {                                                                                    \
        if (missing) *missing = "gl" #name;                                                         \
        return false;                                                                               \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

}  // namespace engine
