// Smooth resizing of 32-bit premultiplied-alpha pictures (B, G, R, A bytes),
// used once at load for the pictures the skin shows at another size than
// they were drawn. Standard C++ only.
#pragma once

#include <cstdint>

namespace ui {

// A picture in memory: rows of width * 4 bytes, `stride` bytes apart.
struct PixelView {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Resizes `source` into `dest` (both premultiplied) with a tent filter whose
// width follows the scale: bilinear when enlarging, an area average when
// shrinking, so that neither edges nor thin strokes break up. Equal sizes
// copy. Returns false for empty or invalid pictures.
bool ResizePremultiplied(const PixelView& source, const PixelView& dest);

}  // namespace ui
