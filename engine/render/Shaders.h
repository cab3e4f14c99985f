// Shader texts in the subset GLSL 3.30 and GLSL ES 3.00 share; the header line is added
// for the context at hand.
#pragma once

namespace engine::shaders {

// Lit or unlit surfaces, one instance per drawn renderer, with the light's shadow map.
extern const char* const surfaceVertex;
extern const char* const surfaceFragment;
// The sky behind everything: a gradient from the horizon up with the sun in it.
extern const char* const skyVertex;
extern const char* const skyFragment;
// Depth only, from the light.
extern const char* const shadowVertex;
extern const char* const shadowFragment;
// Particles and trails: positions already in the world, colours per vertex.
extern const char* const spriteVertex;
extern const char* const spriteFragment;

}  // namespace engine::shaders
