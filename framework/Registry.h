#pragma once
// Registry access. The setup is a 32-bit program: every HKLM key is opened in the 32-bit view,
// in the 32-bit build (where it is the natural view) and in the 64-bit build alike.
#include "framework/Handles.h"

#include <optional>
#include <string>

namespace quenx {

UniqueKey OpenHklmKey(const std::wstring& path, REGSAM access);
UniqueKey CreateHklmKey(const std::wstring& path, REGSAM access);
// The key opened with full access, else created (non-volatile, read and write); empty when neither works.
UniqueKey OpenOrCreateHklmKey(const std::wstring& path);

// A registry value counts as a readable string only with a string type (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ), an even byte length and its terminating zero character(s). `maxBytes` is the size
// of the caller's buffer, terminator included; a longer value fails the read.
std::optional<std::wstring> ReadStringValue(HKEY key, const wchar_t* name, DWORD maxBytes);

bool WriteStringValue(HKEY key, const wchar_t* name, const std::wstring& value);
bool WriteDwordValue(HKEY key, const wchar_t* name, DWORD value);

} // namespace quenx
