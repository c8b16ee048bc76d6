#include "ui/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ui {
namespace {

// The source samples that make up one destination sample, with weights in
// 1/65536 that add up to exactly 65536.
struct Taps {
    int first = 0;
    std::vector<int> weights;
};

std::vector<Taps> MakeTaps(int sourceSize, int destSize) {
    std::vector<Taps> all(destSize);
    double scale = static_cast<double>(sourceSize) / destSize;
    double radius = std::max(scale, 1.0);
    for (int d = 0; d < destSize; ++d) {
        double center = (d + 0.5) * scale - 0.5;
        int first = static_cast<int>(std::floor(center - radius)) + 1;
        int last = static_cast<int>(std::ceil(center + radius)) - 1;
        first = std::max(first, 0);
        last = std::min(last, sourceSize - 1);
        std::vector<double> w;
        double total = 0;
        for (int s = first; s <= last; ++s) {
            double v = std::max(0.0, 1.0 - std::fabs(s - center) / radius);
            w.push_back(v);
            total += v;
        }
        if (total <= 0) {  // a sample exactly between pixels at the edge
            int nearest = std::clamp(static_cast<int>(std::lround(center)), 0, sourceSize - 1);
            all[d].first = nearest;
            all[d].weights = {65536};
            continue;
        }
        Taps& taps = all[d];
        taps.first = first;
        int sum = 0;
        for (double v : w) {
            int q = static_cast<int>(std::lround(v / total * 65536));
            taps.weights.push_back(q);
            sum += q;
        }
        // Put the rounding error on the heaviest tap, so flat areas stay flat.
        auto heaviest = std::max_element(taps.weights.begin(), taps.weights.end());
        *heaviest += 65536 - sum;
    }
    return all;
}

uint8_t ToByte(long long value) {  // value in 1/65536
    long long v = (value + 32768) >> 16;
    return static_cast<uint8_t>(std::clamp<long long>(v, 0, 255));
}

}  // namespace

bool ResizePremultiplied(const PixelView& source, const PixelView& dest) {
    if (!source.pixels || !dest.pixels || source.width <= 0 || source.height <= 0 || dest.width <= 0 ||
        dest.height <= 0 || source.stride < source.width * 4 || dest.stride < dest.width * 4)
        return false;
    if (source.width == dest.width && source.height == dest.height) {
        for (int y = 0; y < source.height; ++y)
            std::memcpy(dest.pixels + y * dest.stride, source.pixels + y * source.stride, source.width * 4);
        return true;
    }

    // Columns first, into an intermediate of dest.width x source.height.
    std::vector<Taps> columns = MakeTaps(source.width, dest.width);
    std::vector<uint8_t> middle(static_cast<size_t>(dest.width) * 4 * source.height);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.pixels + y * source.stride;
        uint8_t* out = middle.data() + static_cast<size_t>(y) * dest.width * 4;
        for (int x = 0; x < dest.width; ++x) {
            const Taps& taps = columns[x];
            long long acc[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < taps.weights.size(); ++i) {
                const uint8_t* p = in + (taps.first + i) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += static_cast<long long>(p[c]) * taps.weights[i];
            }
            for (int c = 0; c < 4; ++c) out[x * 4 + c] = ToByte(acc[c]);
        }
    }

    std::vector<Taps> rows = MakeTaps(source.height, dest.height);
    for (int y = 0; y < dest.height; ++y) {
        const Taps& taps = rows[y];
        uint8_t* out = dest.pixels + y * dest.stride;
        for (int x = 0; x < dest.width; ++x) {
            long long acc[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < taps.weights.size(); ++i) {
                const uint8_t* p = middle.data() + ((taps.first + i) * dest.width + x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += static_cast<long long>(p[c]) * taps.weights[i];
            }
            // Premultiplied: a colour channel never exceeds alpha.
            uint8_t a = ToByte(acc[3]);
            for (int c = 0; c < 3; ++c) out[x * 4 + c] = std::min(ToByte(acc[c]), a);
            out[x * 4 + 3] = a;
        }
    }
    return true;
}

}  // namespace ui
