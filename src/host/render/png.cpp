// PNG writing for screenshots (the one place stb_image_write's implementation is compiled).
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC  // internal copy: no clash with anything else linking stb
#include <stb/stb_image_write.h>

#include "host/render/renderer.hpp"

namespace host::render {

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    if (stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) == 0) {
        std::fprintf(stderr, "[render] could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace host::render
