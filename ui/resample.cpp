#include "ui/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ui {
namespace {

// With 14 bits a full sum is at most 255 * 16384 = 4177920, which an int holds with ample room.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// std::lround for the small values here, halves away from zero, without the
// C runtime's (its error handling is more code than the rest): x less its
// integer part is exact.
int RoundToInt(double x) {
    int whole = static_cast<int>(x);
    const double part = x - whole;
    if (part >= 0.5) ++whole;
    if (part <= -0.5) --whole;
    return whole;
}

// For each destination sample, the source samples it is made of: `count`
// taps from `first`, with integer weights that add up to kWeightOne.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> weights;  // `width` entries per destination sample
    int width = 0;
};

Taps MakeTaps(int sourceSize, int destSize) {
    Taps taps;
    double scale = static_cast<double>(sourceSize) / destSize;
    double radius = std::max(scale, 1.0);
    taps.width = static_cast<int>(std::ceil(radius)) * 2 + 1;
    taps.first.resize(destSize);
    taps.count.resize(destSize);
    taps.weights.assign(static_cast<size_t>(destSize) * taps.width, 0);
    std::vector<double> w(taps.width);
    for (int d = 0; d < destSize; ++d) {
        double center = (d + 0.5) * scale - 0.5;
        int first = std::max(static_cast<int>(std::floor(center - radius)) + 1, 0);
        int last = std::min(static_cast<int>(std::ceil(center + radius)) - 1, sourceSize - 1);
        int count = 0;
        double total = 0;
        for (int s = first; s <= last && count < taps.width; ++s, ++count) {
            w[count] = std::max(0.0, 1.0 - std::fabs(s - center) / radius);
            total += w[count];
        }
        int* out = &taps.weights[static_cast<size_t>(d) * taps.width];
        if (total <= 0) {  // cannot happen for a tent wider than a pixel; be safe
            first = std::clamp(RoundToInt(center), 0, sourceSize - 1);
            count = 1;
            out[0] = kWeightOne;
        } else {
            int sum = 0, heaviest = 0;
            for (int i = 0; i < count; ++i) {
                out[i] = RoundToInt(w[i] / total * kWeightOne);
                sum += out[i];
                if (out[i] > out[heaviest]) heaviest = i;
            }
            // The rounding error goes to the heaviest tap: flat areas stay flat.
            out[heaviest] += kWeightOne - sum;
        }
        taps.first[d] = first;
        taps.count[d] = count;
    }
    return taps;
}

// Adding half before the shift rounds to nearest: 8191 gives 0 and 8192 gives 1.
inline uint8_t ToByte(int value) {  // value in 1/kWeightOne
    int v = (value + kWeightOne / 2) >> kWeightBits;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

bool ResizePremultiplied(const PixelView& source, const PixelView& dest) {
    if (!source.pixels || !dest.pixels || source.width <= 0 || source.height <= 0 || dest.width <= 0 ||
        dest.height <= 0 || source.stride < source.width * 4 || dest.stride < dest.width * 4)
        return false;
    if (source.width == dest.width && source.height == dest.height) {
        // Row by row, because the two strides may differ.
        for (int y = 0; y < source.height; ++y)
            std::memcpy(dest.pixels + y * dest.stride, source.pixels + y * source.stride, source.width * 4);
        return true;
    }

    // Columns first, into an intermediate of dest.width x source.height.
    Taps columns = MakeTaps(source.width, dest.width);
    const size_t middleStride = static_cast<size_t>(dest.width) * 4;
    std::vector<uint8_t> middle(middleStride * source.height);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.pixels + y * source.stride;
        uint8_t* out = middle.data() + y * middleStride;
        for (int x = 0; x < dest.width; ++x) {
            const int* w = &columns.weights[static_cast<size_t>(x) * columns.width];
            const uint8_t* p = in + columns.first[x] * 4;
            int b = 0, g = 0, r = 0, a = 0;
            for (int i = 0, n = columns.count[x]; i < n; ++i, p += 4) {
                b += p[0] * w[i];
                g += p[1] * w[i];
                r += p[2] * w[i];
                a += p[3] * w[i];
            }
            out[x * 4 + 0] = ToByte(b);
            out[x * 4 + 1] = ToByte(g);
            out[x * 4 + 2] = ToByte(r);
            out[x * 4 + 3] = ToByte(a);
        }
    }

    // Then rows, a whole destination row at a time.
    Taps rows = MakeTaps(source.height, dest.height);
    // One sum per byte of a row, rounded only once all taps are in, so that rounding errors do not
    // pile up.
    std::vector<int> accumulator(middleStride);
    for (int y = 0; y < dest.height; ++y) {
        std::fill(accumulator.begin(), accumulator.end(), 0);
        const int* w = &rows.weights[static_cast<size_t>(y) * rows.width];
        for (int i = 0, n = rows.count[y]; i < n; ++i) {
            const uint8_t* in = middle.data() + (rows.first[y] + i) * middleStride;
            int weight = w[i];
            for (size_t k = 0; k < middleStride; ++k) accumulator[k] += in[k] * weight;
        }
        uint8_t* out = dest.pixels + y * dest.stride;
        for (int x = 0; x < dest.width; ++x) {
            // Premultiplied: a colour channel never exceeds alpha.
            uint8_t a = ToByte(accumulator[x * 4 + 3]);
            for (int c = 0; c < 3; ++c) out[x * 4 + c] = std::min(ToByte(accumulator[x * 4 + c]), a);
            out[x * 4 + 3] = a;
        }
    }
    return true;
}

}  // namespace ui
