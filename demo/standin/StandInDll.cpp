// The stand-in of a COM server DLL (dwgthumb.dll): registration and unregistration record the
// command line of the process that asked (regsvr32's) and then do what they were told (Recorder.h);
// an exit=<n> order becomes the HRESULT returned.
#include "demo/standin/Recorder.h"

#include "framework/Paths.h"

namespace {

HMODULE g_self = nullptr;

HRESULT RecordAndCarryOut()
{
    const std::wstring self = quenx::ModuleFilePath(g_self);
    quenx::standin::AppendRecord(self);
    return static_cast<HRESULT>(quenx::standin::CarryOut(quenx::standin::ReadOrders(self)));
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) g_self = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return RecordAndCarryOut();
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return RecordAndCarryOut();
}
