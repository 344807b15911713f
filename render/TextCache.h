#pragma once
// Text drawn by SDL_ttf into GL textures, white on transparent so the UI can tint it. Each
// string is rendered once per pixel size and wrap width and kept while it is used; strings not
// drawn for a few seconds are dropped. Without the font file texts are skipped (logged once).
#include "render/UiDrawList.h"

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace render {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0; // pixels
};

class TextCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TextCache(std::string fontFile = kDefaultFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text at `pixelSize`, wrapped to `maxWidth` pixels when one line would be wider; null
    // when it cannot be drawn (no font, empty text).
    const TextTexture* get(const std::string& text, int pixelSize, int maxWidth, TextAlign align);
    // Call once a frame: drops what has not been drawn lately.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, int, int>;
    struct Entry {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* font(int pixelSize);
    TextTexture render(const std::string& text, TTF_Font* font, int maxWidth, TextAlign align);

    std::string fontFile_;
    bool ttfReady_ = false;
    bool warned_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

} // namespace render
