#include "ui/png_decoder.h"

#include <climits>
#include <cstring>

// stb_image, reduced to what the skin needs: PNG from memory, no files, no
// messages, no per-thread state (the program has one thread). Included as a
// system header (see CMakeLists.txt): its own warnings are not ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
#define STBI_MAX_DIMENSIONS 2048
#include <stb_image.h>

static_assert(ui::kMaxPictureSide == STBI_MAX_DIMENSIONS, "one limit");

namespace ui {
namespace {

uint32_t BigEndian32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// Every chunk lies within the data, up to IEND. stb_image believes a
// chunk's stated length and allocates for it before it reads: a damaged
// length would cost an allocation of up to a gigabyte.
bool ChunksFit(const uint8_t* data, size_t size) {
    size_t at = 8;
    while (size - at >= 12) {
        uint32_t length = BigEndian32(data + at);
        if (length > size - at - 12) return false;
        bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += 12 + static_cast<size_t>(length);
        if (end) return true;
    }
    return false;
}

}  // namespace

bool PngSize(const void* data, size_t size, int* width, int* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* b = static_cast<const uint8_t*>(data);
    if (!data || size < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[i] != kSignature[i]) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    uint32_t w = BigEndian32(b + 16), h = BigEndian32(b + 20);
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

DecodedPng DecodePng(const void* data, size_t size) {
    DecodedPng out;
    int width = 0, height = 0, channels = 0;
    if (!data || size == 0 || size > INT_MAX) return out;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    int length = static_cast<int>(size);
    if (!PngSize(data, size, &width, &height) || !ChunksFit(bytes, size) ||
        !stbi_info_from_memory(bytes, length, &width, &height, &channels) || width > kMaxPictureSide ||
        height > kMaxPictureSide)
        return out;
    uint8_t* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (!pixels) return out;
    // R, G, B, A straight -> B, G, R, A premultiplied, in place.
    const size_t count = static_cast<size_t>(width) * height;
    for (uint8_t* p = pixels; p != pixels + count * 4; p += 4) {
        unsigned a = p[3];
        uint8_t r = p[0];
        p[0] = static_cast<uint8_t>((p[2] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((r * a + 127) / 255);
    }
    out.pixels.reset(pixels);
    out.width = width;
    out.height = height;
    return out;
}

}  // namespace ui
