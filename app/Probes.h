#pragma once
// The questions start-up and the pages ask the machine.
#include "app/SetupConfig.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quenx {

// Windows runs natively on an AMD64 or IA-64 processor.
bool IsNativeOs64Bit();
// Administrator rights: from Windows 6.0 on an elevated token, before it membership of Administrators.
bool IsUserAdmin();
// The same for a given version word (major * 256 + minor).
bool IsUserAdminOnVersion(unsigned windowsVersion);

// The .NET version classes and their codes, ordered by key.
struct NetVersionEntry {
    const wchar_t* key;
    const wchar_t* code;
};
const std::vector<NetVersionEntry>& NetVersionTable();
// The code of a version class ("4.8" -> "48"); empty for an unknown class.
std::wstring NetVersionCode(const std::wstring& netVersion);
// Table key for a set of normalised candidates (greatest element); empty for an empty set.
std::wstring PickNetVersion(const std::set<std::wstring>& normalised);
// A candidate text after normalisation: leading letter dropped, at most 5 characters.
std::wstring NormaliseNetCandidate(const std::wstring& candidate);
// Sets config.netVersion from the NDP tree; true when any version was found.
bool FindNetFrameworkVersion(SetupConfig& config);

// 32 or 64 from the PE file header of a program file; nullopt when unknown or unreadable.
std::optional<int> ReadProgramBitness(const std::wstring& path);
// Sets config.officeIs64Bit from the installed Excel program; false (nothing set) when undetermined.
bool ProbeOfficeBitness(SetupConfig& config);

// Process id of a running "quenx.exe" (exact letter case), 0 when none.
DWORD IsProductRunning();

// Free-space verdicts of CheckFreeSpace.
enum FreeSpaceResult : int { kFreeSpaceUnknown = 0, kFreeSpaceEnough = 1, kFreeSpaceShort = 2 };
inline constexpr std::uint64_t kRequiredFreeBytes = 524288000ull;  // 500 MiB
// The decision alone: no value means the query failed.
int DecideFreeSpace(std::optional<std::uint64_t> freeBytes);
// The decision with its message: 2001 when short, 2002 when the query failed.
int ReportFreeSpace(std::optional<std::uint64_t> freeBytes);
// Free bytes available to the user on the volume of `root` (a folder, or a drive such as "C:").
std::optional<std::uint64_t> QueryFreeBytes(const std::wstring& root);
// QueryFreeBytes, then ReportFreeSpace.
int CheckFreeSpace(const std::wstring& root);

} // namespace quenx
