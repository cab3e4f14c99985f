// The legacy clip player: a list of clips played by name, with cross-fades, wrap modes and
// the clips' events. For objects animated without a graph.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPose.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class WrapMode { Default, Once, Loop, ClampForever };

class Animation final : public Behaviour {
    ENGINE_COMPONENT(Animation, Behaviour)

    AssetRef clip;                // the default clip
    std::vector<AssetRef> clips;  // every clip it can play, named by their "name" (or file name)
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // Default: each clip's own loop flag

    void AddClip(std::shared_ptr<const AnimationClip> c);
    bool Play();
    bool Play(const std::string& name);
    void PlayByName(const std::string& name) { Play(name); }  // reflected as "Play"
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    void Evaluate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Track {
        std::shared_ptr<const AnimationClip> clip;
        double time = 0;
        bool fresh = true;
        float weight = 1;
        float fade = 0;  // weight change per second
    };
    Routine Tick();
    const AnimationClip* Find(const std::string& name) const;
    bool Loops(const AnimationClip& c) const;

    std::vector<std::shared_ptr<const AnimationClip>> loaded_;
    std::vector<Track> tracks_;
    TransformPaths paths_;
    RoutineHandle tick_;
    bool autoPlayed_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::WrapMode, {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"ClampForever", 3}})
