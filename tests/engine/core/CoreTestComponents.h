// Small components the core tests build worlds from.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace coretest {

// Appends "<name>:<hook>" to a shared journal for every hook it gets.
class Recorder : public engine::Behaviour {
    ENGINE_COMPONENT(Recorder, engine::Behaviour)
    std::string label = "R";
    std::vector<std::string>* journal = nullptr;
    std::function<void(Recorder*)> onUpdate;

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(this);
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
};

// Fields of every kind, for data loading tests.
class Holder : public engine::Behaviour {
    ENGINE_COMPONENT(Holder, engine::Behaviour)
    int count = 0;
    float speed = 1;
    std::string title;
    engine::Vector3 offset;
    engine::Color tint;
    std::vector<int> numbers;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Holder> partner;
    std::vector<engine::Ref<engine::GameObject>> points;
    int cleared = 0;
    void Clear() { ++cleared; }
};

}  // namespace coretest
