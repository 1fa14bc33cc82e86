/*
 * Loads pictures on first use and keeps their textures by resource path, with a single white pixel
 * standing in for those that cannot be had.
 */
#include "platform/desktop/texture_cache.h"

#include "engine/log.h"
#include "engine/resources.h"

#include <stb/stb_image.h>

namespace platform::desktop {

GlTexture uploadRgba(const unsigned char* pixels, int width, int height) {
    GlTexture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The minifying filter reads mipmaps, so without them the texture would be incomplete and
    // could not be sampled.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

TextureCache::~TextureCache() {
    // Failed paths hold a copy of the white texture's id, which must be deleted only once, after
    // the loop.
    for (auto& [path, t] : textures_)
        if (t.id && t.id != white_.id) glDeleteTextures(1, &t.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
}

const GlTexture& TextureCache::white() {
    if (!white_.id) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = uploadRgba(pixel, 1, 1);
    }
    return white_;
}

const GlTexture& TextureCache::get(std::string_view path) {
    if (path.empty()) return white();
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    // White stays in place if anything below fails and is stored under the path, so later calls
    // neither search nor log again.
    GlTexture t = white();
    if (auto file = resources_.locate(path, ".png")) {
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(file->string().c_str(), &w, &h, &channels, 4);
        if (pixels) {
            t = uploadRgba(pixels, w, h);
            stbi_image_free(pixels);
        } else {
            engine::log::error("Picture '{}' could not be read: {}", path, stbi_failure_reason());
        }
    } else {
        engine::log::error("Picture '{}' is missing", path);
    }
    // References into a std::map stay valid as other pictures are added.
    return textures_.emplace(std::string(path), t).first->second;
}

}  // namespace platform::desktop
