// The skin's PNG decoder, compiled into the program (stb_image, PNG only):
// starting Windows' imaging component costs more than decoding every
// picture. Standard C++ only.
#pragma once

#include "ui/resample.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ui {

// Larger pictures are refused before any pixel is decoded: the skin's
// largest is 1476 x 896.
constexpr int kMaxPictureSide = 2048;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Decoded pixels: rows of width * 4 bytes, B, G, R, A, premultiplied.
struct DecodedPng {
    std::unique_ptr<uint8_t, FreeDeleter> pixels;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return pixels != nullptr; }
    PixelView View() const { return {pixels.get(), width, height, width * 4}; }
};

// The size a PNG's header states, without decoding it; false when `data`
// does not start like a PNG.
bool PngSize(const void* data, size_t size, int* width, int* height);

// Decodes a PNG of any colour type and depth (8 bits a sample are kept).
// Empty on anything that is not a whole, valid PNG within kMaxPictureSide,
// or whose chunks do not all lie within `size` bytes up to the IEND chunk.
DecodedPng DecodePng(const void* data, size_t size);

}  // namespace ui
