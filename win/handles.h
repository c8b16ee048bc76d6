// One owner per resource: small move-only owners for Win32 and COM handles.
//
//   UniqueAny<HKEY, CloseKey> key;   RegOpenKeyExW(..., key.put());
//   ComPtr<ITypeLib> lib;            LoadTypeLibEx(..., lib.put());
//
// put() releases what is held before it hands out the address, so an owner
// can be filled again without leaking.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <utility>

namespace handles {

// The empty values of handles: null for most, INVALID_HANDLE_VALUE for
// CreateFile and FindFirstFile. A function rather than the value itself,
// since INVALID_HANDLE_VALUE (a pointer made from an integer) cannot be a
// template argument.
template <typename T>
constexpr T NullValue() { return T(); }
inline HANDLE InvalidHandleValue() { return INVALID_HANDLE_VALUE; }

// Owner of a handle that `Close` releases and whose empty value `Empty()`
// gives.
template <typename T, void (*Close)(T), T (*Empty)() = NullValue<T>>
class UniqueAny {
public:
    UniqueAny() = default;
    explicit UniqueAny(T value) : value_(value) {}
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& other) noexcept : value_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueAny() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Empty(); }
    T release() { return std::exchange(value_, Empty()); }
    void reset(T value = Empty()) {
        T old = std::exchange(value_, value);
        if (old != Empty()) Close(old);
    }
    T* put() {
        reset();
        return &value_;
    }

private:
    T value_ = Empty();
};

inline void CloseHandleOwner(HANDLE h) { ::CloseHandle(h); }
inline void FindCloseOwner(HANDLE h) { ::FindClose(h); }
inline void CloseKey(HKEY k) { ::RegCloseKey(k); }
template <typename G>
void DeleteGdiObject(G o) { ::DeleteObject(o); }
inline void DeleteDc(HDC dc) { ::DeleteDC(dc); }
inline void FreeLibraryOwner(HMODULE m) { ::FreeLibrary(m); }
inline void DestroyIconOwner(HICON i) { ::DestroyIcon(i); }
inline void FreeBstr(BSTR s) { ::SysFreeString(s); }
inline void FreeCoTaskMem(void* p) { ::CoTaskMemFree(p); }

// Handles whose empty value is null.
using UniqueHandle = UniqueAny<HANDLE, CloseHandleOwner>;
using UniqueKey = UniqueAny<HKEY, CloseKey>;
using UniqueDc = UniqueAny<HDC, DeleteDc>;
using UniqueModule = UniqueAny<HMODULE, FreeLibraryOwner>;
using UniqueIcon = UniqueAny<HICON, DestroyIconOwner>;
using UniqueBstr = UniqueAny<BSTR, FreeBstr>;
using UniqueCoTaskMem = UniqueAny<void*, FreeCoTaskMem>;
template <typename G>
using UniqueGdi = UniqueAny<G, DeleteGdiObject<G>>;

// Handles whose empty value is INVALID_HANDLE_VALUE: a different type from
// UniqueHandle, so that neither kind is taken for the other.
using UniqueFile = UniqueAny<HANDLE, CloseHandleOwner, InvalidHandleValue>;  // CreateFile
using UniqueFind = UniqueAny<HANDLE, FindCloseOwner, InvalidHandleValue>;    // FindFirstFile

// Selects a GDI object into a DC and puts the previous one back.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;
    ~SelectObjectScope() {
        if (old_) ::SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window DC from GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ::ReleaseDC(hwnd_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// A COM interface pointer.
template <typename I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) reset(std::exchange(o.p_, nullptr));
        return *this;
    }
    ~ComPtr() { reset(); }

    I* get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset(I* p = nullptr) {
        I* old = std::exchange(p_, p);
        if (old) old->Release();
    }
    I** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    template <typename J>
    HRESULT As(ComPtr<J>* out) const {
        return p_ ? p_->QueryInterface(__uuidof(J), out->put_void()) : E_POINTER;
    }

private:
    I* p_ = nullptr;
};

// A VARIANT, cleared on destruction.
class UniqueVariant {
public:
    UniqueVariant() { ::VariantInit(&v_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { ::VariantClear(&v_); }
    VARIANT* get() { return &v_; }
    VARIANT* put() {
        ::VariantClear(&v_);
        return &v_;
    }
    const VARIANT& operator*() const { return v_; }

private:
    VARIANT v_;
};

}  // namespace handles
