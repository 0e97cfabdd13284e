/*
 * Answers start-up's questions about the machine by asking Windows directly. These cover the
 * processor architecture, administrator rights from the process token, the installed .NET
 * Framework from the NDP registry tree, Excel's bitness from its PE header, a running product
 * process and a volume's free space. The .NET search collects candidate texts, normalises them
 * into an ordered set and maps the greatest element to a fixed table key. The free-space functions
 * are layered: QueryFreeBytes asks the volume, DecideFreeSpace judges the number and
 * ReportFreeSpace adds the message.
 */
#include "app/Probes.h"

#include "app/MessageTable.h"
#include "framework/Handles.h"
#include "framework/MessageBox.h"
#include "framework/Paths.h"
#include "framework/Registry.h"
#include "framework/Text.h"

#include <tlhelp32.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace quenx {

bool IsNativeOs64Bit()
{
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
           info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

namespace {

unsigned WindowsVersionWord()
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const DWORD version = ::GetVersion();
#pragma GCC diagnostic pop
    const unsigned major = LOBYTE(LOWORD(version));
    const unsigned minor = HIBYTE(LOWORD(version));
    // The major version goes in the high byte, so Windows 6.1 gives 0x601, which
    // IsUserAdminOnVersion compares with 0x600.
    return major * 256 + minor;
}

// Before Windows 6.0: membership of the local Administrators group, attributes not examined.
bool TokenHasAdministratorsGroup(HANDLE token)
{
    // A fixed 1024-byte buffer: a group list needing more makes GetTokenInformation fail, and the
    // user then counts as no administrator.
    alignas(TOKEN_GROUPS) BYTE buffer[1024];
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenGroups, buffer, sizeof buffer, &size)) return false;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                    0, 0, 0, &administrators))
        return false;
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer);
    bool found = false;
    for (DWORD i = 0; i < groups->GroupCount && !found; ++i)
        found = ::EqualSid(groups->Groups[i].Sid, administrators) != FALSE;
    ::FreeSid(administrators);
    return found;
}

bool TokenIsElevated(HANDLE token)
{
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return false;
    // The call must have filled the whole structure; any failure counts as not elevated.
    return size == sizeof elevation && elevation.TokenIsElevated != 0;
}

std::vector<std::wstring> EnumSubkeyNames(HKEY key)
{
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[1024];
        DWORD length = 1024;
        const LONG rc = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // Enumeration stops at the first error as well as at the end of the list, so names after a
        // failing index are not returned.
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

// Read access; `view` is KEY_WOW64_32KEY below HKLM. HKEY_CLASSES_ROOT is opened without a view
// flag: ProgID keys are shared between the views, and under Wine a view flag on HKCR bypasses
// RegOverridePredefKey (the tests' isolated registry).
UniqueKey OpenSubkey(HKEY parent, const std::wstring& name, REGSAM view = KEY_WOW64_32KEY)
{
    UniqueKey key;
    if (::RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS)
        key.Release();
    return key;
}

std::uint32_t LittleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    // Reads `count` bytes with the least significant first: bytes 0x4C 0x01 give 0x014C.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

struct FileCloser {
    void operator()(FILE* file) const noexcept { std::fclose(file); }
};

} // namespace

bool IsUserAdmin()
{
    return IsUserAdminOnVersion(WindowsVersionWord());
}

bool IsUserAdminOnVersion(unsigned windowsVersion)
{
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
    if (windowsVersion < 0x600) return TokenHasAdministratorsGroup(token.Get());
    return TokenIsElevated(token.Get());
}

const std::vector<NetVersionEntry>& NetVersionTable()
{
    // Kept in key order: PickNetVersion returns the first key contained in its text, and the first
    // entry is its fallback.
    static const std::vector<NetVersionEntry> table = {
        {L"3.5", L"35"}, {L"4.0", L"40"}, {L"4.5", L"45"}, {L"4.6", L"46"}, {L"4.7", L"47"}, {L"4.8", L"48"},
    };
    return table;
}

std::wstring NetVersionCode(const std::wstring& netVersion)
{
    for (const auto& entry : NetVersionTable())
        if (netVersion == entry.key) return entry.code;
    return {};
}

std::wstring NormaliseNetCandidate(const std::wstring& candidate)
{
    std::wstring text = candidate;
    // Drops one leading letter, then keeps five characters: "v3.5" becomes "3.5" and a Version
    // value "4.8.04084" becomes "4.8.0".
    if (!text.empty() && ::IsCharAlphaW(text.front())) text.erase(0, 1);
    if (text.size() > 5) text.resize(5);
    return text;
}

std::wstring PickNetVersion(const std::set<std::wstring>& normalised)
{
    if (normalised.empty()) return {};
    // std::set orders by code units, so the greatest is chosen lexicographically. For {"3.5",
    // "4.8.0"} it is "4.8.0", and the scan below first finds "4.8" inside it.
    const std::wstring& greatest = *normalised.rbegin();
    for (const auto& entry : NetVersionTable())
        if (greatest.find(entry.key) != std::wstring::npos) return entry.key;
    // A non-empty set that contains no key still yields "3.5", so FindNetFrameworkVersion then
    // reports success.
    return NetVersionTable().front().key;
}

bool FindNetFrameworkVersion(SetupConfig& config)
{
    config.netVersion.clear();
    std::vector<std::wstring> candidates;
    // Keeps the first of exact duplicates; the set below merges texts that become equal only after
    // normalising.
    auto add = [&candidates](std::wstring text) {
        for (const auto& c : candidates)
            if (c == text) return;
        candidates.push_back(std::move(text));
    };

    if (UniqueKey ndp = OpenHklmKey(L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP", KEY_READ)) {
        for (const auto& name : EnumSubkeyNames(ndp.Get())) {
            const std::wstring lower = ToLowerAscii(name);
            const auto v = lower.find(L'v');
            if (v == std::wstring::npos) continue;
            // x is the digit after the first 'v' of the lowercased name. Names for 2 and 3 count
            // by name alone. Names for 4 and later are searched one level deeper for Version
            // values. A name with no digit there gives 0 and is skipped.
            const wchar_t digit = v + 1 < lower.size() ? lower[v + 1] : L'\0';
            const int x = (digit >= L'0' && digit <= L'9') ? digit - L'0' : 0;
            if (x >= 2 && x < 4) {
                add(lower);
            } else if (x >= 4) {
                // The children of a v4-or-later key are opened through OpenSubkey's default 32-bit
                // view, two levels deep.
                UniqueKey release = OpenSubkey(ndp.Get(), name);
                if (!release) continue;
                for (const auto& childName : EnumSubkeyNames(release.Get())) {
                    UniqueKey child = OpenSubkey(release.Get(), childName);
                    if (!child) continue;
                    if (auto version = ReadStringValue(child.Get(), L"Version", 512)) add(*version);
                }
            }
        }
    }

    std::set<std::wstring> normalised;
    for (const auto& candidate : candidates) {
        std::wstring text = NormaliseNetCandidate(candidate);
        if (!text.empty()) normalised.insert(std::move(text));
    }
    config.netVersion = PickNetVersion(normalised);
    return !config.netVersion.empty();
}

std::optional<int> ReadProgramBitness(const std::wstring& path)
{
    if (!FileExists(path)) return std::nullopt;
    const std::unique_ptr<FILE, FileCloser> file(::_wfopen(path.c_str(), L"rb"));
    if (!file) return std::nullopt;
    // DOS header (64 bytes, the PE header's offset in its last four), then "PE\0\0" and the file header.
    unsigned char dosHeader[64];
    unsigned char fileHeader[20];
    if (std::fread(dosHeader, 1, sizeof dosHeader, file.get()) != sizeof dosHeader) return std::nullopt;
    // The PE header's offset is a four-byte value at offset 60. Adding 4 skips the signature, so
    // the next 20 bytes are the file header, whose first two bytes name the machine.
    const std::int64_t fileHeaderAt = static_cast<std::int64_t>(LittleEndian(dosHeader + 60, 4)) + 4;
    if (::_fseeki64(file.get(), fileHeaderAt, SEEK_SET) != 0) return std::nullopt;
    if (std::fread(fileHeader, 1, sizeof fileHeader, file.get()) != sizeof fileHeader) return std::nullopt;
    switch (LittleEndian(fileHeader, 2)) {
    case 0x014C: return 32;  // i386
    case 0x0200:             // IA-64
    case 0x8664: return 64;  // AMD64
    default: return std::nullopt;
    }
}

bool ProbeOfficeBitness(SetupConfig& config)
{
    {
        // Excel must be registered under HKCR with a readable CurVer default value before App
        // Paths is read. Every failed step returns false and leaves officeIs64Bit unchanged.
        UniqueKey excel = OpenSubkey(HKEY_CLASSES_ROOT, L"Excel.Application", 0);
        if (!excel) return false;
        UniqueKey curVer = OpenSubkey(excel.Get(), L"CurVer", 0);
        if (!curVer || !ReadStringValue(curVer.Get(), nullptr, 512)) return false;
    }
    UniqueKey appPath =
        OpenHklmKey(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\excel.exe", KEY_READ);
    if (!appPath) return false;
    const auto folder = ReadStringValue(appPath.Get(), L"Path", 256);
    if (!folder) return false;
    const DWORD attributes = ::GetFileAttributesW(folder->c_str());
    // The App Paths folder must exist as a directory before excel.exe inside it is opened.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;

    const auto bits = ReadProgramBitness(*folder + L"\\excel.exe");
    if (!bits) return false;
    // 32 / 32 - 1 = 0 and 64 / 32 - 1 = 1, so officeIs64Bit becomes 0 or 1.
    config.officeIs64Bit = *bits / 32 - 1;
    return true;
}

DWORD IsProductRunning()
{
    UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // When the snapshot can't be taken, the product counts as not running.
    if (!snapshot) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
        // Exact, case-sensitive comparison; the id of the first matching process is returned.
        if (std::wstring_view(entry.szExeFile) == L"quenx.exe") return entry.th32ProcessID;
    }
    return 0;
}

int DecideFreeSpace(std::optional<std::uint64_t> freeBytes)
{
    if (!freeBytes) return kFreeSpaceUnknown;
    // Exactly 524288000 free bytes counts as enough; one byte less is short.
    return *freeBytes < kRequiredFreeBytes ? kFreeSpaceShort : kFreeSpaceEnough;
}

int ReportFreeSpace(std::optional<std::uint64_t> freeBytes)
{
    const int verdict = DecideFreeSpace(freeBytes);
    if (verdict == kFreeSpaceUnknown) AppMessageBox(LoadMessage(kMsgDiskSpaceFailed, builtin::kDiskSpaceFailed));
    if (verdict == kFreeSpaceShort) AppMessageBox(LoadMessage(kMsgNotEnoughSpace, builtin::kNotEnoughSpace));
    return verdict;
}

std::optional<std::uint64_t> QueryFreeBytes(const std::wstring& root)
{
    // The volume of the folder or drive text (for example "C:"); a drive alone means its root.
    std::wstring query = root;
    // "C:" becomes "C:\"; any other text, such as a folder, is passed unchanged.
    if (query.size() == 2 && query[1] == L':') query += L'\\';
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(query.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    // Only the bytes available to the calling user count, which can be fewer than the volume's
    // total free bytes when disk quotas apply.
    return available.QuadPart;
}

int CheckFreeSpace(const std::wstring& root)
{
    return ReportFreeSpace(QueryFreeBytes(root));
}

} // namespace quenx
