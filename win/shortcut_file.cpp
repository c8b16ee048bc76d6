#include "win/shortcut_file.h"

#include <cstring>

namespace win {
namespace {

using handles::ComPtr;

}  // namespace

HRESULT SaveToBytes(IUnknown* object, std::string* bytes) {
    if (!object || !bytes) return E_POINTER;
    ComPtr<IPersistStream> persist;
    HRESULT hr = object->QueryInterface(IID_IPersistStream, persist.put_void());
    if (FAILED(hr)) return hr;
    ComPtr<IStream> stream;
    // TRUE makes the stream own its block, so the handle fetched from it below is only borrowed:
    // it must not be freed here, and it is valid only while the stream lives.
    hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
    if (FAILED(hr)) return hr;
    hr = persist->Save(stream.get(), TRUE);
    if (FAILED(hr)) return hr;
    // The stream's own size: the memory behind it may be larger.
    STATSTG stat = {};
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    // The upper limit also keeps the narrowing to size_t below lossless in a 32-bit build. Exactly
    // 1048576 bytes still pass.
    if (stat.cbSize.QuadPart == 0 || stat.cbSize.QuadPart > kMaxShortcutBytes) return E_UNEXPECTED;
    HGLOBAL memory = nullptr;
    hr = GetHGlobalFromStream(stream.get(), &memory);
    if (FAILED(hr)) return hr;
    const size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
    if (GlobalSize(memory) < size) return E_UNEXPECTED;
    const void* data = GlobalLock(memory);
    if (!data) return HRESULT_FROM_WIN32(GetLastError());
    bytes->assign(static_cast<const char*>(data), size);
    GlobalUnlock(memory);
    return S_OK;
}

HRESULT LoadShortcutFromBytes(std::string_view bytes, handles::ComPtr<IShellLinkW>* link) {
    if (!link) return E_POINTER;
    if (bytes.empty() || bytes.size() > kMaxShortcutBytes) return E_INVALIDARG;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return E_OUTOFMEMORY;
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        return E_OUTOFMEMORY;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    ComPtr<IStream> stream;
    // The stream frees the memory when it is released.
    HRESULT hr = CreateStreamOnHGlobal(memory, TRUE, stream.put());
    if (FAILED(hr)) {
        // No stream took ownership, so the block is freed here. Once creation has succeeded, the
        // early returns below leave that to the stream.
        GlobalFree(memory);
        return hr;
    }
    // GlobalAlloc may round the size up: the stream ends where the bytes do.
    ULARGE_INTEGER size = {};
    size.QuadPart = bytes.size();
    hr = stream->SetSize(size);
    if (FAILED(hr)) return hr;
    // The link is built in a local and moved out at the end, so a failed load leaves the caller's
    // pointer as it was.
    ComPtr<IShellLinkW> loaded;
    hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, loaded.put_void());
    if (FAILED(hr)) return hr;
    ComPtr<IPersistStream> persist;
    hr = loaded.As(&persist);
    if (FAILED(hr)) return hr;
    // A new stream starts at position zero, so Load reads from the first byte without a seek.
    hr = persist->Load(stream.get());
    if (FAILED(hr)) return hr;
    *link = std::move(loaded);
    return S_OK;
}

}  // namespace win
