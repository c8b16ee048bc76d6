// The decoder against damaged files: thousands of mutations of the skin's
// own pictures (bit flips, bytes set to edge values, chunk lengths and
// header fields rewritten, cuts, repeated and deleted runs), the same every
// run. Built with the address and undefined-behaviour sanitizers: a read
// past a buffer ends the test. Whatever decodes must be a sane picture.
#include "ui/png_decoder.h"
#include "ui/resample.h"
#include "ui/skin_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(HELAN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// xorshift64*: the same mutations on every run and every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }

private:
    uint64_t state_;
};

// Offsets of the chunks' length fields.
std::vector<size_t> ChunkStarts(const std::vector<uint8_t>& png) {
    std::vector<size_t> starts;
    for (size_t at = 8; at + 8 <= png.size();) {
        starts.push_back(at);
        uint32_t length = (uint32_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (length > png.size()) break;
        at += 12 + length;
    }
    return starts;
}

void Mutate(std::vector<uint8_t>* png, Random* random) {
    static const uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    std::vector<uint8_t>& b = *png;
    if (b.empty()) return;
    switch (random->Below(8)) {
        case 0:  // one bit
            b[random->Below(b.size())] ^= static_cast<uint8_t>(1u << random->Below(8));
            break;
        case 1:  // one byte to an edge value
            b[random->Below(b.size())] = kEdges[random->Below(sizeof kEdges)];
            break;
        case 2: {  // a chunk's length
            std::vector<size_t> starts = ChunkStarts(b);
            if (starts.empty()) break;
            size_t at = starts[random->Below(starts.size())];
            static const uint32_t kLengths[] = {0, 1, 13, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 65536};
            uint32_t v = random->Below(2) ? kLengths[random->Below(7)] : static_cast<uint32_t>(random->Next());
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
            break;
        }
        case 3:  // a header field: width, height, depth, colour type, interlace...
            if (b.size() >= 29) {
                static const size_t kFields[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
                b[kFields[random->Below(13)]] = random->Below(2) ? kEdges[random->Below(sizeof kEdges)]
                                                                  : static_cast<uint8_t>(random->Below(17));
            }
            break;
        case 4:  // cut
            b.resize(random->Below(b.size()));
            break;
        case 5: {  // a run repeated
            size_t at = random->Below(b.size()), n = std::min(b.size() - at, 1 + random->Below(64));
            std::vector<uint8_t> run(b.begin() + at, b.begin() + at + n);
            b.insert(b.begin() + random->Below(b.size()), run.begin(), run.end());
            break;
        }
        case 6: {  // a run deleted
            size_t at = random->Below(b.size()), n = std::min(b.size() - at, 1 + random->Below(64));
            b.erase(b.begin() + at, b.begin() + at + n);
            break;
        }
        case 7:  // random bytes over the compressed data
            for (size_t i = 0, n = 1 + random->Below(16), at = 33 + random->Below(b.size()); i < n && at + i < b.size(); ++i)
                b[at + i] = static_cast<uint8_t>(random->Next());
            break;
    }
}

struct PictureFile {
    const char* file;
};
#define HELAN_PICTURE_FILES(name, id, file, id2x, file2x) {file}, {file2x},
const PictureFile kFiles[] = {HELAN_SKIN_PICTURES(HELAN_PICTURE_FILES)};
#undef HELAN_PICTURE_FILES

TEST(PngDecoderFuzz, DamagedPicturesAreRefusedOrDecodeSanely) {
    int decoded = 0, refused = 0;
    uint64_t seed = 1;
    for (const PictureFile& f : kFiles) {
        std::vector<uint8_t> original = ReadSourceFile(f.file);
        ASSERT_FALSE(original.empty()) << f.file;
        // Fewer mutants of the large pictures: each decode of those costs more.
        int mutants = std::clamp(static_cast<int>(2000000 / original.size()), 20, 600);
        for (int m = 0; m < mutants; ++m, ++seed) {
            Random random(seed);
            std::vector<uint8_t> png = original;
            for (size_t k = 0, n = 1 + random.Below(4); k < n; ++k) Mutate(&png, &random);
            SCOPED_TRACE(std::string(f.file) + ", mutant seed " + std::to_string(seed));
            int w = 0, h = 0;
            bool sized = ui::PngSize(png.data(), png.size(), &w, &h);
            ui::DecodedPng d = ui::DecodePng(png.data(), png.size());
            if (!d) {
                ++refused;
                continue;
            }
            ++decoded;
            ASSERT_TRUE(sized) << "decoded without a PNG header";
            ASSERT_EQ(d.width, w);
            ASSERT_EQ(d.height, h);
            ASSERT_TRUE(d.width > 0 && d.width <= ui::kMaxPictureSide && d.height > 0 &&
                        d.height <= ui::kMaxPictureSide);
            const uint8_t* p = d.pixels.get();
            for (size_t i = 0, n = static_cast<size_t>(d.width) * d.height * 4; i < n; i += 4)
                ASSERT_TRUE(p[i] <= p[i + 3] && p[i + 1] <= p[i + 3] && p[i + 2] <= p[i + 3]) << "not premultiplied";
            // And through the resampler, as the painter uses it (not for
            // the rare mutants that grew to thousands of pixels a side,
            // which would take seconds each under the sanitizers).
            if (d.width * d.height <= 1476 * 896) {
                std::vector<uint8_t> out(37 * 23 * 4);
                ASSERT_TRUE(ui::ResizePremultiplied(d.View(), {out.data(), 37, 23, 37 * 4}));
            }
        }
    }
    std::printf("[          ] %d mutants decoded, %d refused\n", decoded, refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(decoded, 0) << "every mutant refused: the mutations never reach the decoder's inside";
}

}  // namespace
