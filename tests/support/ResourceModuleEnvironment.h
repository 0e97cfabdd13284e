#pragma once
// A test program's templates, pictures and icons from a resource module beside it: loaded at the
// start of the program and made the resource handle, put back at the end.
#include "framework/WinApp.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace quenx::test {

class ResourceModuleEnvironment : public ::testing::Environment {
public:
    // `fileName` beside the test program; `flags` of LoadLibraryExW (0: a full image load).
    explicit ResourceModuleEnvironment(std::wstring fileName, DWORD flags = 0)
        : fileName_(std::move(fileName)), flags_(flags)
    {
    }
    void SetUp() override
    {
        const std::wstring path = TestProgramFolder() + L"\\" + fileName_;
        module_ = ::LoadLibraryExW(path.c_str(), nullptr, flags_);
        ASSERT_NE(module_, nullptr) << std::string(fileName_.begin(), fileName_.end());
        previous_ = GetResourceHandle();
        SetResourceHandle(module_);
    }
    void TearDown() override
    {
        SetResourceHandle(previous_);
        if (module_) ::FreeLibrary(module_);
    }

private:
    std::wstring fileName_;
    DWORD flags_;
    HMODULE module_ = nullptr;
    HINSTANCE previous_ = nullptr;
};

} // namespace quenx::test
