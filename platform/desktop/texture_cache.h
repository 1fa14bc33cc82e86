#pragma once
// Pictures by resource path ("Textures/Road" -> content/Textures/Road.png), uploaded once.
// A missing or unreadable picture is logged once and draws as plain white.

#include "platform/desktop/gl_api.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace platform::desktop {

struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

class TextureCache {
public:
    explicit TextureCache(engine::Resources& resources) : resources_(resources) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of a resource path; the white texture when there is none.
    const GlTexture& get(std::string_view path);
    const GlTexture& white();

private:
    engine::Resources& resources_;
    std::map<std::string, GlTexture, std::less<>> textures_;
    GlTexture white_;
};

/// Uploads RGBA pixels as a repeating, mip-mapped texture.
GlTexture uploadRgba(const unsigned char* pixels, int width, int height);

}  // namespace platform::desktop
