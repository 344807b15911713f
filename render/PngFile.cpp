/*
 * Checks that a pixel buffer fits its stated size and hands it to stb_image_write, whose
 * implementation is compiled into this unit.
 */
#include "render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace render {

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& problem) {
    // Checked first because stb reads width * height * 4 bytes without knowing the buffer's size.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        problem = "the picture has no pixels or the wrong number of them";
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        problem = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace render
