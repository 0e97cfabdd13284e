// The stand-in program: records how it was started, then does what it was told (Recorder.h). A
// product installer that cannot place its payload ends with 1603, as a failed installer would.
#include "demo/standin/Recorder.h"

#include "framework/Paths.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring self = quenx::ModuleFilePath();
    quenx::standin::AppendRecord(self);
    const quenx::standin::Orders orders = quenx::standin::ReadOrders(self);
    const bool placed = quenx::standin::InstallPayload(orders, self);
    const int exitCode = quenx::standin::CarryOut(orders);
    return placed ? exitCode : 1603;
}
