/*
 * Opens or creates HKLM keys in the 32-bit registry view and reads or writes string and DWORD
 * values in them. The key functions return UniqueKey holders, and the value functions take the raw
 * HKEY of an open key.
 */
#include "framework/Registry.h"

#include <vector>

namespace quenx {

UniqueKey OpenHklmKey(const std::wstring& path, REGSAM access)
{
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access | KEY_WOW64_32KEY, key.Put()) != ERROR_SUCCESS)
        key.Release();
    return key;
}

UniqueKey CreateHklmKey(const std::wstring& path, REGSAM access)
{
    UniqueKey key;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          access | KEY_WOW64_32KEY, nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
        key.Release();
    return key;
}

UniqueKey OpenOrCreateHklmKey(const std::wstring& path)
{
    UniqueKey key = OpenHklmKey(path, KEY_ALL_ACCESS);
    // RegCreateKeyEx also opens a key that already exists. So when full access is refused on an
    // existing key, the key can still be had with read and write access only.
    if (!key) key = CreateHklmKey(path, KEY_READ | KEY_WRITE);
    return key;
}

std::optional<std::wstring> ReadStringValue(HKEY key, const wchar_t* name, DWORD maxBytes)
{
    std::vector<BYTE> buffer(maxBytes);
    DWORD type = 0;
    // size goes in as the buffer's capacity and comes back as the number of bytes stored. A value
    // longer than maxBytes makes the query fail, so nothing is returned.
    DWORD size = maxBytes;
    if (::RegQueryValueExW(key, name, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return std::nullopt;
    if (size % sizeof(wchar_t) != 0) return std::nullopt;
    const auto* chars = reinterpret_cast<const wchar_t*>(buffer.data());
    const size_t count = size / sizeof(wchar_t);
    // Example: "ab" stored with its terminator is 6 bytes, so count is 3 and chars[2] is zero, and
    // the value passes.
    if (count == 0 || chars[count - 1] != L'\0') return std::nullopt;  // no terminator
    // A multi-string must end in two zero characters; only its first string is returned.
    if (type == REG_MULTI_SZ && count >= 2 && chars[count - 2] != L'\0') return std::nullopt;
    return std::wstring(chars);  // up to the first terminator
}

bool WriteStringValue(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // The terminating zero is counted, as REG_SZ requires: "ab" is written as 6 bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
           ERROR_SUCCESS;
}

bool WriteDwordValue(HKEY key, const wchar_t* name, DWORD value)
{
    return ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

} // namespace quenx
