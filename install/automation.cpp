#include "install/automation.h"

#include <oleauto.h>
#include <ole2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/text.h"
#include "win/log.h"

namespace automation {
namespace {

using handles::ComPtr;

bool HasFolder(std::wstring_view file) { return file.find_first_of(L"\\/:") != std::wstring_view::npos; }

// The file a type library is loaded from. The program runs elevated from a
// download folder: a bare name is never searched for along the DLL path
// (program folder, current folder), only taken from the system folder.
std::wstring TypeLibraryPath(std::wstring_view file) {
    if (HasFolder(file)) return std::wstring(file);
    wchar_t systemFolder[MAX_PATH];
    UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return text::Concat(std::wstring_view(systemFolder, length), L"\\", file);
}

// The strings an Invoke may leave in its exception record.
struct ExceptionRecord {
    EXCEPINFO info = {};
    ExceptionRecord() = default;
    ExceptionRecord(const ExceptionRecord&) = delete;
    ExceptionRecord& operator=(const ExceptionRecord&) = delete;
    // What the object said about a failed call, for the log.
    void LogIfFilled(std::wstring_view member, HRESULT hr) const {
        if (hr != DISP_E_EXCEPTION) return;
        const std::wstring description(info.bstrDescription ? info.bstrDescription : L"");
        win::Log(text::Concat(L"  ", member, L" 引发异常：scode ", win::HexResult(info.scode), L"，代码 ",
                              text::FromInt(info.wCode), description.empty() ? L"" : L"，", description));
    }
    ~ExceptionRecord() {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

HRESULT IdOfName(IDispatch* object, std::wstring_view name, DISPID* id) {
    if (!object) return E_POINTER;
    std::wstring wideName(name);
    LPOLESTR names[] = {wideName.data()};
    return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

// Step 1 of the creation: the class's entry in the type library, when the
// library holds exactly one entry of that name.
HRESULT CreateFromTypeLibrary(std::wstring_view className, std::wstring_view libraryFile, ComPtr<IUnknown>* instance) {
    std::wstring path = TypeLibraryPath(libraryFile);
    if (path.empty()) return E_FAIL;
    ComPtr<ITypeLib> library;
    // REGKIND_NONE: loading must not register anything.
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put());
    if (FAILED(hr)) return hr;

    // FindName may rewrite the name's case in its buffer: keep a copy.
    std::wstring name(className);
    ULONG hash = LHashValOfNameSys(SYS_WIN32, LOCALE_USER_DEFAULT, name.c_str());
    // Room for two, so that an ambiguous name is told from a unique one.
    ITypeInfo* found[2] = {};
    MEMBERID members[2] = {};
    USHORT count = 2;
    hr = library->FindName(name.data(), hash, found, members, &count);
    ComPtr<ITypeInfo> infos[2];
    if (SUCCEEDED(hr)) {
        for (USHORT i = 0; i < count && i < 2; ++i) infos[i].reset(found[i]);
    }
    if (FAILED(hr)) return hr;
    if (count == 0) return TYPE_E_ELEMENTNOTFOUND;
    if (count != 1) return TYPE_E_AMBIGUOUSNAME;

    // The library is never registered: the program runs elevated, and a
    // registration would write machine-wide keys for whatever file was named.
    return infos[0]->CreateInstance(nullptr, IID_IUnknown, instance->put_void());
}

// Step 2: the class id, from "{...}" or from the registered program id.
HRESULT CreateFromClassId(std::wstring_view className, ComPtr<IUnknown>* instance) {
    std::wstring wideName(className);
    CLSID classId;
    HRESULT hr = (!className.empty() && className[0] == L'{') ? CLSIDFromString(wideName.c_str(), &classId)
                                                              : CLSIDFromProgID(wideName.c_str(), &classId);
    if (FAILED(hr)) return hr;
    hr = CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IUnknown, instance->put_void());
    if (hr == E_INVALIDARG) {
        // Some systems refuse the remote server kind in CLSCTX_ALL.
        hr = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                              IID_IUnknown, instance->put_void());
    }
    return hr;
}

}  // namespace

handles::UniqueBstr ToBstr(std::wstring_view text) {
    if (text.empty()) return {};
    return handles::UniqueBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

void SetText(handles::UniqueVariant& value, std::wstring_view text) {
    VARIANT* v = value.put();
    V_BSTR(v) = ToBstr(text).release();
    V_VT(v) = VT_BSTR;
}

void SetInt(handles::UniqueVariant& value, int number) {
    VARIANT* v = value.put();
    V_I4(v) = number;
    V_VT(v) = VT_I4;
}

HRESULT CreateObject(std::wstring_view className, std::wstring_view libraryFile, ComPtr<IDispatch>* slot) {
    bool namesClassId = !className.empty() && className[0] == L'{';
    ComPtr<IUnknown> instance;
    if (!namesClassId && !libraryFile.empty()) CreateFromTypeLibrary(className, libraryFile, &instance);
    if (!instance) {
        HRESULT hr = CreateFromClassId(className, &instance);
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = OleRun(instance.get());
    if (FAILED(hr)) return hr;
    // Every member is called by name, so an object without IDispatch is of
    // no use.
    ComPtr<IDispatch> object;
    hr = instance.As(&object);
    if (FAILED(hr)) return hr;
    *slot = std::move(object);
    return S_OK;
}

HRESULT Call(IDispatch* object, std::wstring_view name, const VARIANT* args, unsigned count, VARIANT* result) {
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = IdOfName(object, name, &id);
    if (FAILED(hr)) return hr;
    // IDispatch takes the arguments last to first. The copies are shallow:
    // the caller's variants keep owning what they hold.
    std::vector<VARIANTARG> reversed(args, args + count);
    std::reverse(reversed.begin(), reversed.end());
    DISPPARAMS params = {reversed.data(), nullptr, count, 0};
    ExceptionRecord exception;
    UINT badArgument = 0;
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, &exception.info,
                        &badArgument);
    exception.LogIfFilled(name, hr);
    return hr;
}

ComPtr<IDispatch> CallForObject(IDispatch* object, std::wstring_view name, const VARIANT* args, unsigned count) {
    handles::UniqueVariant result;
    ComPtr<IDispatch> out;
    if (FAILED(Call(object, name, args, count, result.get()))) return out;
    const VARIANT& v = *result;
    if (V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v)) {
        V_DISPATCH(&v)->QueryInterface(IID_IDispatch, out.put_void());
    } else if (V_VT(&v) == VT_UNKNOWN && V_UNKNOWN(&v)) {
        V_UNKNOWN(&v)->QueryInterface(IID_IDispatch, out.put_void());
    }
    return out;
}

HRESULT PutProperty(IDispatch* object, std::wstring_view name, const VARIANT& value) {
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = IdOfName(object, name, &id);
    if (FAILED(hr)) return hr;
    VARIANTARG argument = value;  // shallow: `value` keeps owning its content
    DISPID namedPut = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&argument, &namedPut, 1, 1};
    ExceptionRecord exception;
    UINT badArgument = 0;
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, &exception.info,
                        &badArgument);
    exception.LogIfFilled(name, hr);
    return hr;
}

}  // namespace automation
