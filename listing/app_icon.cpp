#include "listing/app_icon.h"

#include <cstdint>

namespace {

constexpr wchar_t kIconGroup[] = L"DEFAULT_ICON";
// GRPICONDIR: reserved, type, count. Each GRPICONDIRENTRY has the first 12
// bytes of an ICONDIRENTRY, then the image's resource number where the file
// has the image's offset.
constexpr size_t kGroupHeaderSize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr size_t kSharedEntrySize = 12;
constexpr size_t kBytesInResAt = 8;
constexpr size_t kIdAt = 12;
static_assert(kAppIconHeaderSize == kGroupHeaderSize + kSharedEntrySize + 4, "ICONDIR and one ICONDIRENTRY");

struct IconImage {
    const unsigned char* entry = nullptr;  // the group's entry of the image
    const unsigned char* bytes = nullptr;
    DWORD size = 0;
};

uint32_t LittleEndian(const unsigned char* p, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

const unsigned char* LockedResource(HMODULE module, const wchar_t* name, const wchar_t* type, DWORD* size) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    *size = bytes ? SizeofResource(module, found) : 0;
    return static_cast<const unsigned char*>(bytes);
}

// The icon group's first (and only) image.
bool FindIconImage(IconImage* image) {
    HMODULE module = GetModuleHandleW(nullptr);
    DWORD groupSize = 0;
    const unsigned char* group = LockedResource(module, kIconGroup, RT_GROUP_ICON, &groupSize);
    if (!group || groupSize < kGroupHeaderSize + kGroupEntrySize || LittleEndian(group + 4, 2) == 0) return false;
    const unsigned char* entry = group + kGroupHeaderSize;
    WORD id = static_cast<WORD>(LittleEndian(entry + kIdAt, 2));
    DWORD size = 0;
    const unsigned char* bytes = LockedResource(module, MAKEINTRESOURCEW(id), RT_ICON, &size);
    if (!bytes || size != LittleEndian(entry + kBytesInResAt, 4)) return false;
    *image = {entry, bytes, size};
    return true;
}

}  // namespace

std::string AppIconFile() {
    IconImage image;
    if (!FindIconImage(&image)) return {};
    std::string file;
    file.reserve(kAppIconHeaderSize + image.size);
    // ICONDIR: reserved, type 1 (icon), one image.
    file.append("\0\0\1\0\1\0", kGroupHeaderSize);
    // ICONDIRENTRY: the group's entry, then where the image starts.
    file.append(reinterpret_cast<const char*>(image.entry), kSharedEntrySize);
    for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>(kAppIconHeaderSize >> shift & 0xFF);
    file.append(reinterpret_cast<const char*>(image.bytes), image.size);
    return file;
}

handles::UniqueIcon CreateAppIcon(int width, int height) {
    IconImage image;
    if (!FindIconImage(&image)) return {};
    return handles::UniqueIcon(CreateIconFromResourceEx(const_cast<unsigned char*>(image.bytes), image.size, TRUE,
                                                        0x00030000, width, height, LR_DEFAULTCOLOR));
}
