// A sound file (WAV or Ogg Vorbis) by its asset id. Its length is read from the file's
// headers, so timing works without a sound device; the mixer loads the samples on demand.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct AudioClipInfo {
    int channels = 0;
    int frequency = 0;       // samples per second per channel
    std::int64_t samples = 0;  // per channel
    float length() const { return frequency > 0 ? static_cast<float>(double(samples) / frequency) : 0.0f; }
};

class AudioClip {
public:
    std::string name;  // the asset id
    AudioClipInfo info;
    float length() const { return info.length(); }
    int channels() const { return info.channels; }
    int frequency() const { return info.frequency; }
    std::int64_t samples() const { return info.samples; }

    void* mixerChunk = nullptr;  // the mixer's loaded samples; null until played with a device
    bool mixerFailed = false;

    // Header readers; false with `error` for data that is not a clip we can play.
    static bool ReadWavInfo(std::string_view bytes, AudioClipInfo& out, std::string& error);
    static bool ReadOggInfo(std::string_view bytes, AudioClipInfo& out, std::string& error);
};

// The clips of one world, loaded once by asset id.
class AudioClipLibrary {
public:
    static AudioClipLibrary& Get();
    // Null after logging the reason; a failed id stays null without logging again.
    AudioClip* Load(const std::string& assetId);
    // The mixer hands its loaded samples back before it closes.
    void ReleaseChunks(void (*release)(void*));

private:
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> clips_;
};

}  // namespace engine
