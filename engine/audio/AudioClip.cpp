/*
 * Reads a sound's channels, rate and length from its header bytes and keeps one entry per asset
 * id. Load records the id, checks name, extension and size, then hands the file's bytes to the WAV
 * or Ogg reader. Only a clip whose reader succeeds replaces the null entry, so a refused id keeps
 * answering null. The mixer's samples hang on the same clip objects until ReleaseChunks gives them
 * back.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/DataLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
constexpr std::size_t MaxClipBytes = 64u << 20;  // longer than any game sound; refuses runaway files

// Little-endian, with no bounds check: the callers make sure the four bytes exist. Each char goes
// through uint8_t first, because a negative char would sign-extend and spoil the higher bits.
// Bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

WorldLocal<AudioClipLibrary> library{};
}  // namespace

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, until a data chunk gives
// the length. On failure `out` may already hold channels and rate, so use it only when this
// returns true.
bool AudioClip::ReadWavInfo(std::string_view b, AudioClipInfo& out, std::string& error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return error = "not a WAV file", false;
    std::size_t at = 12;
    int blockAlign = 0;
    bool haveFormat = false;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        std::uint32_t size = U32(b, at + 4);
        std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return error = "WAV format chunk is cut short", false;
            std::uint16_t format = U16(b, body);
            out.channels = U16(b, body + 2);
            out.frequency = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            // PCM, IEEE float and the extensible wrapper around either.
            if (format != 1 && format != 3 && format != 0xFFFE) return error = "WAV encoding " + std::to_string(format) + " is not supported", false;
            if (out.channels < 1 || out.channels > 8 || out.frequency < 1000 || out.frequency > 384000 || blockAlign < 1)
                return error = "WAV format values out of range", false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return error = "WAV data comes before its format", false;
            std::size_t bytes = std::min<std::size_t>(size, b.size() - body);  // a cut file plays what it has
            // blockAlign is the bytes of one sample across all channels; the format check has
            // ruled out zero. For 16-bit stereo it is 4, so 176400 bytes make 44100 samples.
            out.samples = static_cast<std::int64_t>(bytes / static_cast<std::size_t>(blockAlign));
            return true;
        }
        // Chunks are padded to an even length and size leaves the pad byte out: a 5-byte chunk
        // moves on by 6.
        at = body + size + (size & 1u);
        if (at < body) break;  // size wrapped around
    }
    return error = "WAV file has no data", false;
}

bool AudioClip::ReadOggInfo(std::string_view b, AudioClipInfo& out, std::string& error) {
    if (b.size() < 27 || b.substr(0, 4) != "OggS") return error = "not an Ogg file", false;
    // First page, first packet: the Vorbis identification header.
    std::size_t segments = std::uint8_t(b[26]);
    // A page header is 27 bytes plus a table of one byte per segment. With one segment the packet
    // starts at 28.
    std::size_t packet = 27 + segments;
    if (packet + 16 > b.size()) return error = "Ogg file is cut short", false;
    if (b[packet] != 1 || b.substr(packet + 1, 6) != "vorbis") return error = "Ogg file does not hold Vorbis sound", false;
    out.channels = std::uint8_t(b[packet + 11]);
    out.frequency = static_cast<int>(U32(b, packet + 12));
    if (out.channels < 1 || out.frequency < 1000 || out.frequency > 384000) return error = "Vorbis header values out of range", false;
    // The last page's granule position is the sample count.
    std::size_t last = b.rfind("OggS");
    if (last == std::string_view::npos || last + 14 > b.size()) return error = "Ogg file has no final page", false;
    // A 64-bit little-endian number at offset 6, read as two halves, which is why 14 bytes had to
    // be there.
    std::uint64_t granule = U32(b, last + 6) | std::uint64_t(U32(b, last + 10)) << 32;
    // All ones means that no packet ends on this page, so it tells no length.
    if (granule == ~0ull || granule > (1ull << 40)) return error = "Ogg file has no usable length", false;
    out.samples = static_cast<std::int64_t>(granule);
    return true;
}

AudioClipLibrary& AudioClipLibrary::Get() { return library.get(); }

// Clearing the pointer makes a later Start load the samples again instead of playing freed ones.
// Failed ids have no clip and are skipped.
void AudioClipLibrary::ReleaseChunks(void (*release)(void*)) {
    for (auto& [id, clip] : clips_)
        if (clip && clip->mixerChunk) {
            release(clip->mixerChunk);
            clip->mixerChunk = nullptr;
        }
}

AudioClip* AudioClipLibrary::Load(const std::string& id) {
    for (auto& [name, c] : clips_)
        if (name == id) return c.get();
    // Recorded before the checks, so an early return leaves a null entry for the loop above to
    // find next time. Clips sit behind shared_ptr, so their addresses hold when this vector grows;
    // voices keep plain pointers to them.
    clips_.push_back({id, nullptr});
    auto fail = [&](const std::string& why) -> AudioClip* {
        Log::Error("sound \"", id, "\": ", why);
        return nullptr;
    };
    if (!IsSafeAssetName(id)) return fail("not a file under assets/");
    const bool wav = id.ends_with(".wav"), ogg = id.ends_with(".ogg");
    if (!wav && !ogg) return fail("only .wav and .ogg sounds are played");
    std::ifstream in(World::Current()->AssetPath(id), std::ios::binary);
    if (!in) return fail("cannot be read");
    in.seekg(0, std::ios::end);
    const auto size = static_cast<long long>(in.tellg());
    if (size < 0 || size > static_cast<long long>(MaxClipBytes)) return fail("larger than 64 MB");
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    // A short read keeps only the bytes that arrived, so the header readers see the true size.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    auto clip = std::make_shared<AudioClip>();
    clip->name = id;
    std::string error;
    if (!(wav ? AudioClip::ReadWavInfo(bytes, clip->info, error) : AudioClip::ReadOggInfo(bytes, clip->info, error)))
        return fail(error);
    clips_.back().second = std::move(clip);
    return clips_.back().second.get();
}

}  // namespace engine
