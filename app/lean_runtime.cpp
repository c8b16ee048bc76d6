// The few pieces of the C++ runtime that HelanSetup.exe needs, without what
// the library's own versions bring along. Linked into the program only; the
// tests keep the library's (GoogleTest throws and catches).
//
// The program throws nothing and catches nothing, and an allocation failure
// ends it. The library's operator new throws std::bad_alloc and its
// std::__throw_* helpers build exception objects: each links the exception
// classes, the old std::string they carry, RTTI and the unwinder. Nothing
// could catch them here, so they ended in abort() anyway; now they go there
// at once. A thread-safe guard of a function's static links the runtime's
// thread library (winpthread) and its exception path; this one waits with
// Windows' own interlocked operations.
#include <windows.h>

#include <bits/functexcept.h>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

namespace {

[[noreturn]] void OutOfMemory() { std::abort(); }

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) OutOfMemory();
    return p;
}

}  // namespace

// The tag of the non-throwing forms (std::stable_sort's buffer asks for
// one), here rather than from the library's object that also holds the new
// handler, which nothing here uses.
const std::nothrow_t std::nothrow{};

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// The strings' members, made here without exceptions: the library's own copies
// (which every other file's code calls, by the header's extern templates)
// catch and rethrow, and would link the exception machinery by that alone.
template class std::basic_string<char>;
template class std::basic_string<wchar_t>;

namespace std {

void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_bad_function_call() { abort(); }
void __throw_bad_cast() { abort(); }
void __throw_bad_typeid() { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_domain_error(const char*) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_runtime_error(const char*) { abort(); }
void __throw_range_error(const char*) { abort(); }
void __throw_overflow_error(const char*) { abort(); }
void __throw_underflow_error(const char*) { abort(); }

}  // namespace std

// The guard of a function's static (the Itanium C++ ABI's, which MinGW's
// GCC uses): its first byte says the object is made, which the compiler's
// own code reads before it calls here; the second word is ours, held by the
// thread that makes the object. Another thread waits until it is made.
namespace {

struct Guard {
    volatile std::uint8_t made;
    std::uint8_t unused[3];
    volatile LONG busy;
};
static_assert(sizeof(Guard) == 8, "the ABI's guard is 64 bits");

}  // namespace

extern "C" int __cxa_guard_acquire(std::uint64_t* guard) {
    auto* g = reinterpret_cast<Guard*>(guard);
    for (;;) {
        if (g->made) return 0;
        if (InterlockedCompareExchange(&g->busy, 1, 0) == 0) {
            if (!g->made) return 1;  // this thread makes it
            InterlockedExchange(&g->busy, 0);
            return 0;
        }
        Sleep(0);
    }
}

extern "C" void __cxa_guard_release(std::uint64_t* guard) {
    auto* g = reinterpret_cast<Guard*>(guard);
    MemoryBarrier();
    g->made = 1;
    InterlockedExchange(&g->busy, 0);
}

extern "C" void __cxa_guard_abort(std::uint64_t* guard) {
    InterlockedExchange(&reinterpret_cast<Guard*>(guard)->busy, 0);
}
