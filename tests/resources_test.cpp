// What the built HelanSetup.exe really carries: the icon group, the version
// block and the manifest, read from the file through the Windows API; and
// the application icon as the program's code puts it together from them.
#include "listing/app_icon.h"
#include "win/dll_safety.h"
#include "win/proc_address.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// A Unix path as Wine shows it to Windows programs.
std::wstring WindowsPath(const wchar_t* unixPath) {
    std::wstring path = std::wstring(L"Z:") + unixPath;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

std::wstring EnvPath(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? WindowsPath(value) : std::wstring();
}

// A file that cannot be opened and an empty one both give an empty vector, so callers assert the
// size before they index into the bytes.
std::vector<unsigned char> ReadFileBytes(const std::wstring& path) {
    handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                         nullptr));
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with zero bytes, so the loop needs the count as well
    // as the result; on an error it keeps what was read so far.
    while (file && ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    return bytes;
}

// Reads a little-endian number of up to four bytes, from the highest byte down: bytes 04 08 with
// size 2 give 0x08, then 0x0804. It goes byte by byte, so `p` needs no alignment.
uint32_t Le(const unsigned char* p, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The program file, loaded as data.
class ProgramFile : public ::testing::Test {
protected:
    // googletest runs this before each test of the fixture and skips the test body when an ASSERT
    // in it fails, so the tests below may use module_ without checking it.
    void SetUp() override {
        path_ = EnvPath(L"HELAN_SETUP_EXE");
        ASSERT_FALSE(path_.empty()) << "HELAN_SETUP_EXE is not set";
        // Mapped as data, the program's entry point does not run and its imports are not loaded.
        // The handle is good for the resource functions but not for GetProcAddress.
        module_.reset(LoadLibraryExW(path_.c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module_) << path_ << ": error " << GetLastError();
    }

    // Copies the resource out of the mapped module. A resource that is not there gives an empty
    // vector, which the size checks and the parser then report.
    std::vector<unsigned char> Resource(const wchar_t* name, const wchar_t* type) {
        HRSRC found = FindResourceW(module_.get(), name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module_.get(), found);
        // LockResource takes no lock and needs no release; the pointer leads into the mapped file
        // and holds as long as module_ does.
        auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
        return bytes ? std::vector<unsigned char>(bytes, bytes + SizeofResource(module_.get(), found))
                     : std::vector<unsigned char>();
    }

    // Names of every resource of `type` ("#n" for numbered ones).
    std::vector<std::wstring> ResourceNames(const wchar_t* type) {
        std::vector<std::wstring> names;
        // The enumeration calls AddName before it returns, so it may be handed the address of a
        // local. Its result is ignored: a type with no resources leaves the list empty, and the
        // comparison with the expected names fails.
        EnumResourceNamesW(module_.get(), type, AddName, reinterpret_cast<LONG_PTR>(&names));
        return names;
    }
    // A callback of EnumResourceNamesW (a stdcall function in x86, which no
    // lambda converts to).
    static BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
        auto* out = reinterpret_cast<std::vector<std::wstring>*>(param);
        // For a numbered resource the "pointer" is the number itself and must not be read as a
        // string: 1 becomes "#1". A real name is copied, as it is valid only during the callback.
        out->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<uintptr_t>(name))
                                            : std::wstring(name));
        // FALSE would end the enumeration at the first name and hide an unwanted second one.
        return TRUE;
    }

    std::wstring path_;
    handles::UniqueModule module_;
};

// Follows the chain from group to image: the group's one entry names the image by its id, and that
// id has to be the only RT_ICON resource.
TEST_F(ProgramFile, HasOneIconGroupDefaultIconWithTheApplicationIcon) {
    EXPECT_EQ(ResourceNames(RT_GROUP_ICON), std::vector<std::wstring>{L"DEFAULT_ICON"});
    std::vector<unsigned char> group = Resource(L"DEFAULT_ICON", RT_GROUP_ICON);
    // GRPICONDIR (6 bytes) and one GRPICONDIRENTRY (14 bytes).
    ASSERT_EQ(group.size(), 20u);
    EXPECT_EQ(Le(&group[0], 2), 0u);   // reserved
    EXPECT_EQ(Le(&group[2], 2), 1u);   // icon
    EXPECT_EQ(Le(&group[4], 2), 1u);   // one entry
    EXPECT_EQ(group[6], 80);           // width
    EXPECT_EQ(group[7], 80);           // height
    EXPECT_EQ(group[8], 0);            // colour count
    EXPECT_EQ(Le(&group[10], 2), 1u);  // planes
    EXPECT_EQ(Le(&group[12], 2), 32u); // bits per pixel
    EXPECT_EQ(Le(&group[14], 4), kAppIconImageSize);
    // The last field is where a group resource and an ICO file differ: two bytes with a resource
    // id here, four bytes with a file offset there. One entry thus takes 14 bytes here and 16 in
    // the file.
    unsigned id = Le(&group[18], 2);

    EXPECT_EQ(ResourceNames(RT_ICON), std::vector<std::wstring>{L"#" + std::to_wstring(id)});
    std::vector<unsigned char> image = Resource(MAKEINTRESOURCEW(id), RT_ICON);
    // The group's layout is not the file's header, so only the image part after kAppIconHeaderSize
    // is compared. An unreadable source file gives no bytes and fails the size check.
    std::vector<unsigned char> ico = ReadFileBytes(EnvPath(L"HELAN_SOURCE_DIR") + L"\\res\\app_icon.ico");
    ASSERT_EQ(ico.size(), kAppIconSize);
    EXPECT_TRUE(image == std::vector<unsigned char>(ico.begin() + kAppIconHeaderSize, ico.end()))
        << "the icon image is not the ICO file's image";
}

// One block of a VS_VERSIONINFO tree: key, value bytes, children.
struct VersionBlock {
    std::wstring key;
    std::vector<unsigned char> value;
    // ParseVersionBlock sets it from the block's wType: 1 is text, anything else binary.
    bool text = false;
    std::vector<VersionBlock> children;
};

// Rounds up to a multiple of four: 38 gives 40, and 40 stays 40. Offsets count from the start of
// the resource, where the root block begins.
size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// Parses the block at `at` (whose wLength bytes lie within `data`).
bool ParseVersionBlock(const std::vector<unsigned char>& data, size_t at, VersionBlock* out) {
    // A block begins with three 16-bit numbers, wLength, wValueLength and wType: six bytes in all.
    if (at + 6 > data.size()) return false;
    size_t length = Le(&data[at], 2), valueLength = Le(&data[at + 2], 2);
    // A length below six could not cover the block's own header. Refusing it also makes the child
    // loop below move forward with each child, so a zero length cannot hold it in place.
    if (length < 6 || at + length > data.size()) return false;
    out->text = Le(&data[at + 4], 2) == 1;
    size_t p = at + 6;
    // Reads the key unit by unit up to its zero, leaving `p` on that zero. For the root,
    // "VS_VERSION_INFO" takes 30 bytes from 6, so `p` stops at 36 and the value starts at
    // Align4(38), which is 40.
    for (; p + 1 < at + length && (data[p] | data[p + 1]); p += 2)
        out->key += static_cast<wchar_t>(data[p] | data[p + 1] << 8);
    p = Align4(p + 2);
    // Text values count UTF-16 units, binary values bytes.
    size_t valueBytes = out->text ? valueLength * 2 : valueLength;
    if (p + valueBytes > at + length) return false;
    out->value.assign(data.begin() + p, data.begin() + p + valueBytes);
    // A child's wLength leaves out the padding behind it, so the step to the next sibling is
    // rounded up. Reading the length again here is in bounds, as the recursive call has accepted
    // that header.
    for (p = Align4(p + valueBytes); p < at + length; p = Align4(p + Le(&data[p], 2))) {
        out->children.emplace_back();
        if (!ParseVersionBlock(data, p, &out->children.back())) return false;
    }
    return true;
}

// Stops at the first zero, so a value gives the same string with or without its terminator counted
// in the length. An odd last byte is left out.
std::wstring TextValue(const VersionBlock& b) {
    std::wstring s;
    for (size_t i = 0; i + 1 < b.value.size(); i += 2) {
        wchar_t c = static_cast<wchar_t>(b.value[i] | b.value[i + 1] << 8);
        if (c == 0) break;
        s += c;
    }
    return s;
}

TEST_F(ProgramFile, VersionBlockHoldsExactlyTheProgramsStrings) {
    std::vector<std::wstring> names = ResourceNames(RT_VERSION);
    ASSERT_EQ(names, std::vector<std::wstring>{L"#1"});
    std::vector<unsigned char> data = Resource(MAKEINTRESOURCEW(1), RT_VERSION);
    VersionBlock root;
    ASSERT_TRUE(ParseVersionBlock(data, 0, &root)) << "malformed version resource";
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
    ASSERT_EQ(root.children.size(), 2u);

    const VersionBlock& strings = root.children[0];
    EXPECT_EQ(strings.key, L"StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u) << "more than one string table";
    // Four hex digits of language and four of code page: 0804, and 04B0, which is 1200. The
    // Translation pair below has to say the same, as readers build this key from it.
    EXPECT_EQ(strings.children[0].key, L"080404B0");
    // A vector and not a map, so that a missing, added or repeated entry differs, and so does
    // another order.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"FileVersion", L"1.0.0.0"},
        {L"FileDescription", L"禾岚物流网"},
        {L"ProductName", L"禾岚物流网"},
        {L"ProductVersion", L"1.0.0.0"},
    };
    std::vector<std::pair<std::wstring, std::wstring>> actual;
    for (const VersionBlock& s : strings.children[0].children) actual.emplace_back(s.key, TextValue(s));
    EXPECT_TRUE(actual == expected) << "string table differs";

    const VersionBlock& vars = root.children[1];
    EXPECT_EQ(vars.key, L"VarFileInfo");
    ASSERT_EQ(vars.children.size(), 1u);
    EXPECT_EQ(vars.children[0].key, L"Translation");
    ASSERT_EQ(vars.children[0].value.size(), 4u);
    EXPECT_EQ(Le(&vars.children[0].value[0], 2), 0x0804u);
    EXPECT_EQ(Le(&vars.children[0].value[2], 2), 1200u);
}

// The same block through the version API, as Explorer reads it.
TEST(VersionApi, ReadsTheFixedPartTheStringsAndTheTranslation) {
    handles::UniqueModule version = LoadSystemLibrary(L"version.dll");
    ASSERT_TRUE(version);
    using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using QueryWFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    auto getSize = ProcAddress<SizeFn>(version.get(), "GetFileVersionInfoSizeW");
    auto getInfo = ProcAddress<InfoFn>(version.get(), "GetFileVersionInfoW");
    auto queryW = ProcAddress<QueryWFn>(version.get(), "VerQueryValueW");
    ASSERT_TRUE(getSize && getInfo && queryW);

    std::wstring path = EnvPath(L"HELAN_SETUP_EXE");
    DWORD handle = 0;
    DWORD size = getSize(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << "error " << GetLastError();
    // VerQueryValueW copies nothing: the pointers it gives below lead into this block, so it has
    // to outlive them.
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(getInfo(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(queryW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 4u);
    EXPECT_EQ(fixed->dwFileType, 1u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);

    struct Case {
        const wchar_t* key;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"FileVersion", L"1.0.0.0"},
        {L"FileDescription", L"禾岚物流网"},
        {L"ProductName", L"禾岚物流网"},
        {L"ProductVersion", L"1.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::wstring key = std::wstring(L"\\StringFileInfo\\080404B0\\") + c.key;
        wchar_t* value = nullptr;
        ASSERT_TRUE(queryW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_EQ(std::wstring(value), c.value);
    }

    WORD* translation = nullptr;
    ASSERT_TRUE(queryW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);
}

// The attributes of every <tag .../> element in `xml`, in order.
std::vector<std::map<std::string, std::string>> Elements(const std::string& xml, const std::string& tag) {
    std::vector<std::map<std::string, std::string>> out;
    // The space after the tag keeps longer tag names out; an element without attributes is not
    // found either.
    for (size_t at = xml.find("<" + tag + " "); at != std::string::npos; at = xml.find("<" + tag + " ", at + 1)) {
        size_t end = xml.find('>', at);
        std::string element = xml.substr(at, end - at);
        std::map<std::string, std::string> attributes;
        // Each =" marks an attribute: the name runs back to the space before it, the value on to
        // the next quote. In ' b="cd"' the mark is at 2, the name starts at 1 and the value is the
        // two characters from 4.
        for (size_t eq = element.find("=\""); eq != std::string::npos; eq = element.find("=\"", eq + 1)) {
            size_t nameStart = element.rfind(' ', eq) + 1;
            size_t valueEnd = element.find('"', eq + 2);
            attributes[element.substr(nameStart, eq - nameStart)] = element.substr(eq + 2, valueEnd - eq - 2);
        }
        out.push_back(attributes);
    }
    return out;
}

// The text of the first <tag ...>text</tag> element in `xml`, and its
// xmlns attribute.
struct TextElement {
    std::string text, xmlns;
    // Counts the elements of that name, while text and xmlns come from the first one.
    int count = 0;
};
TextElement ElementText(const std::string& xml, const std::string& tag) {
    TextElement out;
    for (size_t at = xml.find("<" + tag); at != std::string::npos; at = xml.find("<" + tag, at + 1)) {
        // If `xml` ends right behind the tag name, this index equals size(), where a const string
        // gives a zero character: no match, and no read out of bounds.
        char next = xml[at + 1 + tag.size()];
        if (next != ' ' && next != '>') continue;  // <dpiAwareness> is not <dpiAware>
        if (out.count++) continue;
        size_t open = xml.find('>', at), close = xml.find("</" + tag + ">", open);
        std::string start = xml.substr(at, open - at);
        size_t ns = start.find("xmlns=\"");
        if (ns != std::string::npos) out.xmlns = start.substr(ns + 7, start.find('"', ns + 7) - ns - 7);
        // The text keeps nested markup, which lets the manifest test look for one element inside
        // another; without a closing tag it stays empty.
        if (close != std::string::npos) out.text = xml.substr(open + 1, close - open - 1);
    }
    return out;
}

TEST_F(ProgramFile, ManifestAsksForAdministratorAndCommonControls6) {
    EXPECT_EQ(ResourceNames(RT_MANIFEST), std::vector<std::wstring>{L"#1"});
    std::vector<unsigned char> bytes = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    std::string xml(bytes.begin(), bytes.end());
    ASSERT_FALSE(xml.empty());
    // Takes the pointer size of this test program for the program's, so both have to be built for
    // the same architecture.
    const char* arch = sizeof(void*) == 8 ? "amd64" : "x86";

    auto levels = Elements(xml, "requestedExecutionLevel");
    ASSERT_EQ(levels.size(), 1u);
    // On a map, [] makes an empty string of an attribute that is missing, so the comparison fails
    // and names the value it wanted.
    EXPECT_EQ(levels[0]["level"], "requireAdministrator");
    EXPECT_EQ(levels[0]["uiAccess"], "false");

    auto identities = Elements(xml, "assemblyIdentity");
    ASSERT_EQ(identities.size(), 2u);
    // The program's own identity comes first, then the dependency's.
    EXPECT_EQ(identities[0]["processorArchitecture"], arch);
    EXPECT_EQ(identities[0]["type"], "win32");
    EXPECT_FALSE(identities[0]["name"].empty());
    std::map<std::string, std::string> controls = {
        {"type", "win32"},           {"name", "Microsoft.Windows.Common-Controls"},
        {"version", "6.0.0.0"},      {"processorArchitecture", arch},
        {"publicKeyToken", "6595b64144ccf1df"}, {"language", "*"},
    };
    EXPECT_TRUE(identities[1] == controls) << "the Common-Controls dependency differs";
    EXPECT_NE(xml.find("<dependentAssembly>"), std::string::npos);

    // Aware of each monitor's scale: Windows 10 1703 on reads dpiAwareness
    // (the first value it knows), Windows 8.1 and 10 before it dpiAware's
    // "true/pm", Windows 7 dpiAware's "true"; each in its own namespace,
    // without which Windows ignores it.
    struct Setting {
        const char* tag;
        const char* text;
        const char* xmlns;
    };
    for (const Setting& s : {Setting{"dpiAware", "true/pm", "http://schemas.microsoft.com/SMI/2005/WindowsSettings"},
                             Setting{"dpiAwareness", "PerMonitorV2, PerMonitor",
                                     "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}}) {
        SCOPED_TRACE(s.tag);
        TextElement e = ElementText(xml, s.tag);
        EXPECT_EQ(e.count, 1);
        EXPECT_EQ(e.text, s.text);
        EXPECT_EQ(e.xmlns, s.xmlns);
    }
    TextElement settings = ElementText(xml, "windowsSettings");
    EXPECT_NE(settings.text.find("<dpiAware "), std::string::npos) << "the settings lie outside <windowsSettings>";
    TextElement application = ElementText(xml, "application");
    EXPECT_EQ(application.xmlns, "urn:schemas-microsoft-com:asm.v3");
    EXPECT_NE(application.text.find("<windowsSettings>"), std::string::npos);
}

// The manifest is honoured: the running program is aware of each monitor's
// scale (Wine reads dpiAware and dpiAwareness from it as Windows does).
// This test program carries the program's manifest, so GetVersionEx gives it
// what it gives the program. The test prefix reports Windows 10: without
// the manifest's supportedOS for Windows 10, Windows (and Wine) would say
// 6.2, as to a program written before Windows 8.1.
TEST(ProgramProcess, IsToldTheWindowsItRunsOn) {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info)) << GetLastError();
    EXPECT_EQ(std::to_wstring(info.dwMajorVersion) + L"." + std::to_wstring(info.dwMinorVersion), L"10.0");
}

TEST(ProgramProcess, IsDpiAwareFromItsManifest) {
    std::wstring exe = EnvPath(L"HELAN_SETUP_EXE");
    ASSERT_FALSE(exe.empty());
    using GetAwarenessFn = HANDLE(WINAPI*)(HWND);
    using AwarenessFromContextFn = int(WINAPI*)(HANDLE);
    // Both functions are looked up at run time, as older versions of user32 lack them and a direct
    // import would keep this test program from starting.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto getContext = ProcAddress<GetAwarenessFn>(user32, "GetWindowDpiAwarenessContext");
    auto awareness = ProcAddress<AwarenessFromContextFn>(user32, "GetAwarenessFromDpiAwarenessContext");
    if (!getContext || !awareness) GTEST_SKIP() << "no per-window DPI awareness here";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << GetLastError();
    handles::UniqueHandle processHandle(process.hProcess), threadHandle(process.hThread);
    HWND window = nullptr;
    // Up to 200 waits of 50 ms, ten seconds in all, as the window appears some time after
    // CreateProcessW returns.
    for (int i = 0; i < 200 && !window; ++i) {
        Sleep(50);
        window = FindWindowW(L"HelanSetupMainWindow", nullptr);
    }
    ASSERT_NE(window, nullptr) << "the program's window did not appear";
    // Asked before the close message goes out, since the window has to exist. Per-monitor V2 also
    // counts as 2 here.
    int value = awareness(getContext(window));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(value, 2) << "DPI_AWARENESS_PER_MONITOR_AWARE";
}

std::vector<unsigned char> SourceIcon() {
    return ReadFileBytes(EnvPath(L"HELAN_SOURCE_DIR") + L"\\res\\app_icon.ico");
}

// The icon file the installation writes is res/app_icon.ico, rebuilt from
// the icon group and image that this program file (like HelanSetup.exe)
// carries.
TEST(AppIconFile, IsTheIcoFileByteForByteWithItsHeaderFields) {
    std::vector<unsigned char> ico = SourceIcon();
    ASSERT_EQ(ico.size(), kAppIconSize);
    const std::string file = AppIconFile();
    ASSERT_EQ(file.size(), kAppIconSize);
    EXPECT_TRUE(std::vector<unsigned char>(file.begin(), file.end()) == ico) << "the icon file is not res/app_icon.ico";
    const auto* icon = reinterpret_cast<const unsigned char*>(file.data());

    struct Field {
        // Bytes 0 to 5 are the icon directory, 6 to 21 its entry, 22 to 61 the bitmap header; the
        // pixels start at 62.
        int offset, size;
        uint32_t value;
        const char* name;
    };
    // The bitmap height is twice 80, as it counts the colour rows and the mask rows. Pixels take
    // 80 * 80 * 4 = 25600 bytes; a mask row's 10 bytes are padded to 12, giving 960 more: 26560.
    const Field fields[] = {
        {0, 2, 0, "reserved"},         {2, 2, 1, "resource type"},    {4, 2, 1, "number of images"},
        {6, 1, 80, "width"},           {7, 1, 80, "height"},          {8, 1, 0, "colour count"},
        {9, 1, 0, "reserved"},         {10, 2, 1, "colour planes"},   {12, 2, 32, "bits per pixel"},
        {14, 4, kAppIconImageSize, "image size"},  {18, 4, 22, "image offset"},   {22, 4, 40, "bitmap header size"},
        {26, 4, 80, "bitmap width"},   {30, 4, 160, "bitmap height"}, {34, 2, 1, "planes"},
        {36, 2, 32, "bits per pixel"}, {38, 4, 0, "compression"},     {42, 4, 26560, "pixel and mask size"},
        {46, 4, 2834, "horizontal resolution"}, {50, 4, 2834, "vertical resolution"},
        {54, 4, 0, "colours used"},    {58, 4, 0, "important colours"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Le(icon + f.offset, f.size), f.value);
    }
    // A real per-pixel alpha: transparent, opaque and partly transparent pixels.
    int transparent = 0, opaque = 0, partial = 0;
    // Starts at the fourth byte of the first pixel, its alpha, and goes from pixel to pixel over
    // the 25600 bytes before the mask.
    for (size_t i = 62 + 3; i < 62 + 25600; i += 4) {
        unsigned char a = icon[i];
        (a == 0 ? transparent : a == 255 ? opaque : partial)++;
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
    EXPECT_GT(partial, 0);
}

// The icon the window shows: the application icon drawn at the asked size,
// with its alpha channel.
TEST(AppIcon, DrawsAsAnIconOfTheAskedSize) {
    const int sizes[] = {16, 32, 48, 80};
    for (int size : sizes) {
        SCOPED_TRACE(size);
        handles::UniqueIcon icon = CreateAppIcon(size, size);
        ASSERT_TRUE(icon) << "error " << GetLastError();
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon.get(), &info));
        // GetIconInfo makes new bitmaps that the caller has to delete; they get owners before the
        // next ASSERT can leave the test.
        handles::UniqueGdi<HBITMAP> color(info.hbmColor), mask(info.hbmMask);
        BITMAP bitmap = {};
        ASSERT_TRUE(GetObjectW(color.get(), sizeof bitmap, &bitmap));
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
        EXPECT_EQ(bitmap.bmBitsPixel, 32);
    }

    // At its own size the pixels are the ICO's, bottom row first.
    handles::UniqueIcon icon = CreateAppIcon(80, 80);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    handles::UniqueGdi<HBITMAP> color(info.hbmColor), mask(info.hbmMask);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 80;
    // A positive height asks for the bottom row first, the order in the ICO file, so the bytes can
    // be compared with no reordering. A row of 320 bytes needs no padding.
    bmi.bmiHeader.biHeight = 80;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    std::vector<unsigned char> pixels(25600);
    handles::UniqueDc dc(CreateCompatibleDC(nullptr));
    int rows = GetDIBits(dc.get(), color.get(), 0, 80, pixels.data(), &bmi, DIB_RGB_COLORS);
    ASSERT_EQ(rows, 80);
    std::vector<unsigned char> ico = SourceIcon();
    ASSERT_EQ(ico.size(), kAppIconSize);
    EXPECT_EQ(std::memcmp(pixels.data(), ico.data() + 62, pixels.size()), 0) << "pixels differ from the ICO's";
}

}  // namespace
