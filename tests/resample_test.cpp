// Resizing premultiplied pictures: flat areas stay flat, transparent pixels
// lend no colour to their neighbours, and a shrink averages.
#include "ui/resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Image {
    int width, height;
    std::vector<uint8_t> pixels;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {}
    ui::PixelView View() { return {pixels.data(), width, height, width * 4}; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    void Fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = At(x, y);
                p[0] = b, p[1] = g, p[2] = r, p[3] = a;
            }
    }
};

std::string Pixel(const uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

TEST(Resize, FlatPicturesStayExactlyFlatAtEverySize) {
    struct Size {
        int sw, sh, dw, dh;
    };
    // The background's stretch, the picture buttons' shrinks, and odd ones.
    const Size sizes[] = {{700, 400, 738, 448}, {264, 67, 240, 61}, {139, 38, 110, 30},
                          {3, 3, 17, 1},         {50, 4, 1, 1},      {1, 1, 9, 7}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.sw) + "x" + std::to_string(s.sh) + " -> " + std::to_string(s.dw) + "x" +
                     std::to_string(s.dh));
        Image source(s.sw, s.sh), dest(s.dw, s.dh);
        source.Fill(0x20, 0x60, 0xC0, 0xFF);
        ASSERT_TRUE(ui::ResizePremultiplied(source.View(), dest.View()));
        for (int y = 0; y < s.dh; ++y)
            for (int x = 0; x < s.dw; ++x) ASSERT_EQ(Pixel(dest.At(x, y)), "32,96,192,255") << x << "," << y;
    }
}

TEST(Resize, TransparentPixelsLendNoColour) {
    // Opaque white on the left half, fully transparent (premultiplied zero)
    // on the right: the blend across the seam is white of partial alpha.
    Image source(8, 2), dest(13, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t v = x < 4 ? 255 : 0;
            uint8_t* p = source.At(x, y);
            p[0] = p[1] = p[2] = p[3] = v;
        }
    ASSERT_TRUE(ui::ResizePremultiplied(source.View(), dest.View()));
    bool sawPartial = false;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x) {
            const uint8_t* p = dest.At(x, y);
            SCOPED_TRACE(Pixel(p));
            EXPECT_EQ(p[0], p[3]);  // colour == alpha: still white once unpremultiplied
            EXPECT_EQ(p[1], p[3]);
            EXPECT_EQ(p[2], p[3]);
            sawPartial |= p[3] > 0 && p[3] < 255;
        }
    EXPECT_TRUE(sawPartial);
    EXPECT_EQ(dest.At(0, 1)[3], 255);
    EXPECT_EQ(dest.At(12, 1)[3], 0);
}

TEST(Resize, HalvingAveragesPairs) {
    Image source(4, 1), dest(2, 1);
    const uint8_t values[] = {0, 100, 200, 40};
    for (int x = 0; x < 4; ++x) {
        uint8_t* p = source.At(x, 0);
        p[0] = p[1] = p[2] = values[x];
        p[3] = 255;
    }
    ASSERT_TRUE(ui::ResizePremultiplied(source.View(), dest.View()));
    // A tent two pixels wide on each side of the centre between the pair.
    EXPECT_NEAR(dest.At(0, 0)[0], (0 * 3 + 100 * 3 + 200 * 1) / 7.0, 1.0);
    EXPECT_NEAR(dest.At(1, 0)[0], (100 * 1 + 200 * 3 + 40 * 3) / 7.0, 1.0);
}

TEST(Resize, SameSizeCopiesAndBadInputIsRefused) {
    Image source(5, 3), dest(5, 3);
    for (size_t i = 0; i < source.pixels.size(); ++i) source.pixels[i] = static_cast<uint8_t>(i * 7);
    for (size_t i = 3; i < source.pixels.size(); i += 4) source.pixels[i] = 255;
    ASSERT_TRUE(ui::ResizePremultiplied(source.View(), dest.View()));
    EXPECT_EQ(source.pixels, dest.pixels);

    Image empty(0, 0);
    EXPECT_FALSE(ui::ResizePremultiplied(empty.View(), dest.View()));
    EXPECT_FALSE(ui::ResizePremultiplied(source.View(), empty.View()));
    ui::PixelView narrow = source.View();
    narrow.stride = 4;  // shorter than a row
    EXPECT_FALSE(ui::ResizePremultiplied(narrow, dest.View()));
}

}  // namespace
