#pragma once
// Makes an installation known to Windows: the uninstall entry (journalled in install.log), the
// product's shortcuts and those of the settings-migration tools, and the uninstaller file's lines.
#include "app/MessageTable.h"
#include "app/SetupConfig.h"

#include <string>

namespace quenx {

// "/company '..' /product '..' /language '..' /version '..'" for the settings transplant tool.
std::wstring BuildTransplantArguments(const SetupConfig& config);

// Everything comes from `config`, the texts from `messages`; failures are silent except an uninstall
// entry that can neither be opened nor created (message 2003, and nothing else is done).
void RegisterInstallation(SetupConfig& config = TheSetupConfig(), MessageTable& messages = MessageTable::Instance());

} // namespace quenx
