// Clips and animator graphs loaded once per world from their asset files.
#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class World;

namespace AnimAssets {
// Null and `error` (naming the file) when the asset is missing or refused.
std::shared_ptr<const AnimationClip> Clip(World& world, const std::string& id, std::string& error);
std::shared_ptr<const AnimatorController> Controller(World& world, const std::string& id, std::string& error);
}  // namespace AnimAssets

}  // namespace engine
