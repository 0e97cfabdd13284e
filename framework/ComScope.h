#pragma once
// COM for the calling thread for the length of one operation (shell links, the shell's "open").
#include <objbase.h>

namespace quenx {

// A thread that already lives in the multithreaded apartment keeps it: the shell objects work there too.
class ComScope {
public:
    ComScope()
    {
        const HRESULT result = ::CoInitialize(nullptr);
        initialized_ = SUCCEEDED(result);
        ok_ = initialized_ || result == RPC_E_CHANGED_MODE;
    }
    ~ComScope()
    {
        if (initialized_) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool Ok() const { return ok_; }

private:
    bool initialized_ = false;
    bool ok_ = false;
};

} // namespace quenx
