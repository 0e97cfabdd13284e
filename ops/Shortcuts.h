#pragma once
// Shortcut files (.lnk) for all users, each journalled in install.log once saved.
#include "app/SetupConfig.h"

#include <optional>
#include <string>

namespace quenx {

enum class ShortcutLocation : int { Desktop = 0, Programs = 2, QuickLaunch = 26 };

// The folder a shortcut of `location` goes to, with a trailing backslash: for Programs the product's
// own Start-menu folder (and `subfolder` inside it when given, even an empty one), created and logged
// when missing. nullopt for an unknown location or a shell folder that cannot be found.
std::optional<std::wstring> ShortcutFolder(int location, const std::wstring* subfolder, const SetupConfig& config);

bool CreateShortcut(const std::wstring& name, const std::wstring& target, int location,
                    const SetupConfig& config = TheSetupConfig());
// `subfolder` is used only with Programs, where it lies inside the product's folder.
bool CreateShortcutInSubfolder(const std::wstring& subfolder, const std::wstring& name, const std::wstring& target,
                               const std::wstring& arguments, int location,
                               const SetupConfig& config = TheSetupConfig());

} // namespace quenx
