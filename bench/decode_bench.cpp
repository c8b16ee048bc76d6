// What decoding the skin's pictures costs with each decoder the program
// could use, in one process under Wine: the Windows Imaging Component (a COM
// component, started on first use) against the stb_image decoder compiled
// into the program (ui/png_decoder). Prints the first use of each (with
// WIC's start), the time for all 1x and all 2x pictures, and how much the
// process's working set grew. Run the two orders in two processes:
//   build/win64/wine-run build/win64/decode_bench.exe wic|stb [rounds]
#include "ui/png_decoder.h"
#include "ui/skin.h"
#include "win/handles.h"

#include <windows.h>
#include <initguid.h>
#include <psapi.h>
#include <wincodec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Resource {
    const void* data;
    DWORD size;
};

std::vector<Resource> Pictures(int scale) {
    std::vector<Resource> out;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (int i = 0; i < ui::skin::kPictureCount; ++i) {
        HRSRC found = FindResourceW(
            instance, MAKEINTRESOURCEW(ui::skin::ResourceOf(static_cast<ui::skin::Picture>(i), scale)),
            MAKEINTRESOURCEW(10));
        if (found) out.push_back({LockResource(LoadResource(instance, found)), SizeofResource(instance, found)});
    }
    return out;
}

double Now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * t.QuadPart / f.QuadPart;
}

double WorkingSetMiB() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / 1048576.0;
}

// One picture to premultiplied BGRA pixels, as the program used to do it.
bool DecodeWithWic(IWICImagingFactory* factory, const Resource& r, std::vector<uint8_t>* pixels) {
    handles::ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put()))) return false;
    if (FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(r.data)), r.size))) return false;
    handles::ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICBitmapDecoder),
                                decoder.put_void())) ||
        FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
        return false;
    handles::ComPtr<IWICBitmapFrameDecode> frame;
    handles::ComPtr<IWICFormatConverter> converter;
    if (FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)))
        return false;
    UINT w = 0, h = 0;
    converter->GetSize(&w, &h);
    pixels->resize(static_cast<size_t>(w) * h * 4);
    return SUCCEEDED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels->size()), pixels->data()));
}

bool DecodeWithStb(const Resource& r, std::vector<uint8_t>* pixels) {
    ui::DecodedPng d = ui::DecodePng(r.data, r.size);
    if (!d) return false;
    pixels->assign(d.pixels.get(), d.pixels.get() + static_cast<size_t>(d.width) * d.height * 4);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool wic = argc > 1 && std::strcmp(argv[1], "wic") == 0;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    OleInitialize(nullptr);
    std::vector<Resource> one = Pictures(0), two = Pictures(1);
    std::vector<uint8_t> pixels;
    double before = WorkingSetMiB();

    handles::ComPtr<IWICImagingFactory> factory;
    double t0 = Now();
    if (wic && FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       __uuidof(IWICImagingFactory), factory.put_void()))) {
        std::printf("no WIC here\n");
        return 1;
    }
    bool ok = wic ? DecodeWithWic(factory.get(), one[0], &pixels) : DecodeWithStb(one[0], &pixels);
    double first = Now() - t0;

    auto all = [&](const std::vector<Resource>& set) {
        double best = 1e9;
        for (int r = 0; r < rounds; ++r) {
            double start = Now();
            for (const Resource& p : set) ok &= wic ? DecodeWithWic(factory.get(), p, &pixels) : DecodeWithStb(p, &pixels);
            best = std::min(best, Now() - start);
        }
        return best;
    };
    double ones = all(one), twos = all(two);
    std::printf("%s: first picture (the background, with the decoder's start) %.1f ms; all %zu 1x pictures %.2f ms, "
                "all 2x %.2f ms (best of %d); peak working set +%.1f MiB%s\n",
                wic ? "WIC" : "stb_image", first, one.size(), ones, twos, rounds, WorkingSetMiB() - before,
                ok ? "" : " (A DECODE FAILED)");
    OleUninitialize();
    return ok ? 0 : 1;
}
