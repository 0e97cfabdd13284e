/*
 * Undoes the log entries and records one step for each action, with its outcome. UndoEntries
 * deletes shortcuts, then written files, then registry values and their keys, then created folders
 * deepest first, so a folder's logged contents are gone before the folder is tried. Within each
 * kind, every path is acted on once, in log order. A failure never stops later steps. Outcomes
 * separate removed, already absent, kept (a folder that is not empty) and failed.
 */
#include "demo/quninstall/Undo.h"

#include "framework/Registry.h"

#include <algorithm>

namespace quenx::quninstall {
namespace {

bool IsAbsentError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

Outcome FromError(bool done, DWORD error)
{
    if (done) return Outcome::Removed;
    // Only not-found errors count as already absent; any other error is a failure.
    return IsAbsentError(error) ? Outcome::Absent : Outcome::Failed;
}

Outcome DeleteFileStep(const std::wstring& path)
{
    const bool done = ::DeleteFileW(path.c_str()) != FALSE;
    // The error only matters when DeleteFileW failed; on success, done alone decides the outcome.
    return FromError(done, ::GetLastError());
}

Outcome RemoveFolderStep(const std::wstring& path)
{
    if (::RemoveDirectoryW(path.c_str())) return Outcome::Removed;
    const DWORD error = ::GetLastError();
    // A folder that still holds other content is kept rather than reported as a failure.
    if (error == ERROR_DIR_NOT_EMPTY) return Outcome::Kept;
    return IsAbsentError(error) ? Outcome::Absent : Outcome::Failed;
}

Outcome DeleteValueStep(const std::wstring& key, const std::wstring& name)
{
    const UniqueKey opened = OpenHklmKey(key, KEY_SET_VALUE);
    // Any failure to open the key counts as absent.
    if (!opened) return Outcome::Absent;
    const LSTATUS status = ::RegDeleteValueW(opened.Get(), name.c_str());
    return FromError(status == ERROR_SUCCESS, static_cast<DWORD>(status));
}

Outcome DeleteKeyStep(const std::wstring& key)
{
    // Deletes the key in the 32-bit registry view.
    const LSTATUS status = ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY, 0);
    return FromError(status == ERROR_SUCCESS, static_cast<DWORD>(status));
}

size_t Depth(const std::wstring& path)
{
    // Example: C:\A\B has two separators and so is removed before C:\A, which has one.
    return static_cast<size_t>(
        std::count_if(path.begin(), path.end(), [](wchar_t c) { return c == L'\\' || c == L'/'; }));
}

// The paths of `kind` in log order, each once.
std::vector<std::wstring> PathsOf(const std::vector<LogEntry>& entries, EntryKind kind)
{
    // Entries with an empty path are skipped.
    std::vector<std::wstring> paths;
    for (const auto& entry : entries)
        if (entry.kind == kind && !entry.path.empty() &&
            std::find(paths.begin(), paths.end(), entry.path) == paths.end())
            paths.push_back(entry.path);
    return paths;
}

void UndoRegistry(const std::vector<LogEntry>& entries, std::vector<UndoStep>& steps)
{
    for (const auto& key : PathsOf(entries, EntryKind::RegistryValue)) {
        std::vector<std::wstring> names;
        for (const auto& entry : entries)
            if (entry.kind == EntryKind::RegistryValue && entry.path == key &&
                std::find(names.begin(), names.end(), entry.valueName) == names.end())
                names.push_back(entry.valueName);
        // The values of each key are deleted before the key itself, and each value name only once.
        const std::wstring shown = L"HKEY_LOCAL_MACHINE\\" + key;
        for (const auto& name : names)
            steps.push_back({DeleteValueStep(key, name), L"value", shown + L" \"" + name + L"\""});
        steps.push_back({DeleteKeyStep(key), L"key", shown});
    }
}

} // namespace

const wchar_t* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Removed: return L"removed";
    case Outcome::Absent: return L"absent";
    case Outcome::Kept: return L"kept";
    // Failed, and any value outside the enumeration, both give "failed".
    case Outcome::Failed: break;
    }
    return L"failed";
}

std::vector<UndoStep> UndoEntries(const std::vector<LogEntry>& entries)
{
    std::vector<UndoStep> steps;
    for (const auto& link : PathsOf(entries, EntryKind::Shortcut))
        steps.push_back({DeleteFileStep(link), L"shortcut", link});
    for (const auto& file : PathsOf(entries, EntryKind::FileWritten))
        steps.push_back({DeleteFileStep(file), L"file", file});
    UndoRegistry(entries, steps);

    // Deepest first, so that a folder the setup made inside another one goes before its parent.
    std::vector<std::wstring> folders = PathsOf(entries, EntryKind::FolderCreated);
    // stable_sort keeps log order among folders of equal depth.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::wstring& a, const std::wstring& b) { return Depth(a) > Depth(b); });
    for (const auto& folder : folders) steps.push_back({RemoveFolderStep(folder), L"folder", folder});
    return steps;
}

} // namespace quenx::quninstall
