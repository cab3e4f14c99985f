// Sound without a device: clip lengths from file headers, playing state over time,
// one-shots, pause, and volume by distance to the listener.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Lowest byte first, as both RIFF and Ogg store their numbers. Shifting keeps the result the same
// whatever the byte order of the machine.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
// A PCM WAV: `channels` x 16-bit at `rate`, `frames` sample frames, with an extra chunk before "fmt ".
std::string Wav(int channels, int rate, std::uint32_t frames, bool extraChunk = false, int format = 1) {
    // Everything counted by the RIFF size field is collected here first, so the size can be taken
    // from the finished string.
    std::string body = "WAVE";
    if (extraChunk) {
        body += "LIST";
        // The size states 3 bytes although 4 follow, because padding is not counted. A reader that
        // skips just 3 would land one byte before "fmt ".
        Put32(body, 3);
        body += "abc";
        body += '\0';  // odd sizes are padded
    }
    body += "fmt ";
    Put32(body, 16);
    Put16(body, static_cast<std::uint16_t>(format));
    Put16(body, static_cast<std::uint16_t>(channels));
    Put32(body, static_cast<std::uint32_t>(rate));
    Put32(body, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(body, static_cast<std::uint16_t>(channels * 2));
    Put16(body, 16);
    body += "data";
    // This is the declared size; a test can shorten the bytes that follow without changing it.
    Put32(body, frames * static_cast<std::uint32_t>(channels) * 2);
    body += std::string(frames * static_cast<std::size_t>(channels) * 2, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}
// Two Ogg pages: the Vorbis identification packet, and a last page carrying the sample count.
std::string Ogg(int channels, int rate, std::uint64_t samples) {
    std::string page = "OggS";
    // Fills the page header from offset 4 to 26, where the segment count belongs. The packet then
    // starts at offset 28.
    page += std::string(22, '\0');
    page += static_cast<char>(1);   // one segment
    page += static_cast<char>(30);  // of 30 bytes
    page += static_cast<char>(1);
    page += "vorbis";
    Put32(page, 0);
    page += static_cast<char>(channels);
    Put32(page, static_cast<std::uint32_t>(rate));
    // The fields written so far take 1 + 6 + 4 + 1 + 4 = 16 bytes of the 30 announced above.
    page += std::string(30 - 16, '\0');
    std::string last = "OggS";
    // Two bytes bring the position to offset 6, where a page keeps its 64-bit sample position, low
    // half first.
    last += std::string(2, '\0');
    Put32(last, static_cast<std::uint32_t>(samples));
    Put32(last, static_cast<std::uint32_t>(samples >> 32));
    // Completes the 27-byte page header, with a segment count of zero.
    last += std::string(13, '\0');
    return page + last;
}

TEST(AudioClipHeaders, WavLengths) {
    struct Row { const char* what; std::string bytes; bool ok; float length; };
    std::string cut = Wav(2, 44100, 44100);
    // The full second is 176400 bytes, and dropping 88200 leaves half of it. The header still
    // declares the whole, so the expected 0.5 s must come from the data that is really there.
    cut.resize(cut.size() - 44100 * 2);  // half the data missing
    // Without a format before it, the data chunk has no rate or frame size to turn bytes into
    // time.
    std::string dataFirst = "RIFF" + std::string(4, '\0') + "WAVEdata" + std::string(4, '\0');
    const Row rows[] = {
        {"stereo second", Wav(2, 44100, 44100), true, 1.0f},
        {"mono with a chunk before fmt", Wav(1, 22050, 11025, true), true, 0.5f},
        {"float", Wav(1, 48000, 24000, false, 3), true, 0.5f},
        {"cut short", cut, true, 0.5f},
        {"compressed", Wav(1, 8000, 800, false, 2), false, 0},
        {"no channels", Wav(0, 8000, 800), false, 0},
        {"data before format", dataFirst, false, 0},
        {"not RIFF", "RIFX" + Wav(1, 8000, 8).substr(4), false, 0},
        {"empty", "", false, 0},
    };
    for (const Row& r : rows) {
        AudioClipInfo info;
        std::string error;
        EXPECT_EQ(AudioClip::ReadWavInfo(r.bytes, info, error), r.ok) << r.what << ": " << error;
        if (r.ok) EXPECT_NEAR(info.length(), r.length, 1e-4f) << r.what;
        else EXPECT_FALSE(error.empty()) << r.what;
    }
}

TEST(AudioClipHeaders, OggLengths) {
    AudioClipInfo info;
    std::string error;
    ASSERT_TRUE(AudioClip::ReadOggInfo(Ogg(2, 44100, 88200), info, error)) << error;
    EXPECT_EQ(info.channels, 2);
    EXPECT_NEAR(info.length(), 2.0f, 1e-4f);
    std::string notVorbis = Ogg(2, 44100, 10);
    // Offset 28 holds the packet type, so this overwrites the "v" of "vorbis".
    notVorbis[29] = 'X';
    EXPECT_FALSE(AudioClip::ReadOggInfo(notVorbis, info, error));
    // Thirty bytes end two bytes into the identification packet, before the channels and the rate.
    EXPECT_FALSE(AudioClip::ReadOggInfo(Ogg(2, 44100, 10).substr(0, 30), info, error));
    // All bits set is -1 as a signed position, which Ogg uses for a page on which no packet ends.
    EXPECT_FALSE(AudioClip::ReadOggInfo(Ogg(2, 44100, ~0ull), info, error)) << "unknown length";
}

// Gives each test a world over a small folder of generated sounds. The process id in the folder
// name keeps test processes running side by side apart.
struct SilentSound : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("audio-test-" + std::to_string(getpid()));
    std::unique_ptr<World> world;
    SilentSound() {
        fs::create_directories(dir / "sounds");
        std::ofstream(dir / "sounds/half.wav", std::ios::binary) << Wav(1, 8000, 4000);   // 0.5 s
        std::ofstream(dir / "sounds/tick.ogg", std::ios::binary) << Ogg(1, 8000, 800);    // 0.1 s
        std::ofstream(dir / "sounds/broken.wav", std::ios::binary) << "RIFFxxxx";
        world = std::make_unique<World>(WorldOptions{dir.string()});
        world->AddSystem<AudioSystem>(false);
    }
    ~SilentSound() override {
        // Members are destroyed after this body, so without the reset the world would still be
        // alive when its folder is removed.
        world.reset();
        fs::remove_all(dir);
    }
    AudioSource* Source(const char* clip, bool loop = false) {
        WorldScope s(*world);
        auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // Turned off before the first step, so a source stays silent until the test calls Play.
        src->playOnAwake = false;
        src->clip = AssetRef{clip};
        src->loop = loop;
        return src;
    }
    void Step(float seconds) {
        // Adding a half rounds to the nearest frame, so a product just below a whole number does
        // not lose one: 0.3 s makes 30 steps.
        for (int i = 0; i < int(seconds * 100 + 0.5f); ++i) world->Step(0.01f);
    }
};

TEST_F(SilentSound, PlaysForTheClipLengthThenStops) {
    AudioSource* src = Source("sounds/half.wav");
    WorldScope s(*world);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Step(0.3f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3f, 0.02f);
    // The total is now 0.6 s, past the clip's 0.5 s.
    Step(0.3f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentSound, LoopKeepsPlayingAndTimeWraps) {
    AudioSource* src = Source("sounds/half.wav", true);
    WorldScope s(*world);
    src->Play();
    Step(1.2f);
    EXPECT_TRUE(src->isPlaying());
    // After 1.2 s, two full passes of 0.5 s leave 0.2 s.
    EXPECT_NEAR(src->time(), 0.2f, 0.02f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentSound, PauseHoldsTheClock) {
    AudioSource* src = Source("sounds/half.wav");
    WorldScope s(*world);
    src->Play();
    Step(0.2f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Twice the length of the clip, so a clock that ran on during the pause would have ended it.
    Step(1.0f);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.2f, 0.02f);
    // Played time is now 0.2 + 0.4 = 0.6 s, without the paused second.
    Step(0.4f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentSound, OneShotsLayerWithoutTakingThePlayingFlag) {
    AudioSource* src = Source("sounds/half.wav");
    WorldScope s(*world);
    src->PlayOneShot(AssetRef{"sounds/tick.ogg"});
    src->PlayOneShot(AssetRef{"sounds/tick.ogg"}, 0.5f);
    EXPECT_EQ(src->oneShotsPlaying(), 2);
    EXPECT_FALSE(src->isPlaying());
    // Longer than the 0.1 s tick, so both one-shots have ended.
    Step(0.15f);
    EXPECT_EQ(src->oneShotsPlaying(), 0);
}

TEST_F(SilentSound, ABrokenOrMissingClipLogsAndDoesNotPlay) {
    int errors = 0;
    world->logHook = [&](LogLevel l, std::string_view) { errors += l == LogLevel::Error; };
    AudioSource* broken = Source("sounds/broken.wav");
    AudioSource* missing = Source("sounds/none.wav");
    WorldScope s(*world);
    broken->Play();
    // The repeat must not log again: three calls to Play give two errors.
    broken->Play();
    missing->Play();
    EXPECT_FALSE(broken->isPlaying());
    EXPECT_FALSE(missing->isPlaying());
    EXPECT_EQ(errors, 2) << "each bad clip is reported once";
}

TEST_F(SilentSound, PlayOnAwakeStartsBeforeTheFirstFrame) {
    AudioSource* src = Source("sounds/half.wav");
    // Undoes what Source set, in time for the first step.
    src->playOnAwake = true;
    world->Step(0.01f);
    WorldScope s(*world);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(SilentSound, VolumeFallsWithDistanceToTheListener) {
    WorldScope s(*world);
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* src = Source("sounds/half.wav");
    src->spatialBlend = 1;
    src->minDistance = 1;
    src->maxDistance = 10;
    struct Row { AudioRolloffMode mode; float distance, blend, gain; };
    // The listener is at the origin, so z is the distance. Logarithmic gain is minDistance over
    // distance, held at maxDistance: 1/5 = 0.2, and 40 counts as 10, giving 0.1. Linear falls from
    // 1 to 0 between the two limits: at 5.5 it is 1 - 4.5/9 = 0.5. The blend mixes this with full
    // volume, so 0.5 at half blend becomes 0.75.
    const Row rows[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1, 1},    {AudioRolloffMode::Logarithmic, 2, 1, 0.5f},
        {AudioRolloffMode::Logarithmic, 5, 1, 0.2f},    {AudioRolloffMode::Logarithmic, 40, 1, 0.1f},
        {AudioRolloffMode::Logarithmic, 2, 0.5f, 0.75f}, {AudioRolloffMode::Logarithmic, 40, 0, 1},
        {AudioRolloffMode::Linear, 1, 1, 1},            {AudioRolloffMode::Linear, 5.5f, 1, 0.5f},
        {AudioRolloffMode::Linear, 12, 1, 0},
    };
    for (const Row& r : rows) {
        src->rolloffMode = r.mode;
        src->spatialBlend = r.blend;
        src->transform()->SetPosition({0, 0, r.distance});
        EXPECT_NEAR(src->SpatialGain(), r.gain, 1e-4f) << "distance " << r.distance << " blend " << r.blend;
    }
    src->volume = 0.5f;
    // Takes distance out of the result, leaving source volume times listener volume: 0.5 * 0.5 =
    // 0.25.
    src->spatialBlend = 0;
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(src->effectiveVolume(), 0.25f, 1e-5f);
    src->mute = true;
    EXPECT_EQ(src->effectiveVolume(), 0);
}

}  // namespace
}  // namespace engine
