#pragma once
// Folder operations of the installation: creating a folder path level by level (each created level
// is journalled in install.log), existence and emptiness tests, and the shell folders it uses.
#include "app/SetupConfig.h"

#include <optional>
#include <string>

namespace quenx {

inline constexpr size_t kPathMaxUnits = 259;  // paths go through 260-unit buffers

// Creates every missing level that is followed by a separator ("\" or "/"), logging each one.
// False when a level cannot be created (levels made before stay, and are logged).
bool CreateFolderTree(const std::wstring& path, const SetupConfig& config = TheSetupConfig());
// A file or folder exists at the path, as the ANSI code page can express it.
bool PathExists(const std::wstring& path);
// Nothing but "." and ".." in the folder; also true when it does not exist or cannot be listed.
bool IsFolderEmpty(const std::wstring& path);

// Shell folders, without a trailing backslash; nullopt when the shell cannot give the folder.
std::optional<std::wstring> GetQuickLaunchFolder();
std::optional<std::wstring> GetCommonProgramsFolder();
std::optional<std::wstring> GetCommonFilesFolder();
std::optional<std::wstring> GetCommonDesktopFolder();

} // namespace quenx
