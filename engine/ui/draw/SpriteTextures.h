// Pictures of images: PNG assets decoded once and kept as OpenGL textures.
#pragma once
#include <map>
#include <string>

namespace engine {

class SpriteTextures {
public:
    explicit SpriteTextures(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of an asset id (0 when it cannot be read; logged once). Needs a current GL context.
    unsigned int Get(const std::string& id);

private:
    std::string assetRoot_;
    std::map<std::string, unsigned int> textures_;
};

}  // namespace engine
