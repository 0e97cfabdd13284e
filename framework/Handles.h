/*
 * Each object owns one handle. The traits say which value means "none", which values are valid and
 * how to close one. UniqueResource closes a valid value on Reset, on reassignment and on
 * destruction. Objects move but do not copy, so each handle has exactly one owner.
 */
#pragma once
// Owning wrappers for the kernel, registry and module handles the program holds.
#include <windows.h>
#include <utility>

namespace quenx {

template <typename T, typename Traits>
class UniqueResource {
public:
    UniqueResource() noexcept = default;
    explicit UniqueResource(T value) noexcept : value_(value) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    // The source is left holding the invalid value, so it closes nothing.
    UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        // A self-move would otherwise close the handle it is about to keep.
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueResource() { Reset(); }

    T Get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return Traits::IsValid(value_); }
    // After Release, the caller is responsible for closing the handle.
    T Release() noexcept { return std::exchange(value_, Traits::Invalid()); }
    void Reset(T value = Traits::Invalid()) noexcept
    {
        // Only valid values are closed, so the empty default never reaches Close.
        if (Traits::IsValid(value_)) Traits::Close(value_);
        value_ = value;
    }
    // For out-parameters of API calls: frees the current value first.
    T* Put() noexcept { Reset(); return &value_; }

private:
    T value_ = Traits::Invalid();
};

struct KernelHandleTraits {
    static HANDLE Invalid() noexcept { return nullptr; }
    // CreateFileW reports failure as INVALID_HANDLE_VALUE and other kernel calls report it as
    // null, so both count as empty.
    static bool IsValid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};
struct FindHandleTraits {
    // FindFirstFileW reports failure as INVALID_HANDLE_VALUE, which is also the empty value for
    // this kind of handle.
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::FindClose(h); }
};
struct RegKeyTraits {
    static HKEY Invalid() noexcept { return nullptr; }
    static bool IsValid(HKEY h) noexcept { return h != nullptr; }
    static void Close(HKEY h) noexcept { ::RegCloseKey(h); }
};
struct ModuleTraits {
    static HMODULE Invalid() noexcept { return nullptr; }
    static bool IsValid(HMODULE h) noexcept { return h != nullptr; }
    static void Close(HMODULE h) noexcept { ::FreeLibrary(h); }
};

using UniqueHandle = UniqueResource<HANDLE, KernelHandleTraits>;
using UniqueFindHandle = UniqueResource<HANDLE, FindHandleTraits>;
using UniqueKey = UniqueResource<HKEY, RegKeyTraits>;
using UniqueModule = UniqueResource<HMODULE, ModuleTraits>;

} // namespace quenx
