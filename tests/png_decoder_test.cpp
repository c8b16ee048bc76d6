// The skin's PNG decoder: every colour type a PNG may use comes out as
// premultiplied B, G, R, A; what is no whole PNG, or too large, is refused;
// and every embedded picture decodes, its 2x file showing what its 1x file
// shows.
#include "ui/png_decoder.h"
#include "ui/resample.h"
#include "ui/skin_pictures.h"
#include "tests/support/png_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testing_png::Build;

std::string Pixels(const ui::DecodedPng& d) {
    std::string s;
    for (int i = 0; i < d.width * d.height * 4; ++i) s += std::to_string(d.pixels.get()[i]) + (i % 4 == 3 ? " | " : ",");
    return s;
}

TEST(PngDecoder, EveryColourTypeBecomesPremultipliedBgra) {
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
        int width, height;
        std::string expected;  // B,G,R,A per pixel
    };
    const Case cases[] = {
        {"RGBA, 8 bits", Build(3, 1, 8, 6, {{200, 100, 50, 128, 10, 20, 30, 255, 255, 255, 255, 0}}), 3, 1,
         "25,50,100,128 | 30,20,10,255 | 0,0,0,0 | "},
        {"RGB, 8 bits", Build(2, 1, 8, 2, {{1, 2, 3, 250, 0, 9}}), 2, 1, "3,2,1,255 | 9,0,250,255 | "},
        {"grey", Build(1, 2, 8, 0, {{77}, {255}}), 1, 2, "77,77,77,255 | 255,255,255,255 | "},
        {"grey and alpha", Build(1, 1, 8, 4, {{200, 64}}), 1, 1, "50,50,50,64 | "},
        {"2-bit palette with transparency",
         Build(3, 1, 2, 3, {{0b00011000}}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 128}), 3, 1,
         "0,0,255,255 | 0,128,0,128 | 255,0,0,255 | "},
        {"RGBA, 16 bits", Build(1, 1, 16, 6, {{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF}}), 1, 1,
         "0,128,255,255 | "},
        {"1-bit grey, a row not a whole byte", Build(3, 2, 1, 0, {{0b10100000}, {0b01000000}}), 3, 2,
         "255,255,255,255 | 0,0,0,255 | 255,255,255,255 | 0,0,0,255 | 255,255,255,255 | 0,0,0,255 | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        ASSERT_TRUE(ui::PngSize(c.png.data(), c.png.size(), &w, &h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        ui::DecodedPng d = ui::DecodePng(c.png.data(), c.png.size());
        ASSERT_TRUE(d);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(Pixels(d), c.expected);
    }
}

TEST(PngDecoder, RefusesWhatIsNoWholePngAndWhatIsTooLarge) {
    std::vector<uint8_t> good = Build(4, 4, 8, 6, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(16, 200)));
    ASSERT_TRUE(ui::DecodePng(good.data(), good.size()));
    // Every cut, even of the closing IEND chunk alone.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ui::DecodePng(good.data(), cut));
    }
    // A chunk claiming more bytes than follow it (here IDAT, after IHDR's 25).
    for (uint32_t length : {0x7FFFFFF0u, 0xFFFFFFFFu, static_cast<uint32_t>(good.size())}) {
        std::vector<uint8_t> lying = good;
        for (int i = 0; i < 4; ++i) lying[33 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
        EXPECT_FALSE(ui::DecodePng(lying.data(), lying.size())) << length;
    }
    EXPECT_FALSE(ui::DecodePng(nullptr, 100));
    const char gif[] = "GIF89a this is not a PNG at all";
    EXPECT_FALSE(ui::DecodePng(gif, sizeof gif));
    int w = -1, h = -1;
    EXPECT_FALSE(ui::PngSize(gif, sizeof gif, &w, &h));
    EXPECT_FALSE(ui::PngSize(good.data(), 23, &w, &h));
    EXPECT_EQ(w, -1) << "a refused header leaves the size alone";

    // A header stating more than 2048 pixels a side is refused before any
    // pixel is made; 2048 itself is fine.
    struct Size {
        uint32_t width, height;
        bool decodes;
    };
    for (Size s : {Size{2048, 1, true}, Size{1, 2048, true}, Size{2049, 1, false}, Size{1, 5000, false},
                   Size{0x7FFFFFFF, 0x7FFFFFFF, false}, Size{0, 1, false}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        std::vector<std::vector<uint8_t>> rows(s.decodes ? s.height : 1, std::vector<uint8_t>(s.decodes ? s.width : 1));
        std::vector<uint8_t> png = Build(s.width, s.height, 8, 0, rows);
        ui::DecodedPng d = ui::DecodePng(png.data(), png.size());
        EXPECT_EQ(static_cast<bool>(d), s.decodes);
        if (d) {
            EXPECT_EQ(d.width * d.height, static_cast<int>(s.width * s.height));
        }
    }
}

std::vector<uint8_t> ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(HELAN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PictureFiles {
    const char* name;
    const char* file1x;
    const char* file2x;
};
#define HELAN_PICTURE_FILES(name, id, file, id2x, file2x) {#name, file, file2x},
const PictureFiles kPictures[] = {HELAN_SKIN_PICTURES(HELAN_PICTURE_FILES)};
#undef HELAN_PICTURE_FILES

// Mean absolute difference per channel between two pictures of one size.
double MeanDifference(const ui::DecodedPng& a, const std::vector<uint8_t>& b) {
    double total = 0;
    for (size_t i = 0; i < b.size(); ++i) total += std::abs(int{a.pixels.get()[i]} - int{b[i]});
    return total / b.size();
}

// The 2x picture shrunk to the 1x one's size, as the painter shrinks it.
std::vector<uint8_t> ShrunkTo(const ui::DecodedPng& big, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    EXPECT_TRUE(ui::ResizePremultiplied(big.View(), {out.data(), width, height, width * 4}));
    return out;
}

TEST(SkinPictures, EachScaleDecodesAndTheTwoShowTheSameFace) {
    std::vector<ui::DecodedPng> ones, twos;
    for (const PictureFiles& p : kPictures) {
        SCOPED_TRACE(p.name);
        for (const char* file : {p.file1x, p.file2x}) {
            std::vector<uint8_t> png = ReadSourceFile(file);
            ASSERT_FALSE(png.empty()) << file;
            int w = 0, h = 0;
            ASSERT_TRUE(ui::PngSize(png.data(), png.size(), &w, &h)) << file;
            ui::DecodedPng d = ui::DecodePng(png.data(), png.size());
            ASSERT_TRUE(d) << file;
            EXPECT_EQ(d.width, w);
            EXPECT_EQ(d.height, h);
            for (int i = 0; i < d.width * d.height * 4; i += 4)
                for (int c = 0; c < 3; ++c) ASSERT_LE(d.pixels.get()[i + c], d.pixels.get()[i + 3]) << file;
            (file == p.file1x ? ones : twos).push_back(std::move(d));
        }
    }
    // Shrunk to the 1x size, a 2x face is closer to its own 1x face than to
    // any other picture of that size: no state or picture is mixed up.
    for (size_t i = 0; i < ones.size(); ++i) {
        SCOPED_TRACE(kPictures[i].name);
        std::vector<uint8_t> shrunk = ShrunkTo(twos[i], ones[i].width, ones[i].height);
        double own = MeanDifference(ones[i], shrunk);
        // Most agree within 7 levels; the 1x quick-install faces carry their
        // centred caption a few pixels right of centre, the 2x ones do not.
        EXPECT_LT(own, 16.0) << "the 2x picture does not show the 1x one";
        for (size_t j = 0; j < ones.size(); ++j) {
            if (j == i || ones[j].width != ones[i].width || ones[j].height != ones[i].height) continue;
            size_t bytes = static_cast<size_t>(ones[i].width) * ones[i].height * 4;
            if (std::equal(ones[i].pixels.get(), ones[i].pixels.get() + bytes, ones[j].pixels.get()))
                continue;  // two states drawn alike
            EXPECT_LT(own, MeanDifference(ones[j], shrunk)) << "looks more like " << kPictures[j].name;
        }
    }
}

}  // namespace
