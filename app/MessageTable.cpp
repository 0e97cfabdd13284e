#include "app/MessageTable.h"

#include "framework/Paths.h"

namespace quenx {

MessageTable::MessageTable(std::wstring modulePath) : modulePath_(std::move(modulePath)) {}

MessageTable::~MessageTable()
{
    // The module stays loaded for the whole run; only a table of a test goes away early.
    if (module_) ::FreeLibrary(module_);
}

HMODULE MessageTable::Module()
{
    if (!module_) {
        // By its full path, for its resources only: the module's code (an entry point, imports) never
        // runs in this elevated process, whatever file lies beside the setup under that name.
        module_ = ::LoadLibraryExW(modulePath_.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    return module_;
}

std::wstring MessageTable::ModulePath() const
{
    return module_ ? modulePath_ : std::wstring();
}

std::wstring MessageTable::Load(UINT id, std::wstring_view fallback)
{
    wchar_t buffer[kBufferUnits];
    int length = 0;
    if (HMODULE module = Module()) length = ::LoadStringW(module, id, buffer, kBufferUnits);
    if (length <= 0) return std::wstring(fallback.substr(0, kBufferUnits - 1));
    if (length > kBufferUnits - 1) length = kBufferUnits - 1;
    return std::wstring(buffer, static_cast<size_t>(length));
}

MessageTable& MessageTable::Instance()
{
    static MessageTable table(ProgramFolder() + L"\\IntallerRes.dll");
    return table;
}

std::wstring LoadMessage(UINT id, std::wstring_view fallback)
{
    return MessageTable::Instance().Load(id, fallback);
}

} // namespace quenx
