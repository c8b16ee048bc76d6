// One owner per resource: small move-only owners for Win32 and COM handles.
//
//   UniqueAny<HKEY, CloseKey> key;   RegOpenKeyExA(..., key.put());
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

// Owner of a handle whose empty value is `Empty` and which `Close` releases.
template <typename T, void (*Close)(T), T Empty = T()>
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
    explicit operator bool() const { return value_ != Empty; }
    T release() { return std::exchange(value_, Empty); }
    void reset(T value = Empty) {
        T old = std::exchange(value_, value);
        if (old != Empty) Close(old);
    }
    T* put() {
        reset();
        return &value_;
    }

private:
    T value_ = Empty;
};

inline void CloseHandleOwner(HANDLE h) { ::CloseHandle(h); }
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

// Handles whose empty value is INVALID_HANDLE_VALUE. (Not a template
// argument of UniqueAny: the value is a pointer made from an integer.)
template <BOOL(WINAPI* Close)(HANDLE)>
class UniqueInvalidable {
public:
    UniqueInvalidable() = default;
    explicit UniqueInvalidable(HANDLE h) : h_(h) {}
    UniqueInvalidable(const UniqueInvalidable&) = delete;
    UniqueInvalidable& operator=(const UniqueInvalidable&) = delete;
    UniqueInvalidable(UniqueInvalidable&& o) noexcept : h_(std::exchange(o.h_, INVALID_HANDLE_VALUE)) {}
    UniqueInvalidable& operator=(UniqueInvalidable&& o) noexcept {
        if (this != &o) reset(std::exchange(o.h_, INVALID_HANDLE_VALUE));
        return *this;
    }
    ~UniqueInvalidable() { reset(); }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }
    void reset(HANDLE h = INVALID_HANDLE_VALUE) {
        HANDLE old = std::exchange(h_, h);
        if (old != INVALID_HANDLE_VALUE) Close(old);
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

using UniqueFile = UniqueInvalidable<::CloseHandle>;  // CreateFile
using UniqueFind = UniqueInvalidable<::FindClose>;    // FindFirstFile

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
