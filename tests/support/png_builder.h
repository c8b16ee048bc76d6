// Small PNGs built byte by byte for the decoder's tests: stored (not
// compressed) deflate blocks, so that every byte of the file is known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_png {

inline uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c ^ 0xFFFFFFFFu;
}

inline void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<uint8_t>(v >> s));
}

inline void Chunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    size_t start = png->size();
    png->insert(png->end(), type, type + 4);
    png->insert(png->end(), data.begin(), data.end());
    Put32(png, Crc32(png->data() + start, png->size() - start));
}

// A zlib stream of stored blocks holding `raw`.
inline std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do {
        size_t n = std::min<size_t>(raw.size() - at, 65535);
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(&z, (b << 16) | a);
    return z;
}

// A PNG of `width` x `height`, colour type and bit depth as given, whose
// scanlines (without their filter bytes, which are 0) are `rows`, with
// optional PLTE and tRNS chunks.
inline std::vector<uint8_t> Build(uint32_t width, uint32_t height, int depth, int colourType,
                                  const std::vector<std::vector<uint8_t>>& rows,
                                  const std::vector<uint8_t>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(&ihdr, width);
    Put32(&ihdr, height);
    ihdr.push_back(static_cast<uint8_t>(depth));
    ihdr.push_back(static_cast<uint8_t>(colourType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    Chunk(&png, "IHDR", ihdr);
    if (!palette.empty()) Chunk(&png, "PLTE", palette);
    if (!trns.empty()) Chunk(&png, "tRNS", trns);
    std::vector<uint8_t> raw;
    for (const auto& row : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    Chunk(&png, "IDAT", Stored(raw));
    Chunk(&png, "IEND", {});
    return png;
}

}  // namespace testing_png
