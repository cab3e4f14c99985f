// Templates (assets/templates/NAME.json) instantiated by name, and scenes loaded by name.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Transform;

namespace Templates {
// Null (and `error`) when the template is missing or refused.
GameObject* Instantiate(std::string_view name, Transform* parent = nullptr, std::string* error = nullptr);
GameObject* Instantiate(std::string_view name, Vector3 position, Quaternion rotation, Transform* parent = nullptr,
                        std::string* error = nullptr);
bool Exists(std::string_view name);
}  // namespace Templates

struct Scene {
    std::string name;
};

namespace SceneManager {
// The load happens at the end of this frame.
void LoadScene(std::string name);
Scene GetActiveScene();
}  // namespace SceneManager

}  // namespace engine
