#pragma once
// The stand-in programs and packages of the build (demo/), for tests that run real children.
#include "demo/standin/Recorder.h"

#include <string>
#include <vector>

namespace quenx::test {

// bin/standins and packages/ of the build the test program belongs to.
std::wstring StandInFolder();
std::wstring PackageFolder();

// Copies the recorder into `folder` under `name` (e.g. "quenx_global.exe"); returns the full path.
std::wstring PlaceStandIn(const std::wstring& folder, const std::wstring& name);
// Copies the package `package` (e.g. "failing.msi") into `folder` as `name`; returns the full path.
std::wstring PlacePackage(const std::wstring& folder, const std::wstring& package, const std::wstring& name);

// Sets an environment variable of this process (and so of the children it starts) for a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring name_;
    bool hadValue_ = false;
    std::wstring oldValue_;
};

// The recorder log of the children started while it lives (QUENX_STANDIN_LOG points at it).
class StandInLog {
public:
    explicit StandInLog(const std::wstring& path);
    const std::wstring& Path() const { return path_; }
    // Every record so far, in order.
    std::vector<standin::Record> Records() const;

private:
    std::wstring path_;
    ScopedEnvironment variable_;
};

} // namespace quenx::test
