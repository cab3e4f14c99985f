// Object pools: instances of an original (a scene object or a template) are kept inactive
// and handed out again instead of being destroyed and created anew.
//
//   ObjectPool::CreatePool(bulletTemplate, 1);
//   GameObject* b = ObjectPool::Spawn(bulletTemplate, pos, rot);
//   ObjectPool::Recycle(b);   // inactive again, its routines and delayed calls cancelled
#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

namespace ObjectPool {
// Prepares `initialSize` inactive instances; a second call for the same original only tops it up.
void CreatePool(GameObject* original, int initialSize);
// The original is the template of that name, built once and kept inactive.
bool CreatePool(std::string_view templateName, int initialSize);

// An active instance at the world pose asked for, under `parent` if given: a recycled one when
// there is one, a new copy otherwise (a pool is made on the first spawn if none was prepared).
GameObject* Spawn(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Spawn(std::string_view templateName, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
T* Spawn(T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* o = Spawn(original->gameObject(), position, rotation, parent);
    return o ? o->GetComponent<T>() : nullptr;
}

// Deactivates the instance, cancels its routines and delayed calls and keeps it for reuse.
// An object that did not come from a pool is destroyed instead.
void Recycle(GameObject* instance);
template <class T>
void Recycle(T* component) {
    if (component) Recycle(component->gameObject());
}
// Recycles every spawned instance of the original.
void RecycleAll(GameObject* original);

bool IsSpawned(const GameObject* instance);
int CountPooled(GameObject* original);
int CountSpawned(GameObject* original);
}  // namespace ObjectPool

}  // namespace engine
