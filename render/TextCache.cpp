/*
 * Turns strings into GL textures and keeps them in a map keyed by everything that changes their
 * pixels; colour is left out because it is applied when drawing. A lookup that misses opens the
 * font at that size, renders the string and uploads it. Each lookup stamps the entry with the
 * current frame number, and endFrame advances that number and deletes stale entries. Rendering,
 * endFrame and destruction all need the GL context current.
 */
#include "render/TextCache.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace render {

namespace {
constexpr std::uint64_t kKeepFrames = 240; // about four seconds at 60 frames per second
constexpr std::size_t kMaxFonts = 24;      // sizes open at once (a resize brings new ones)
} // namespace

TextCache::TextCache(std::string fontFile) : fontFile_(std::move(fontFile)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_)
        engine::log::error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
}

// Fonts must be closed before TTF_Quit, which is called only if TTF_Init succeeded.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.texture.texture);
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize) {
    if (!ttfReady_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // A 25th size closes all the open fonts instead of picking one. Textures already made do not
    // depend on them, but a TTF_Font pointer must not be held across calls to this method.
    if (fonts_.size() >= kMaxFonts) {
        for (auto& [size, f] : fonts_)
            TTF_CloseFont(f);
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!f) {
        // A failed open is not remembered, so it is tried again on the next request; only the
        // message is limited to one.
        if (!warned_)
            engine::log::error("text: cannot open the font " + fontFile_ + ": " + TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, f);
    return f;
}

const TextTexture* TextCache::get(const std::string& text, int pixelSize, int maxWidth,
                                  TextAlign align) {
    if (text.empty()) return nullptr;
    // Clamped before the key is built, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    Key key{text, pixelSize, maxWidth, int(align)};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        TTF_Font* f = font(pixelSize);
        if (!f) return nullptr;
        TextTexture t = render(text, f, maxWidth, align);
        if (!t.texture) return nullptr;
        it = entries_.emplace(std::move(key), Entry{t, 0}).first;
    }
    // The stamp keeps the entry through the next endFrame; map nodes do not move, so the returned
    // pointer stays valid until the entry is dropped.
    it->second.lastUsed = frame_;
    return &it->second.texture;
}

void TextCache::endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](auto& kv) {
        // A text last used in frame 0 goes when frame_ reaches 240.
        if (frame_ - kv.second.lastUsed < kKeepFrames) return false;
        glDeleteTextures(1, &kv.second.texture.texture);
        return true;
    });
}

TextTexture TextCache::render(const std::string& text, TTF_Font* f, int maxWidth, TextAlign align) {
    const SDL_Color white{255, 255, 255, 255};
    int width = 0, height = 0;
    TTF_SizeUTF8(f, text.c_str(), &width, &height);
    // The plain renderer draws a single line, so a line break needs the wrapping one even without
    // a width limit. A wrap width of 0 then breaks at newlines only.
    bool wrap = text.find('\n') != std::string::npos || (maxWidth > 0 && width > maxWidth);
    // The alignment is stored in the font, which texts of other alignments share, so it is set for
    // each render.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* drawn =
        wrap ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(std::max(maxWidth, 0)))
             : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!drawn) return {};
    // RGBA32 means the bytes lie in R, G, B, A order on any machine, as the upload below expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return {};
    TextTexture t{0, rgba->w, rgba->h};
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows may be padded, so GL is told their real length in pixels: pitch in bytes divided by 4
    // bytes per pixel. It is reset afterwards because the setting would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The default minifying filter needs mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return t;
}

} // namespace render
