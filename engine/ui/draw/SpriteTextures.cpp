/*
 * Turns sprite ids into OpenGL textures and remembers the result of each id in a map. Both public
 * getters go through the same lookup, so asking for the size first uploads the texture too. A
 * failed load is remembered as texture 0 with size zero, so it is neither retried nor logged
 * again.
 */
#include "engine/ui/draw/SpriteTextures.h"

#include <GL/gl.h>
#include <stb_image.h>

#include "engine/core/DataLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/DownloadedPictures.h"

namespace engine {

SpriteTextures::~SpriteTextures() {
    // Deleting textures needs the GL context that made them to be current; entries of failed loads
    // hold 0 and are skipped.
    for (auto& [id, e] : textures_)
        if (e.texture) glDeleteTextures(1, &e.texture);
}

unsigned int SpriteTextures::Get(const std::string& id) { return Load(id).texture; }

Vector2 SpriteTextures::Size(const std::string& id) { return Load(id).size; }

const SpriteTextures::Entry& SpriteTextures::Load(const std::string& id) {
    if (auto it = textures_.find(id); it != textures_.end()) return it->second;
    unsigned int tex = 0;
    Vector2 size;
    const std::string* downloaded = DownloadedPictures::Find(id);
    // The name check guards ids that become file paths; a downloaded picture is decoded from
    // memory, and its id serves merely as the name in the log.
    if (!downloaded && !IsSafeAssetName(id)) {
        Log::Error("sprite \"", id, "\": name not allowed");
    } else {
        const std::string path = downloaded ? id : (assetRoot_.empty() ? std::string("assets") : assetRoot_) + "/" + id;
        int w = 0, h = 0, n = 0;
        unsigned char* pixels =
            downloaded ? stbi_load_from_memory(reinterpret_cast<const unsigned char*>(downloaded->data()),
                                               static_cast<int>(downloaded->size()), &w, &h, &n, 4)
                       : stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!pixels) {
            Log::Error("sprite ", path, ": cannot be decoded (", stbi_failure_reason(), ")");
        } else {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            // Without mipmaps, GL's default minifying filter would leave the texture incomplete,
            // so a plain linear one is set.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            stbi_image_free(pixels);
            size = Vector2(static_cast<float>(w), static_cast<float>(h));
        }
    }
    return textures_[id] = Entry{tex, size};
}

}  // namespace engine
