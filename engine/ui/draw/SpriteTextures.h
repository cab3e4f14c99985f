// Pictures of images: PNG assets decoded once and kept as OpenGL textures.
#pragma once
#include <map>
#include <string>

#include "engine/core/Vector2.h"

namespace engine {

class SpriteTextures {
public:
    explicit SpriteTextures(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of an asset id (0 when it cannot be read; logged once). Needs a current GL context.
    unsigned int Get(const std::string& id);
    // The picture's size in pixels (zero when it cannot be read).
    Vector2 Size(const std::string& id);

private:
    struct Entry {
        unsigned int texture = 0;
        Vector2 size;
    };
    const Entry& Load(const std::string& id);

    std::string assetRoot_;
    std::map<std::string, Entry> textures_;
};

}  // namespace engine
